/*
 * Runs OpenCV's contour search on the ink of a Bitmap and prepares the result for drawing. The
 * contours keep their pixels in order; they are then either thinned out to a few corner points in
 * one flat list, with a marker after each contour, or drawn directly in a colour per contour.
 */
#include "handwriting/imaging/gui/ContourFinder.h"

#include "handwriting/imaging/BitmapDrawing.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/PolylineSimplify.h"

#include <opencv2/imgproc.hpp>

std::optional<ContourList> findBitmapContours(const Bitmap& bitmap, int retrieval)
{
    // A bitmap without pixels gives an empty list, which callers can tell from nullopt, the sign
    // of a failed search.
    if (!bitmap.map())
        return ContourList();
    cv::Mat ink(bitmap.height(), bitmap.width(), CV_8UC1);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            ink.at<uint8_t>(y, x) = bitmap.getPixel(x, y) < 127 ? 1 : 0;
    }
    std::vector<std::vector<cv::Point>> found;
    try {
        // retrieval is passed on unchanged, so the ContourRetrieval values must equal OpenCV's own
        // mode numbers. No approximation is asked for; simplifyPolyline reduces the points later.
        cv::findContours(ink, found, retrieval, cv::CHAIN_APPROX_NONE);
    } catch (const cv::Exception& error) {
        imagingPrint("findContoursInInterval err=%d -> %s\n", error.code, error.what());
        return std::nullopt;
    }
    ContourList contours;
    contours.reserve(found.size());
    for (const auto& contour : found) {
        std::vector<CvPoint> points;
        points.reserve(contour.size());
        for (const cv::Point& p : contour)
            points.emplace_back(p.x, p.y);
        contours.push_back(std::move(points));
    }
    return contours;
}

// Appends to out without clearing it, so several contours can share one list. The points pass
// through a flat x, y, x, y array, the form douglasPeucker takes.
int simplifyPolyline(const std::vector<CvPoint>& points, std::vector<CvPoint>& out)
{
    std::vector<double> coordinates;
    coordinates.reserve(points.size() * 2);
    for (const CvPoint& p : points) {
        coordinates.push_back(p.x);
        coordinates.push_back(p.y);
    }
    std::vector<double> kept(coordinates.size() + 2);
    const double* end = douglasPeucker(
        coordinates.data(), coordinates.data() + coordinates.size(), kept.data(), 5.0);
    imagingPrint("line start \n");
    int count = 0;
    // end lies behind the last value written, and the test on p + 1 makes sure that a full pair is
    // read.
    for (const double* p = kept.data(); p + 1 < end; p += 2, ++count) {
        out.emplace_back(static_cast<int>(p[0]), static_cast<int>(p[1]));
        imagingPrint("P: %d %d\n", out.back().x, out.back().y);
    }
    imagingPrint("line end \n");
    return count;
}

// The markers count as entries: contours reduced to 4 and 3 points return 9. A contour without
// points still adds its marker.
int contoursToPolylines(const ContourList& contours, std::vector<CvPoint>& out)
{
    const size_t before = out.size();
    for (const auto& contour : contours) {
        simplifyPolyline(contour, out);
        out.emplace_back(-3, -3);
    }
    return static_cast<int>(out.size() - before);
}

int drawContourBlocks(const ContourList& contours, Bitmap& bitmap)
{
    int block = 0;
    for (const auto& contour : contours) {
        for (size_t i = 1; i < contour.size(); ++i)
            drawLine(
                bitmap, contour[i - 1].x, contour[i - 1].y, contour[i].x, contour[i].y, 11 + block);
        // A single point has no pair for the loop above, so it is drawn as a line onto itself.
        if (contour.size() == 1)
            drawLine(bitmap, contour[0].x, contour[0].y, contour[0].x, contour[0].y, 11 + block);
        ++block;
    }
    return block;
}
