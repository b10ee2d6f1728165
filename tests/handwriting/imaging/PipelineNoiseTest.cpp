// Every step of the pipeline on noisy images of odd sizes, ink touching every border: the
// steps keep to their images and their documented outputs.

#include "ImagingTestSupport.h"

#include "handwriting/imaging/BinaryImage.h"
#include "handwriting/imaging/BoundaryTrace.h"
#include "handwriting/imaging/ContourFollowing.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PolylineBends.h"
#include "handwriting/imaging/RunLengthStrokes.h"
#include "handwriting/imaging/StrokeExtraction.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Draws one number from 0 to 99 per pixel, row by row, so 100 percent gives solid ink and 0 none.
// The generator comes in by reference and moves on, which makes each image of the same size
// different.
Bitmap noise(int width, int height, int inkPercent, std::mt19937& random)
{
    Bitmap image(width, height, kPaper);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (percent(random) < inkPercent)
                image.setPixel(x, y, kInk);
        }
    }
    return image;
}

TEST(PipelineNoise, EveryStepKeepsToItsImage)
{
    // The fixed seed repeats the same images on each run with one standard library; the
    // distribution's algorithm is left to the library, so another one may draw different images.
    std::mt19937 random(41);
    struct Size {
        int width;
        int height;
    };
    const Size sizes[] = { { 1, 1 }, { 2, 7 }, { 7, 2 }, { 13, 13 }, { 40, 25 }, { 64, 64 } };
    ImagingOutputCapture quiet;
    for (const Size size : sizes) {
        for (const int ink : { 10, 45, 80, 100 }) {
            const Bitmap image = noise(size.width, size.height, ink, random);
            const int pixels = size.width * size.height;

            // The steps that take a changeable image each get a Bitmap of their own, built from
            // the const noise, so no step starts from another's result.
            Bitmap traced(&image);
            boundarySegments(&traced);

            for (const ThinningMethod method :
                { ThinningMethod::Skeleton, ThinningMethod::BinaryImage }) {
                Bitmap thinned(&image);
                thinBitmap(thinned, method);
                // The two counts add up to the whole area only if thinning leaves no value besides
                // ink and paper.
                EXPECT_EQ(countValue(thinned, kInk) + countValue(thinned, kPaper), pixels);
                KanjiSegments set;
                std::vector<CvPoint> points;
                const int written = extractStrokes(thinned, points, &set, true);
                // Each segment takes three entries in the point list, so 5 segments mean 15
                // entries.
                EXPECT_EQ(written, 3 * set.nSegms);
                EXPECT_EQ(set.segments.size(), set.nSegms);
                EXPECT_EQ(kanjiSegmentsDistance(set, set, 8), 0);
            }

            // The unthinned image goes through with the last argument false; nothing is expected
            // of the result, only that the call returns.
            Bitmap unthinned(&image);
            KanjiSegments raw;
            std::vector<CvPoint> rawPoints;
            extractStrokes(unthinned, rawPoints, &raw, false);

            Bitmap labelled;
            ASSERT_NE(classifyRuns(image, labelled, 31, 11), nullptr);
            // Each ink pixel must end up with one of the two labels, 31 or 11, and no paper pixel
            // may gain one.
            EXPECT_EQ(countValue(labelled, 31) + countValue(labelled, 11), countValue(image, kInk));
            std::vector<CvPoint> centre;
            centreLineStrokes(image, centre);

            Bitmap peeled(&image);
            const CvPointStorage contours = extractContours(peeled);
            EXPECT_EQ(countValue(peeled, kInk), 0);
            // The extra 8 entries leave room even when there are no contours and the doubled count
            // is 0.
            std::vector<CvPoint> simplified(
                static_cast<size_t>(contours.count()) * 2 + 8, kMissingPoint);
            simplifyContours(contours, simplified.data(), static_cast<int>(simplified.size()));
            std::vector<CvPoint> pieces;
            splitAtBends(contours.data.data(), 0, contours.count(), pieces);

            std::vector<CvPoint> boundary(static_cast<size_t>(pixels) + 1, kMissingPoint);
            // The buffer holds one entry more than the image has pixels, and the count returned
            // may not exceed that room.
            const int n = traceBoundary(image, boundary.data(), pixels + 1, kMissingPoint, kInk);
            EXPECT_LE(n, pixels + 1);

            // The record has a frame one cell wide around the image and is addressed row first: a
            // 13 by 13 image gives 15 by 15 cells, with pixel (0, 0) at cell (1, 1). Frame cells
            // ask getAt for positions just outside the image.
            auto record = newimage(size.height + 2, size.width + 2);
            for (int r = 0; r < record->rows(); ++r) {
                for (int c = 0; c < record->columns(); ++c)
                    record->at(r, c) = image.getAt(r - 1, c - 1) == kInk ? 1 : 0;
            }
            thinByContourQueues(*record);
        }
    }
}

} // namespace
