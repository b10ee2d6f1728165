// The image pipeline on kanji rendered from the kanji map's KanjiVG strokes: both thinnings,
// stroke extraction, set distances and kanjidb.dat.

#include "HandwritingTestSupport.h"
#include "ImagingTestSupport.h"

#include "handwriting/imaging/BinaryImage.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/SegmentDatabase.h"
#include "handwriting/imaging/Skeleton.h"
#include "handwriting/imaging/StrokeExtraction.h"
#include "kanji/KanjiLookups.h"
#include "util/files/FileManagerUtils.h"

#include <QBuffer>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Side of the square test bitmaps; stroke coordinates from 0 to 1000 are scaled to pixels 0 to
// 108.
constexpr int kSide = 109;
constexpr double kPenRadius = 4.0; // a pen 8 pixels wide

using Polyline = std::vector<std::pair<double, double>>;

struct TestKanji {
    char16_t character;
    int strokeCount;
};

// Each count is the expected number of strokes, which the tests compare with the loaded map and
// use as the base for the number of extracted segments.
constexpr TestKanji kKanji[] = { { u'日', 4 }, { u'木', 4 }, { u'書', 10 }, { u'議', 20 } };

double distanceToSegment(
    double px, double py, const std::pair<double, double>& a, const std::pair<double, double>& b)
{
    const double ux = b.first - a.first;
    const double uy = b.second - a.second;
    const double len2 = ux * ux + uy * uy;
    // t is the place of the nearest point along the segment, held to 0 to 1 so that the ends count
    // beyond it. From (0, 0) to (4, 0), the point (6, 0) gives 1.5, cut to 1, and a distance of 2.
    // A segment of no length takes t = 0, the distance to a.
    double t = len2 > 0 ? ((px - a.first) * ux + (py - a.second) * uy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - a.first - t * ux, py - a.second - t * uy);
}

// The strokes of kanji n in bitmap coordinates.
std::vector<Polyline> strokesOf(int kanji)
{
    KanjiData record;
    std::vector<Polyline> strokes;
    // A kanji without strokes in the map gives an empty list, not one empty stroke.
    if (!kanjiMapStrokes(gKanjiMap, kanji, record))
        return strokes;
    // One stroke is opened in advance, because the loop appends to the last one without checking
    // that it exists.
    strokes.emplace_back();
    for (const HwPoint& p : record.Entries()) {
        if (p == kStrokeSeparator) {
            // A new stroke is opened just when the current one has points, so separators in a row
            // do not leave empty strokes between the real ones.
            if (!strokes.back().empty())
                strokes.emplace_back();
            continue;
        }
        strokes.back().emplace_back(p.x * (kSide - 1) / 1000.0, p.y * (kSide - 1) / 1000.0);
    }
    return strokes;
}

Bitmap render(const std::vector<Polyline>& strokes)
{
    Bitmap image(kSide, kSide, kPaper);
    for (const Polyline& stroke : strokes) {
        for (size_t k = 0; k < stroke.size(); ++k) {
            const auto& a = stroke[k];
            // The last point is paired with itself, so a stroke of a single point still draws a
            // round dot.
            const auto& b = stroke[k + 1 < stroke.size() ? k + 1 : k];
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    // All pixels within the pen radius of the segment become ink, which gives
                    // round ends and closed joints where segments meet.
                    if (distanceToSegment(x, y, a, b) <= kPenRadius)
                        image.setPixel(x, y, kInk);
                }
            }
        }
    }
    return image;
}

// Pairs of strokes whose ink meets.
int crossingsOf(const std::vector<Polyline>& strokes)
{
    int crossings = 0;
    for (size_t i = 0; i < strokes.size(); ++i) {
        for (size_t j = i + 1; j < strokes.size(); ++j) {
            bool meet = false;
            // Points of one stroke are measured against segments of the other, and the loop below
            // does the reverse. Both are needed: where a stroke ends against the middle of
            // another, the nearest stored point may belong to either.
            for (const auto& p : strokes[i]) {
                // Two strokes drawn with radius 4 touch once their centre lines come within 8
                // pixels. Testing meet in the condition ends the search early and keeps a later
                // pair from overwriting a hit.
                for (size_t k = 0; k + 1 < strokes[j].size() && !meet; ++k)
                    meet = distanceToSegment(p.first, p.second, strokes[j][k], strokes[j][k + 1])
                        <= 2 * kPenRadius;
            }
            for (const auto& p : strokes[j]) {
                for (size_t k = 0; k + 1 < strokes[i].size() && !meet; ++k)
                    meet = distanceToSegment(p.first, p.second, strokes[i][k], strokes[i][k + 1])
                        <= 2 * kPenRadius;
            }
            crossings += meet ? 1 : 0;
        }
    }
    return crossings;
}

// No 2 x 2 block of ink: the lines are one pixel wide.
bool isOnePixelWide(const Bitmap& image)
{
    // Each pixel is taken as the upper left of a block, so the loops stop one short of the last
    // row and column.
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            if (image.getPixel(x, y) == kInk && image.getPixel(x + 1, y) == kInk
                && image.getPixel(x, y + 1) == kInk && image.getPixel(x + 1, y + 1) == kInk)
                return false;
        }
    }
    return true;
}

// The dictionary and the kanji map are loaded once for all tests here and kept in statics and the
// global map. sDict also tells whether the data is available: when it is null, each test is
// skipped.
class ImagingRealData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto kanjidic = realDataFile("kanjidic");
        std::error_code error;
        // Returning early leaves sDict null, which SetUp turns into a skip instead of a failure.
        if (!kanjidic
            || !std::filesystem::is_regular_file(
                resourcesPath().toStdString() + "kanjimap.dat", error))
            return;
        sFolder = std::make_unique<TempDir>();
        std::filesystem::copy_file(*kanjidic, sFolder->file("kanjidic"));
        sDict = loadKanjiDictionary(sFolder->file("kanjidic"));
        // The tests need the dictionary and the map together, so a map that loads nothing drops
        // the dictionary again.
        if (loadKanjiMap(gKanjiMap) <= 0)
            sDict.reset();
    }
    static void TearDownTestSuite()
    {
        // This runs even when set-up returned early, so it has to cope with null pointers. The
        // folder goes last because the dictionary was loaded from a file in it.
        sDict.reset();
        removeKanjiHooks();
        gKanjiMap = KanjiMap {};
        sFolder.reset();
    }

    void SetUp() override
    {
        if (!sDict)
            GTEST_SKIP()
                << "the kanjidic or the build's kanjimap.dat is missing: run scripts/setup.sh, "
                   "then build";
    }

    struct Rendered {
        TestKanji kanji;
        int number;
        std::vector<Polyline> strokes;
        Bitmap image;
    };

    static std::vector<Rendered> rendered()
    {
        std::vector<Rendered> all;
        for (const TestKanji& kanji : kKanji) {
            const int number = kanjiIndexOfUnicode(kanji.character);
            // The strokes are kept beside the image because the later tests count strokes and
            // crossings from them, which the pixels alone do not give.
            std::vector<Polyline> strokes = strokesOf(number);
            Bitmap image = render(strokes);
            // A new bitmap has no kanji number, so it is set by hand.
            image.kanji = number;
            all.push_back({ kanji, number, std::move(strokes), std::move(image) });
        }
        return all;
    }

    static KanjiSegments segmentsOf(const Bitmap& image, ThinningMethod method)
    {
        // Thinning and extraction change the bitmap, and the caller uses the same image again for
        // the other method.
        Bitmap copy(&image);
        thinBitmap(copy, method);
        KanjiSegments set;
        std::vector<CvPoint> points;
        // Keeps the extraction's messages out of the test output for as long as this function
        // runs.
        ImagingOutputCapture quiet;
        extractStrokes(copy, points, &set, true);
        return set;
    }

    static inline std::unique_ptr<TempDir> sFolder;
    static inline std::unique_ptr<TKanjiDict> sDict;
};

TEST_F(ImagingRealData, TheKanjiMapStrokesMatchTheKanji)
{
    for (const Rendered& r : rendered()) {
        // A failed lookup stops the test here, before its stroke count is compared.
        ASSERT_GE(r.number, 0);
        EXPECT_EQ(static_cast<int>(r.strokes.size()), r.kanji.strokeCount) << r.number;
        EXPECT_GT(countValue(r.image, kInk), 200) << r.number;
    }
}

TEST_F(ImagingRealData, BothThinningsLeaveOnePixelWideSkeletons)
{
    for (const Rendered& r : rendered()) {
        Bitmap skeleton(&r.image);
        skeletonize(skeleton, true, true, true);
        // Ink and paper together must make up all 109 x 109 = 11881 pixels, so no working value of
        // the thinning may remain.
        EXPECT_EQ(countValue(skeleton, kInk) + countValue(skeleton, kPaper), kSide * kSide)
            << r.number;
        EXPECT_TRUE(isOnePixelWide(skeleton)) << r.number;
        EXPECT_GT(countValue(skeleton, kInk), 50) << r.number;

        // The image is one pixel larger on each side, since this thinning leaves the frame alone.
        // Bitmap pixel (0, 0) sits at (1, 1), and reads at -1 or 109 give paper, which fills the
        // frame.
        const auto image = newimage(kSide + 2, kSide + 2);
        for (int row = 0; row < image->rows(); ++row) {
            for (int column = 0; column < image->columns(); ++column)
                image->at(row, column) = r.image.getAt(row - 1, column - 1) == kInk ? 0 : 1;
        }
        thinZhangSuen(*image);
        // The result is moved back into a bitmap, without the frame, so that the same width check
        // serves both thinnings.
        Bitmap thinned(kSide, kSide, kPaper);
        for (int row = 1; row <= kSide; ++row) {
            for (int column = 1; column <= kSide; ++column) {
                const uint8_t v = image->at(row, column);
                ASSERT_TRUE(v == 0 || v == 255) << r.number;
                if (v == 0)
                    thinned.setAt(row - 1, column - 1, kInk);
            }
        }
        EXPECT_TRUE(isOnePixelWide(thinned)) << r.number;
    }
}

TEST_F(ImagingRealData, ExtractedSegmentsFollowTheStrokesAndTellKanjiApart)
{
    const std::vector<Rendered> all = rendered();
    std::vector<KanjiSegments> sets;
    for (const Rendered& r : all) {
        // Where strokes meet, the extraction may join two or cut one, so each crossing allows one
        // segment more or fewer. With 4 strokes and 2 crossings, 2 to 6 segments pass.
        const int crossings = crossingsOf(r.strokes);
        for (const ThinningMethod method :
            { ThinningMethod::BinaryImage, ThinningMethod::Skeleton }) {
            const KanjiSegments set = segmentsOf(r.image, method);
            EXPECT_GE(set.nSegms, r.kanji.strokeCount - crossings) << r.number;
            EXPECT_LE(set.nSegms, r.kanji.strokeCount + crossings) << r.number;
            EXPECT_EQ(kanjiSegmentsDistance(set, set, 8), 0) << r.number;
        }
        sets.push_back(segmentsOf(r.image, ThinningMethod::BinaryImage));
        // The extracted set comes from an unnumbered copy of the image, so the kanji number is
        // filled in here before the sets are written out.
        sets.back().kanjiNumber = static_cast<int16_t>(r.number);
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        // Each pair is measured in both orders, so the distance is not assumed to be symmetric.
        for (size_t j = 0; j < sets.size(); ++j) {
            if (i != j) {
                EXPECT_GT(kanjiSegmentsDistance(sets[i], sets[j], 8), 0) << i << " " << j;
            }
        }
    }

    // kanjidb.dat written and read back: the same sets, byte for byte.
    KDL db;
    // count is kept separately from the vector and has to be set to match it.
    db.count = static_cast<int32_t>(sets.size());
    db.sets = sets;
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("kanjidb.dat").string());
    ASSERT_EQ(writeSegmentDatabase(db, path), 0);
    KDL read;
    // The number of sets is given to the reader beforehand.
    read.count = db.count;
    ImagingOutputCapture quiet;
    ASSERT_EQ(readSegmentDatabase(read, path), 0);
    // Writing the sets again into memory and comparing with the file also catches differences in
    // fields that the distance does not look at.
    QBuffer rewritten;
    rewritten.open(QIODevice::WriteOnly);
    for (const KanjiSegments& set : read.sets)
        ASSERT_EQ(writeKanjiSegments(set, rewritten), 0);
    EXPECT_EQ(rewritten.data().toStdString(), readFile(dir.file("kanjidb.dat")));
    // A distance of 0 ties each set to the one at the same position, so the order must survive as
    // well.
    for (size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(kanjiSegmentsDistance(read.sets[i], sets[i], 8), 0);
}

} // namespace
