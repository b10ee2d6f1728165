// Drawing KanjiVG lines, paths and files into images: which strokes, markers and numbers
// appear, in which colours, and where.

#include "kanji/gui/KvgDrawing.h"

#include "support/MessageCapture.h"
#include "support/TestSupport.h"

#include <string>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Draws stroke data onto white images and judges the result by sampling pixels. Canvas owns the
// image and the painter: drawing goes through painter(), and finish() must come before the pixels
// are read. The tests go from the path parser, buildKvgPath, to whole kanji lines with
// drawKvgKanji and then to files. Shapes are placed so that strokes, red start markers and numbers
// can be told apart by position or colour.
bool inked(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) != QColor(Qt::white);
}

// QRect's right and bottom are the last column and row inside it, hence the inclusive loops: a box
// at x 152 of width 48 ends at 199, the last column of a 200-pixel image. Larger boxes would read
// outside the image.
bool inkedIn(const QImage& image, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (inked(image, x, y))
                return true;
        }
    }
    return false;
}

// Counts clearly red pixels, which with uncoloured strokes reveal the start markers. Pale,
// anti-aliased edge pixels fail the green and blue limits.
int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return count;
}

// An image of the size with a y-up painter over it, scale 1 for a 109 x 109 image.
class Canvas {
public:
    explicit Canvas(int width = 109, int height = 109)
        : mImage(width, height, QImage::Format_RGB32)
    {
        mImage.fill(Qt::white);
        mPainter.begin(&mImage);
        // The drawing code expects a y-up painter. KanjiVG's y still runs downwards in the image,
        // so at scale 1 a stroke at y 20 is found in pixel row 20.
        mPainter.setTransform(kvgYUpTransform(height));
    }
    QPainter& painter() { return mPainter; }
    QRectF rect() const { return QRectF(0, 0, mImage.width(), mImage.height()); }
    const QImage& finish()
    {
        // Ends painting before the image is handed out; nothing may be drawn through painter()
        // afterwards.
        mPainter.end();
        return mImage;
    }

private:
    // The image is declared before the painter so that it is destroyed after it. A canvas that is
    // never finished thus still has its image when the painter's destructor ends the painting.
    QImage mImage;
    QPainter mPainter;
};

// A curve adds three elements to a QPainterPath, two control points and the end, so a move and two
// curves give seven. Lower-case commands count from the current point: after the curve to (3, 3),
// 4,4 becomes (7, 7). On an error the points read before it are kept and the failing command is
// returned. For the smooth curve, (10, 0) mirrored about (10, 10) gives (10, 20).
TEST(KvgPathDrawing, CommandsBuildThePath)
{
    struct Case {
        const char* data;
        std::vector<QPointF> points; // every element of the path
        char error;
        const char* message;
    };
    const std::vector<Case> cases {
        { "m10,10l5,0", { { 10, 10 }, { 15, 10 } }, 0, nullptr },
        { "M10,20 30,40", { { 10, 20 } }, 'M', "Unknown command 30. lastAction=<M>" },
        { "M10,20C1,2,3,4,5", { { 10, 20 } }, 'C', "Not enough data for command C" },
        { "M0,0c1,1,2,2,3,3 4,4,5,5,6,6",
            { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 7, 7 }, { 8, 8 }, { 9, 9 } }, 0, nullptr },
        { "M1-2", { { 1, -2 } }, 0, nullptr },
        // s after c: its first control point mirrors (10, 0) about (10, 10).
        { "M0,0c0,0,10,0,10,10s10,10,20,10",
            { { 0, 0 }, { 0, 0 }, { 10, 0 }, { 10, 10 }, { 10, 20 }, { 20, 20 }, { 30, 20 } }, 0,
            nullptr },
        // S without a curve before it starts at the current point.
        { "M5,5S6,6,7,7", { { 5, 5 }, { 5, 5 }, { 6, 6 }, { 7, 7 } }, 0, nullptr },
        { "M1,1L2,2Z", { { 1, 1 }, { 2, 2 }, { 1, 1 } }, 0, nullptr },
    };
    for (const Case& c : cases) {
        // A new capture for each case, made before parsing, so a message from an earlier case
        // cannot satisfy this one.
        MessageCapture log;
        std::string data = c.data;
        const KvgPath built = buildKvgPath(data.data());
        EXPECT_EQ(built.error, c.error) << c.data;
        // This must stop the test on a mismatch, since the loop below uses the path's element
        // count to index the expected points.
        ASSERT_EQ(built.path.elementCount(), static_cast<int>(c.points.size())) << c.data;
        for (int i = 0; i < built.path.elementCount(); ++i)
            EXPECT_EQ(QPointF(built.path.elementAt(i)), c.points[static_cast<size_t>(i)])
                << c.data << " " << i;
        if (c.message != nullptr) {
            EXPECT_TRUE(log.lines().contains(QString::fromLatin1(c.message))) << c.data;
        }
    }
}

TEST(KvgPathDrawing, AtMostThirtyFiveStartMarkers)
{
    std::string data;
    for (int i = 0; i < 40; ++i)
        data.append(1, 'M').append(std::to_string(i)).append(",1");
    // All forty moves are valid, but the list of starts stops at 35.
    EXPECT_EQ(buildKvgPath(data.data()).starts.size(), 35u);
}

// Three horizontal strokes at y 20, 50 and 80 from x 20 to 90, their numbers at the right.
constexpr const char* kThreeStrokes
    = "4e09:M20,20L90,20/M20,50L90,50/M20,80L90,80X97,25;97,55;97,85";

QRect numberBox(int k)
{
    // The numbers are placed at (97, 25 + 30 k). The box spans rows 15 to 25 for k = 0, just above
    // that point, and starts at x 96, clear of the strokes that end at 90.
    return QRect(96, 25 + 30 * k - 10, 12, 11);
}

// A positive limit draws that many strokes with their markers and numbers. 0 and -1 draw
// everything, and -10 draws all strokes but neither markers nor numbers. The return value is the
// number of strokes drawn.
TEST(KvgKanjiDrawing, StrokesLimitWhatIsDrawn)
{
    struct Case {
        int strokes;
        std::vector<bool> shown; // strokes 1..3
        bool markers;
        std::vector<bool> numbers;
    };
    const std::vector<Case> cases {
        { 1, { true, false, false }, true, { true, false, false } },
        { 2, { true, true, false }, true, { true, true, false } },
        { -10, { true, true, true }, false, { false, false, false } },
        { 0, { true, true, true }, true, { true, true, true } },
        { -1, { true, true, true }, true, { true, true, true } },
    };
    for (const Case& c : cases) {
        Canvas canvas;
        std::string line = kThreeStrokes;
        const int drawn
            = drawKvgKanji(canvas.painter(), line.data(), false, c.strokes, canvas.rect());
        const QImage& image = canvas.finish();
        EXPECT_EQ(drawn, c.strokes > 0 ? c.strokes : 3) << c.strokes;
        for (int k = 0; k < 3; ++k) {
            // x 55 is the middle of each stroke, far from the marker at its start and from the
            // number at its right.
            EXPECT_EQ(inked(image, 55, 20 + 30 * k), c.shown[static_cast<size_t>(k)])
                << c.strokes << " stroke " << k;
            EXPECT_EQ(inkedIn(image, numberBox(k)), c.numbers[static_cast<size_t>(k)])
                << c.strokes << " number " << k;
        }
        EXPECT_EQ(redPixels(image) > 0, c.markers) << c.strokes;
        if (c.markers) {
            EXPECT_GT(image.pixelColor(20, 20).red(), 200);
        }
    }
}

TEST(KvgKanjiDrawing, StrokeColoursUpToThirtyThenDarkGray)
{
    std::string line = "4e00:";
    // Stroke k lies at y 4 + 3 k, so the last one, k = 30, is at 94 and still inside the 109-unit
    // square.
    for (int k = 0; k < 31; ++k)
        line.append(k > 0 ? "/M10," : "M10,")
            .append(std::to_string(4 + 3 * k))
            .append("L100,")
            .append(std::to_string(4 + 3 * k));
    // Four times 109, so each stroke is thick enough to have a pixel of its pure colour. Row 4 *
    // (4 + 3 k) is its centre, and column 200 is x 50.
    Canvas canvas(436, 436);
    EXPECT_EQ(drawKvgKanji(canvas.painter(), line.data(), true, -10, canvas.rect()), 31);
    const QImage& image = canvas.finish();
    for (int k = 0; k < 31; ++k) {
        // Indices 0 to 29 have a colour of their own; 30 has none and falls back to the default.
        const QColor expected = kvgStrokeColor(k).value_or(kvgDefaultStrokeColor());
        EXPECT_EQ(image.pixelColor(200, 4 * (4 + 3 * k)), expected) << k;
    }
    EXPECT_EQ(kvgStrokeColor(0), QColor(255, 0, 0));
    EXPECT_EQ(kvgStrokeColor(30), std::nullopt);
    EXPECT_EQ(kvgStrokeColor(-1), std::nullopt);
}

// In a 200 x 100 rectangle the square is 100 wide and spans x 50 to 150. The cross at 54.5, half
// of 109, therefore meets at pixel (100, 50). The blank boxes stop about two pixels short of the
// square to leave room for line width.
TEST(KvgKanjiDrawing, AWideRectangleDrawsIntoItsCentredSquare)
{
    Canvas canvas(200, 100);
    std::string line = "4e00:M0,54.5L109,54.5/M54.5,0L54.5,109";
    drawKvgKanji(canvas.painter(), line.data(), false, -10, canvas.rect());
    const QImage& image = canvas.finish();
    EXPECT_FALSE(inkedIn(image, QRect(0, 0, 48, 100)));
    EXPECT_FALSE(inkedIn(image, QRect(152, 0, 48, 100)));
    EXPECT_TRUE(inked(image, 52, 50));
    EXPECT_TRUE(inked(image, 148, 50));
    EXPECT_TRUE(inked(image, 100, 2));
    EXPECT_TRUE(inked(image, 100, 97));
}

// A null line returns -1, while a line without a colon returns 0 and is logged; neither leaves
// ink.
TEST(KvgKanjiDrawing, LinesWithoutAColonDrawNothing)
{
    Canvas canvas;
    MessageCapture log;
    EXPECT_EQ(drawKvgKanji(canvas.painter(), nullptr, false, 0, canvas.rect()), -1);
    std::string line = "4e00 M1,1";
    EXPECT_EQ(drawKvgKanji(canvas.painter(), line.data(), false, 0, canvas.rect()), 0);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("KVGDraw wrong format : 4e00 M1,1")));
    EXPECT_FALSE(inkedIn(canvas.finish(), QRect(0, 0, 109, 109)));
}

TEST(KvgFileDrawing, KvgAndSvgFiles)
{
    TempDir dir;
    writeFile(dir.file("04e09.kvg"), kThreeStrokes);
    {
        Canvas canvas;
        // For a .kvg file success is 0, not a stroke count. The strokes come in the default colour
        // with numbers but without markers, a mix that none of the limits tested above gives.
        EXPECT_EQ(drawKvgFile(canvas.painter(),
                      QString::fromStdString(dir.file("04e09.kvg").string()), canvas.rect()),
            0);
        const QImage& image = canvas.finish();
        EXPECT_TRUE(inked(image, 55, 80));
        EXPECT_EQ(image.pixelColor(55, 80), kvgDefaultStrokeColor());
        EXPECT_EQ(redPixels(image), 0);
        EXPECT_TRUE(inkedIn(image, numberBox(2)));
    }
    // The first path has its tag and attributes in capitals and must still be drawn. The last two
    // matrix values place a number, so 97 55 lands in box 1; the unreadable matrix leaves box 2
    // blank.
    writeFile(dir.file("04e09.svg"),
        "<svg><g><PATH ID=\"kvg:04e09-s1\" D=\"M20,20L90,20\"/>\n"
        "<path id=\"kvg:04e09-s2\" d=\"M20,50L90,50\"/></g>\n"
        "<g><text transform=\"matrix(1 0 0 1 97 25)\">1</text>"
        "<text transform=\"matrix(1 0 0 1 97 55)\">2</text>"
        "<text transform=\"matrix(bad)\">3</text></g></svg>");
    {
        Canvas canvas;
        EXPECT_EQ(drawKvgSvgFile(canvas.painter(),
                      QString::fromStdString(dir.file("04e09.svg").string()), canvas.rect()),
            3);
        const QImage& image = canvas.finish();
        EXPECT_TRUE(inked(image, 55, 20));
        EXPECT_TRUE(inked(image, 55, 50));
        EXPECT_TRUE(inkedIn(image, numberBox(1)));
        EXPECT_FALSE(inkedIn(image, numberBox(2)));
    }
    // Only the return values and the log matter here, so this canvas is never finished.
    Canvas canvas;
    MessageCapture log;
    const QString missing = QString::fromStdString(dir.file("missing.svg").string());
    EXPECT_EQ(drawKvgSvgFile(canvas.painter(), missing, canvas.rect()), -1);
    EXPECT_EQ(drawKvgFile(canvas.painter(), missing, canvas.rect()), -1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("File %1 is not found").arg(missing)));
}

} // namespace
