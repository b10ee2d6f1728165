// The stroke analyser over hand-made records: its layout, the stroke numbers, the record
// selection, the double click and the comparison half. No samples and no databases exist, so
// its creation reads and builds nothing.

#include "HandwritingTestSupport.h"
#include "support/EngineTestSupport.h"

#include "handwriting/Recognition.h"
#include "handwriting/gui/HandWriter.h"
#include "handwriting/imaging/ImagingOutput.h"
#include "handwriting/imaging/gui/StrokeAnanlyzer.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Dark pixels (any channel below 128) in columns from .. to - 1.
int darkPixels(const QImage& image, int from, int to)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A right edge beyond the image is cut to its width, so callers may pass a round number.
        for (int x = from; x < std::min(to, image.width()); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The smallest channel decides, so coloured ink counts too: pure red has green and
            // blue at 0 and is dark.
            count += std::min({ colour.red(), colour.green(), colour.blue() }) < 128 ? 1 : 0;
        }
    }
    return count;
}

// The view is created in SetUp, after the members have set up the temporary folders and emptied
// the globals, because its constructor already looks for data there. mView is declared last so
// that it is destroyed first, while those guards still hold.
class StrokeAnanlyzerTest : public testing::Test {
protected:
    void SetUp() override
    {
        mView = std::make_unique<StrokeAnanlyzer>();
        // At this size the input half begins at x 400, the column where the drawing tests split
        // the picture.
        mView->resize(800, 600);
    }

    // The three strokes of a small figure: a bar, an upright and a diagonal.
    static KanjiData threeStrokes()
    {
        return recordOf({ { pt(100, 200), pt(900, 200) }, { pt(500, 50), pt(500, 950) },
            { pt(200, 500), pt(300, 600), pt(400, 700) } });
    }

    TemporaryDataFolder mData;
    ImagingOutputCapture mQuiet;
    // Declared before the guard, which takes its path from it.
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    HandwritingStateGuard mState;
    ScopedGlobal<CandidateList> mCandidates { gCandidateList, CandidateList {} };
    ScopedGlobal<KanjiData> mInput { gAnalyserInput, KanjiData {} };
    std::unique_ptr<StrokeAnanlyzer> mView;
};

TEST_F(StrokeAnanlyzerTest, CreationShowsItsFirstRecordAndWritesNothingWithoutSamples)
{
    EXPECT_EQ(StrokeAnanlyzer::sharedInstance(), mView.get());
    EXPECT_EQ(mView->kanjiNum(), kFirstAnalysedRecord);
    EXPECT_EQ(gAnalyserInput.compact.pointEntries, 0);
    EXPECT_FALSE(std::filesystem::exists(mData.path() / "dev" / "kaniData.db"));
    EXPECT_FALSE(std::filesystem::exists(mData.path() / "kanjiData.cdb"));

    // current() is still called through after the view has gone, so it has to return an object
    // that accepts the messages and drops them.
    mView.reset();
    EXPECT_EQ(StrokeAnanlyzer::sharedInstance(), nullptr);
    // Without a view the recogniser's and the pad's messages reach nothing.
    StrokeAnalyser::current()->setKanji(threeStrokes());
    HandwritingAnalyserView::current()->drawKanjiInRect(QRectF(), QStringLiteral("木"));
    EXPECT_EQ(gAnalyserInput.compact.pointEntries, 0);
}

TEST_F(StrokeAnanlyzerTest, TheHalvesAndTheRecordBoxFollowTheViewSize)
{
    // The frame is the view less 1 on each side, and each half takes half its width: 802 gives
    // 800, then 400 and 400. The relations start at x 251 and end at the half's right edge, so
    // their width is 401 - 251 = 150; in the smallest view it is 101 - 251 = -150, which is
    // expected and not clamped.
    const struct {
        QSizeF view;
        QRectF frame, record, input;
        double box, relationsX, relationsWidth;
    } cases[] = {
        { { 800, 600 }, { 1, 1, 798, 598 }, { 1, 1, 399, 598 }, { 400, 1, 399, 598 }, 300, 251,
            149 },
        { { 802, 1002 }, { 1, 1, 800, 1000 }, { 1, 1, 400, 1000 }, { 401, 1, 400, 1000 }, 300, 251,
            150 },
        // A small view: the figure's square follows the smaller side of the half.
        { { 202, 152 }, { 1, 1, 200, 150 }, { 1, 1, 100, 150 }, { 101, 1, 100, 150 }, 100, 251,
            -150 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width() << " x " << c.view.height());
        const AnalyserLayout layout = analyserLayout(c.view);
        EXPECT_EQ(layout.frame, c.frame);
        EXPECT_EQ(layout.record, c.record);
        EXPECT_EQ(layout.input, c.input);
        // The candidates leave 36 free in the input half: 598 gives 562.
        EXPECT_EQ(layout.candidates.height(), c.input.height() - 36);
        EXPECT_EQ(layout.candidates.topLeft(), c.input.topLeft());

        const RecordLayout record = recordLayout(layout.record);
        // The box is a square of 300, or of the half's smaller side when that is less: 100 in the
        // smallest view.
        EXPECT_EQ(record.box, QRectF(1, 1, c.box, c.box));
        EXPECT_EQ(record.relations.x(), c.relationsX);
        EXPECT_EQ(record.relations.width(), c.relationsWidth);
        // The header hangs from the bottom edge: for a height of 598 its y is 598 + 1 - 70 = 529.
        EXPECT_EQ(record.header, QRectF(11, c.record.height() + 1 - 70, c.record.width(), 65));
    }
}

TEST_F(StrokeAnanlyzerTest, EachStrokeIsNumberedAtItsFirstPoint)
{
    // Separators at the start and twice in a row advance no number.
    KanjiData record;
    record.Clear();
    const HwPoint points[] = { pt(-1, -1), pt(100, 200), pt(900, 200), pt(-1, -1), pt(500, 50),
        pt(500, 950), pt(-1, -1), pt(-1, -1), pt(200, 500), pt(250, 600), pt(300, 700) };
    for (const HwPoint& point : points)
        record.AppendPoint(point.x, point.y);

    // Record y runs down and figure y runs up. The point (100, 200) lands at x 10 + 0.3 * 100 = 40
    // and y 20 + 0.3 * (1000 - 200) = 260.
    const RecordFigure figure = recordFigure(record, QRectF(10, 20, 300, 300), 0.3f);
    // A stroke of n points gives n - 1 lines: 1 + 1 + 2. No line joins two strokes across a
    // separator.
    EXPECT_EQ(figure.lines.size(), 4u);
    // toLine and toRect round to whole numbers, which absorbs the small error of 0.3f.
    EXPECT_EQ(figure.lines.front().toLine(), QLine(40, 260, 280, 260));
    const struct {
        int number;
        QPointF corner;
    } expected[] = {
        { 1, { 40 + 4, 260 + 12 } }, // a bar: above its start
        { 2, { 160 - 16, 305 - 8 } }, // an upright: to the left
        { 3, { 70 - 16, 170 - 8 } }, // a steep diagonal: to the left
    };
    ASSERT_EQ(figure.labels.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(figure.labels[i].number, expected[i].number) << i;
        EXPECT_EQ(
            figure.labels[i].box.toRect(), QRectF(expected[i].corner, QSizeF(20, 14)).toRect())
            << i;
    }
}

TEST_F(StrokeAnanlyzerTest, AKanjiSelectsItsFirstRecordAndNothingElseDoes)
{
    const struct {
        QString kanji;
        int shown;
    } cases[] = {
        { QString(), kFirstAnalysedRecord },
        { QStringLiteral("火"), kFirstAnalysedRecord },
        { QStringLiteral("林"), kFirstAnalysedRecord }, // beyond the records the build read
        { QStringLiteral("木"), 12 },
        { QStringLiteral("木村"), 12 },
    };
    for (const auto& c : cases) {
        // The new view is constructed before the assignment destroys the old one, so the old
        // view's destructor must not unregister its successor; otherwise the message below would
        // reach no view. The records are filled in afterwards because creation clears them.
        mView = std::make_unique<StrokeAnanlyzer>();
        // The creation cleared the records.
        gFullKanjiDB.recordCount = 50;
        gFullKanjiDB.records[12].compact.character = u'木';
        // The same character as record 12, to show that the lower record wins. Record 60 lies
        // beyond the count of 50 and is not found.
        gFullKanjiDB.records[40].compact.character = u'木';
        gFullKanjiDB.records[60].compact.character = u'林';
        HandwritingAnalyserView::current()->drawKanjiInRect(QRectF(), c.kanji);
        EXPECT_EQ(mView->kanjiNum(), c.shown) << c.kanji.toStdString();
    }
}

TEST_F(StrokeAnanlyzerTest, ADoubleClickShowsTheNextRecordAndTheLastWrapsToTheFirst)
{
    const struct {
        int from, to;
    } cases[] = { { kFirstAnalysedRecord, kFirstAnalysedRecord + 1 }, { 0, 1 },
        { kFullDatabaseRecords - 2, kFullDatabaseRecords - 1 }, { kFullDatabaseRecords - 1, 0 } };
    // The wrap follows the last of the kFullDatabaseRecords slots, although no records have been
    // read here.
    for (const auto& c : cases)
        EXPECT_EQ(StrokeAnanlyzer::nextRecord(c.from), c.to) << c.from;

    QTest::mouseDClick(mView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(mView->kanjiNum(), kFirstAnalysedRecord + 1);
}

TEST_F(StrokeAnanlyzerTest, TheInputAppearsBesideTheRecordOnlyWhileItHasPoints)
{
    // Written straight into the database after the view was created; the grab paints the view anew
    // and so picks it up.
    gFullKanjiDB.records[kFirstAnalysedRecord] = threeStrokes();
    const QImage alone = mView->grab().toImage();
    EXPECT_GT(darkPixels(alone, 1, 400), 0) << "the record";
    EXPECT_EQ(darkPixels(alone, 400, 800), 0) << "no input yet";

    StrokeAnalyser::current()->setKanji(threeStrokes());
    EXPECT_GT(darkPixels(mView->grab().toImage(), 400, 800), 0);

    KanjiData empty;
    empty.Clear();
    // A record without points takes the earlier input off the view again.
    StrokeAnalyser::current()->setKanji(empty);
    EXPECT_EQ(darkPixels(mView->grab().toImage(), 400, 800), 0);
}

TEST_F(StrokeAnanlyzerTest, TheCandidatesRunFourToALineBeforeTheDistances)
{
    CandidateList list;
    // count is still the number of candidates before the insertion, so the distances are 0.7,
    // 100.7 and so on up to 400.7. The text drops the fraction and does not round: 0.7 shows as 0.
    for (const char16_t kanji : std::u16string_view(u"木林森本休"))
        insertCandidate(list, kanji, 100.0f * list.count + 0.7f, 3.2f);
    // The second number comes first in the last line and the first one stands in brackets. The
    // line break before it is there even for an empty list.
    EXPECT_EQ(candidateListText(list, 7, 5, 3),
        QStringLiteral("木 0-3 林 100-3 森 200-3 本 300-3 \n休 400-3 \ndist = 5 (7) dF=3"));
    EXPECT_EQ(candidateListText(CandidateList {}, 0, 1000000000, 1000000000),
        QStringLiteral("\ndist = 1000000000 (0) dF=1000000000"));
}

TEST_F(StrokeAnanlyzerTest, TheHistogramScalesItsBarsToTheLargestValue)
{
    QImage image(300, 200, QImage::Format_RGB32);
    const auto drawn = [&](std::span<const int32_t> values) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Turns the y axis up, with 0 at the bottom edge: y 30 is drawn at 200 - 30 = 170. The
        // grey check below converts back in the same way.
        painter.setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
        StrokeAnanlyzer::histoInRect(painter, QRectF(0, 0, 300, 200), values, 3);
    };
    // No values means no largest value to scale by; nothing dark may be drawn.
    drawn({});
    EXPECT_EQ(darkPixels(image, 0, 300), 0);

    // The inner area runs from 30 to 170 up: the largest bar fills it, a half value half.
    const int32_t values[] = { 50, 100, 0 };
    drawn(values);
    const auto grey = [&](int x, int yUp) {
        return image.pixelColor(x, image.height() - 1 - yUp) == QColor(Qt::gray);
    };
    EXPECT_TRUE(grey(25 + 20 + 10, 165)) << "the second bar reaches the top";
    EXPECT_TRUE(grey(25 + 10, 95)) << "the first reaches half way";
    EXPECT_FALSE(grey(25 + 10, 105));
}

} // namespace
