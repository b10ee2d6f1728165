// The pad on the build's handwriting data and Debian's kanjidic: kanji drawn with mouse events
// along their own strokes, as the generator drew them, on a pad of the generator's size.

#include "HandwritingTestSupport.h"
#include "PadTestSupport.h"

#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/HandwritingDatabase.h"
#include "handwriting/Recognition.h"
#include "kanji/gui/KanjiMapDrawing.h"
#include "japanese/SjisConversions.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Checks recognition end to end: known kanji strokes become mouse gestures, and the tests look at
// the result field, the main window's kanji lists and the stored drawing. gesturesOf supplies most
// of the input, and search(), the find button or the pad's timer starts recognition. The main
// windows and the result field belong to the fixture, so a pad made inside a test is destroyed
// before them. A test with a pad sets the stored drawing first, because a pad reads it when it is
// made. Two tests draw kanji map records straight into an image.
class HandWriterRealData : public RealHandwritingSuite {
protected:
    // The kanji's number and the gestures that draw its kanji map strokes on the pad.
    static std::pair<int, std::vector<PadGesture>> gesturesOf(const QString& kanji)
    {
        const int number = kanjiIndexOfString(kanji);
        KanjiData record;
        // EXPECT rather than ASSERT, since an ASSERT returns without a value and this function has
        // to return one; after a failure the rest runs on whatever the record holds.
        EXPECT_TRUE(kanjiMapStrokes(gKanjiMap, number, record)) << kanji.toStdString();
        const std::vector<FrameStroke> strokes = strokesOfPointList(record.Entries());
        return { number, padGesturesOfStrokes(strokes, kDataPadWidth, kDataPadHeight) };
    }

    // The pad over its result field, for a look.
    QImage padOverResults(HandWriter& pad)
    {
        // The field gets the pad's width and the 28 rows added below, so the two grabs fill the
        // image exactly; nothing else paints its pixels, which start uninitialised.
        results.resize(pad.width(), 28);
        QImage shot(pad.width(), pad.height() + 28, QImage::Format_RGB32);
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, pad.grab());
        painter.drawPixmap(0, pad.height(), results.grab());
        return shot;
    }

    // Registers itself as the program's main window, while mainWindow below is only reached
    // through source(). A list that lands in front.lists therefore came from a pad that ignored
    // the window it was handed.
    FrontMainWindow front;
    RecordingMainWindow mainWindow;
    QLineEdit results;
};

TEST_F(HandWriterRealData, DrawnKanjiAreRecognisedTwoSecondsAfterTheLastStroke)
{
    for (const QString& kanji : { QStringLiteral("川"), QStringLiteral("書") }) {
        SCOPED_TRACE(kanji.toStdString());
        // The invalid QVariant stands for no stored drawing, so the pad below starts empty; set
        // after the pad was made, it would come too late.
        const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, QVariant());
        mainWindow.lists.clear();
        results.clear();
        HandWriter pad;
        pad.resize(kDataPadWidth, kDataPadHeight);
        pad.setResultTextField(&results);
        pad.setMainWindowSource(mainWindow.source());
        const auto [number, gestures] = gesturesOf(kanji);
        drawGestures(pad, gestures);
        ASSERT_EQ(pad.strokeNum(), static_cast<int>(gestures.size()));
        ASSERT_TRUE(pad.recognitionPending());

        QTest::qWait(1500);
        EXPECT_TRUE(mainWindow.lists.empty()) << "not before 2.0 s";
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow.lists.empty(), 10000);
        // The wait above ends at the first list; these 300 ms give a second run time to show
        // before the count is taken.
        QTest::qWait(300);
        ASSERT_EQ(mainWindow.lists.size(), 1u) << "recognition runs once";
        EXPECT_TRUE(results.text().startsWith(kanji)) << results.text().toStdString();
        EXPECT_EQ(pad.currentKanji(), kanji);
        // Valid only until the next list arrives: the second pad below appends to
        // mainWindow.lists, which can move the vector this refers to. Keep its uses above that
        // pad.
        const std::vector<int32_t>& list = mainWindow.lists.front();
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), number);
        EXPECT_EQ(std::count(list.begin(), list.end(), -1), 0);
        // One number for each candidate: the comparison holds as long as every candidate is a
        // single UTF-16 unit, since size() counts units.
        EXPECT_EQ(list.size(), static_cast<size_t>(results.text().size()));

        std::array<char, kStrokeTextCapacity> text {};
        const int length = strokeContextToText(pad.drawing(), text.data(), text.size());
        ASSERT_GT(length, 0);
        EXPECT_EQ(defaultsObjectForKey(HandWriter::kLastDrawingKey).toByteArray(),
            QByteArray(text.data(), length));

        // A new pad draws it again, and its candidates come without the find button.
        QLineEdit nextResults;
        HandWriter next;
        next.resize(kDataPadWidth, kDataPadHeight);
        next.setResultTextField(&nextResults);
        next.setMainWindowSource(mainWindow.source());
        ASSERT_EQ(next.strokeNum(), pad.strokeNum());
        for (int s = 0; s < pad.strokeNum(); ++s)
            EXPECT_EQ(strokePoints(next.drawing(), s), strokePoints(pad.drawing(), s)) << s;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !nextResults.text().isEmpty(); }, 10000));
        EXPECT_EQ(nextResults.text(), results.text());
        EXPECT_EQ(mainWindow.lists.size(), 2u);

        if (kanji == QStringLiteral("書")) {
            keepGrab(padOverResults(pad), "handwriter-sho.png");
        }
    }
}

TEST_F(HandWriterRealData, ErasingAllTakesTheCandidatesAwayAndCandidatesReadAtAGlance)
{
    const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, QVariant());
    HandWriter pad;
    pad.resize(kDataPadWidth, kDataPadHeight);
    pad.setResultTextField(&results);
    EXPECT_GE(QFontInfo(results.font()).pixelSize(), 20);
    drawGestures(pad, gesturesOf(QStringLiteral("川")).second);
    pad.search();
    // ASSERT, because with an empty field the check after the erase would hold without the button
    // doing anything.
    ASSERT_TRUE(results.text().startsWith(u'川')) << results.text().toStdString();
    auto* eraseAll = pad.findChild<QToolButton*>(QStringLiteral("padButton2"));
    ASSERT_NE(eraseAll, nullptr);
    eraseAll->click();
    EXPECT_EQ(pad.strokeNum(), 0);
    EXPECT_EQ(results.text(), QString());
    EXPECT_EQ(pad.currentKanji(), QString());
    EXPECT_FALSE(pad.recognitionPending());
}

TEST_F(HandWriterRealData, KanjiWrittenSmallKeepTheirDotsAndAreRecognised)
{
    // 代 at 45 % of the smallest pad the main window allows, in its lower left corner, its dot
    // (the shortest stroke) 3 units long: the dot stays and 代 leads the candidates.
    constexpr int kWidth = 220;
    constexpr int kHeight = 240;
    const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, QVariant());
    const int number = kanjiIndexOfString(QStringLiteral("代"));
    KanjiData record;
    ASSERT_TRUE(kanjiMapStrokes(gKanjiMap, number, record));
    std::vector<FrameStroke> strokes = strokesOfPointList(record.Entries());
    // Map coordinates go to about 1000 with y downwards, so 45 % plus the offsets puts a point at
    // x 40 to 490 and y 520 to 970, the lower left. For example (800, 200) becomes (400, 610).
    for (FrameStroke& stroke : strokes) {
        for (HwPoint& point : stroke)
            point = { static_cast<int16_t>(40 + point.x * 45 / 100),
                static_cast<int16_t>(520 + point.y * 45 / 100) };
    }
    const auto strokeLength = [](const FrameStroke& stroke) {
        return std::abs(stroke.back().x - stroke.front().x)
            + std::abs(stroke.back().y - stroke.front().y);
    };
    std::vector<PadGesture> gestures = padGesturesOfStrokes(strokes, kWidth, kHeight);
    // The index serves for gestures as well, which relies on padGesturesOfStrokes giving one
    // gesture for each stroke in the same order.
    const auto dot = std::min_element(strokes.begin(), strokes.end(),
                         [&](const auto& a, const auto& b) { return strokeLength(a) < strokeLength(b); })
        - strokes.begin();
    PadGesture& dotGesture = gestures[static_cast<size_t>(dot)];
    const HwPoint start = dotGesture.front();
    dotGesture = { start, { static_cast<int16_t>(start.x + 2), static_cast<int16_t>(start.y - 1) },
        { static_cast<int16_t>(start.x + 3), static_cast<int16_t>(start.y - 1) } };

    HandWriter pad;
    pad.resize(kWidth, kHeight);
    pad.setResultTextField(&results);
    pad.clear();
    drawGestures(pad, gestures);
    // A pen-up erases very short touches, as PadTest shows for a slide of 1 unit; a dot lost that
    // way would leave the count one short.
    ASSERT_EQ(pad.strokeNum(), static_cast<int>(strokes.size()));
    pad.search();
    EXPECT_TRUE(results.text().startsWith(QStringLiteral("代"))) << results.text().toStdString();

    keepGrab(padOverResults(pad), "handwriter-dai-small.png");
}

TEST_F(HandWriterRealData, AStandAlonePadLeavesTheStoredDrawingAndTheFindButtonWorksOnTwoStrokes)
{
    // One stroke of two points, (10, 30) and (50, 30): the stroke count comes first, then each
    // stroke's point count and its x y pairs.
    const QByteArray stored("1 2 10 30 50 30 ");
    const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, stored);
    HandWriter pad;
    pad.resize(kDataPadWidth, kDataPadHeight);
    pad.setStandAlone(true);
    pad.setResultTextField(&results);
    pad.setMainWindowSource(mainWindow.source());
    // Drops the stored stroke the pad may have loaded when it was made, before setStandAlone;
    // otherwise the two strokes below would be the second and third.
    pad.clear();
    const auto [number, gestures] = gesturesOf(QStringLiteral("川"));
    drawGestures(pad, { gestures[0], gestures[1] });
    EXPECT_FALSE(pad.recognitionPending());
    pad.findChild<QToolButton*>(QStringLiteral("padButton1"))->click();
    EXPECT_FALSE(results.text().isEmpty());
    EXPECT_EQ(mainWindow.lists.size(), 1u);
    EXPECT_TRUE(front.lists.empty()) << "the pad's own main window, not the one in front";

    drawGesture(pad, gestures[2]);
    pad.search();
    EXPECT_TRUE(results.text().startsWith(QStringLiteral("川")));
    EXPECT_EQ(defaultsObjectForKey(HandWriter::kLastDrawingKey).toByteArray(), stored);
}

// Answers -1 (no kanji) for every code but one.
class OneKanjiIndex : public KanjiIndexService {
public:
    OneKanjiIndex(std::shared_ptr<const KanjiIndexService> real, uint16_t kept)
        : mReal(std::move(real))
        , mKept(kept)
    {
    }

protected:
    int lookUpKanji(uint16_t code) const override
    {
        return code == mKept ? mReal->kanjiIndexOfSjisCode(code) : -1;
    }

private:
    std::shared_ptr<const KanjiIndexService> mReal;
    uint16_t mKept;
};

TEST_F(HandWriterRealData, CandidatesWithoutAKanjiNumberAreShownButNotListed)
{
    const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, QVariant());
    // Made while the real index is still installed, because gesturesOf looks up the kanji's number
    // itself.
    const std::vector<PadGesture> gestures = gesturesOf(QStringLiteral("川")).second;
    // No kanji has the code 0, so each lookup gives -1; current() is read before the replacement
    // goes in, so it is the real index that gets wrapped.
    const KanjiIndexService::Installed noKanji(
        std::make_shared<OneKanjiIndex>(KanjiIndexService::current(), 0));
    HandWriter pad;
    pad.resize(kDataPadWidth, kDataPadHeight);
    pad.setResultTextField(&results);
    pad.setMainWindowSource(mainWindow.source());
    drawGestures(pad, gestures);
    pad.search();
    EXPECT_TRUE(results.text().startsWith(QStringLiteral("川")));
    EXPECT_TRUE(mainWindow.lists.empty()) << "no list of -1s";
}

TEST_F(HandWriterRealData, AGraphemeIsInsertedIntoTheTargetRectangle)
{
    const ScopedDefault lastDrawing(HandWriter::kLastDrawingKey, QVariant());
    HandWriter pad;
    pad.resize(kDataPadWidth, kDataPadHeight);
    // Grapheme 68 takes three strokes of its template kanji, on the left.
    const QRectF target = pad.targetRectForArea(1);
    // targetRectForArea has also stored its result as the pad's target rectangle, and
    // insertGrapheme places the strokes there.
    pad.insertGrapheme(68, QPointF());
    ASSERT_EQ(pad.strokeNum(), 3);
    for (int s = 0; s < 3; ++s) {
        for (const HwPoint& p : strokePoints(pad.drawing(), s))
            EXPECT_TRUE(target.adjusted(-1, -1, 1, 1).contains(QPointF(p.x, p.y))) << s;
    }
    EXPECT_EQ(pad.drawing().graphemes.gCount, 1);
    EXPECT_EQ(pad.drawing().graphemes.gDesc[0].grID, 68);
}

TEST_F(HandWriterRealData, TheStrokesOfShoAreDrawnFromTheKanjiMap)
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Maps y to 240 - y, so the painter's y runs up as in the pad: drawKanjiMapStrokes draws
        // for that direction, and without the flip the kanji would stand on its head.
        painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
        drawKanjiMapStrokes(
            &painter, gKanjiMap, kanjiIndexOfString(QStringLiteral("書")), QRectF(0, 0, 240, 240));
    }
    keepGrab(image, "kanjimap-sho.png");
    // Counts ink pixels: strong red with little green, which leaves out the white paper, whose
    // green is 255.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 90;
    EXPECT_GT(red, 1000);
}

TEST_F(HandWriterRealData, TheLongestRecordOfTheKanjiMapIsDrawnToItsLastPoint)
{
    // Kanji 6141: 29 strokes in 132 point entries. Its last stroke ends in four points past
    // the 128 entries of a handwriting record; the segment between the first two of them lies
    // 18 view units from every segment before.
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
        drawKanjiMapStrokes(&painter, gKanjiMap, 6141, QRectF(0, 0, 240, 240));
    }
    keepGrab(image, "kanjimap-6141.png");
    // The middle of (755, 896)-(831, 892), scaled by 231/1000 from the top left (4, 4).
    int red = 0;
    // The segment runs from column 178 to 196 at rows 211 to 210, so this window of 6 by 6 pixels
    // lies across it. A level line one pixel thick would give 6, so the check asks for a thicker
    // one.
    for (int y = 208; y <= 213; ++y)
        for (int x = 181; x <= 186; ++x)
            red += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 90;
    EXPECT_GT(red, 6);
}

} // namespace
