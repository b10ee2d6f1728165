// The KanjiVG stroke-order view over the fixture kanji dictionary: its animation, its buttons'
// actions, stepping through the kanji and what it draws.

#include "KanjiTestSupport.h"

#include "kanji/KanjiTables.h"
#include "kanji/gui/KvgDrawing.h"
#include "kanji/gui/KvgView.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

#include "support/EngineTestSupport.h"
#include "support/HeldKeys.h"
#include "support/MessageCapture.h"
#include "gui/core/GuiTestSupport.h"

#include <atomic>
#include <string>

#include <QAbstractButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// 亜 (kanji 0, U+4E9C) as five horizontal strokes at KanjiVG y 10, 30, 50, 70, 90.
constexpr const char* kFiveStrokes = "4e9c:M20,10L90,10/M20,30L90,30/M20,50L90,50/M20,70L90,70/"
                                     "M20,90L90,90X97,12;97,32;97,52;97,72;97,92";

// The view's pixel row of a KanjiVG y: the 146 x 146 view draws into (0, 10, 146, 136).
int rowOf(double kvgY)
{
    // Adding 0.5 before the cast rounds to the nearest row: y 10 gives 12.48 and so row 12, y 50
    // row 62, y 90 row 112. No offset is added, so KanjiVG y 0 falls on the top row of the grab.
    return static_cast<int>(kvgY * 136.0 / 109 + 0.5);
}

bool inked(const QImage& image, int x, int y)
{
    // The test is for exactly white, so a faint antialiased pixel counts as ink too. Probe points
    // must therefore keep clear of start markers and stroke numbers.
    return image.pixelColor(x, y) != QColor(Qt::white);
}

// Which of the five strokes the view shows.
std::vector<bool> shownStrokes(KvgView& view)
{
    const QImage image = view.grab().toImage();
    std::vector<bool> shown;
    // Column 73 is the middle of the 146-pixel view. The strokes run from about column 30 to 117,
    // so the probe misses the markers at their left ends and the numbers to their right.
    for (int k = 0; k < 5; ++k)
        shown.push_back(inked(image, 73, rowOf(10 + 20 * k)));
    return shown;
}

// The expected picture after n strokes, in the form shownStrokes returns. The second loop
// condition caps n at the five entries, so a larger n cannot write past the vector.
std::vector<bool> firstStrokes(int n)
{
    std::vector<bool> shown(5, false);
    for (int k = 0; k < n && k < 5; ++k)
        shown[static_cast<size_t>(k)] = true;
    return shown;
}

// The member order matters: mDataFolder takes its path from mData, and mStrokes overrides an entry
// of the table that mKanji loads. Destruction runs in reverse, so both overrides end while the
// folder and the table still exist.
class KvgViewTest : public testing::Test {
protected:
    KvgViewTest()
    {
        // The constructor body runs after the members are initialised, so the data line is written
        // with the globals already overridden.
        writeFile(resourcesPath().toStdString() + "kvg_data", std::string(kFiveStrokes) + "\n");
    }

    LoadedFixtureKanji mKanji;
    TempDir mData;
    ScopedGlobal<std::string> mDataFolder { gDataFolder, mData.path().string() + "/" };
    // Matches the five paths of the data line. The length of an animation follows this count, as
    // the one-stroke test shows by changing it alone.
    ScopedGlobal<int16_t> mStrokes { kStrokes[0], int16_t(5) };
};

TEST_F(KvgViewTest, PlayShowsOneMoreStrokeEachStep)
{
    const auto view = makeKvgView();
    view->setKanjiNum(0);
    EXPECT_EQ(shownStrokes(*view), firstStrokes(5));
    // Playing shows the first stroke at once and arms the timer for the second. The test calls
    // nextStroke itself instead of waiting 1300 ms for each step.
    view->animateStrokes();
    EXPECT_EQ(view->playedStroke(), 1);
    EXPECT_TRUE(view->stepTimer().isActive());
    EXPECT_EQ(view->stepTimer().interval(), 1300);
    // Single shot means that each step has to arm the timer again, so an animation ends simply by
    // not doing so.
    EXPECT_TRUE(view->stepTimer().isSingleShot());
    EXPECT_EQ(shownStrokes(*view), firstStrokes(1));
    for (int played = 2; played <= 4; ++played) {
        view->nextStroke();
        EXPECT_EQ(view->playedStroke(), played);
        EXPECT_TRUE(view->stepTimer().isActive());
        EXPECT_EQ(shownStrokes(*view), firstStrokes(played));
    }
    // The fifth stroke has no number of its own: playedStroke goes 1, 2, 3, 4 and then 0, the
    // resting state in which the whole kanji is drawn.
    view->nextStroke();
    EXPECT_EQ(view->playedStroke(), 0);
    EXPECT_FALSE(view->stepTimer().isActive());
    EXPECT_EQ(shownStrokes(*view), firstStrokes(5));
}

TEST_F(KvgViewTest, PlayWhilePlayingStopsAtTheNextStep)
{
    // No kanji is set here because a view from makeKvgView already shows kanji 0.
    const auto view = makeKvgView();
    view->animateStrokes();
    view->nextStroke();
    // A second call during play does not start over. It sets playedStroke to -1, a request to stop
    // that already draws all five strokes and that the next step turns into 0.
    view->animateStrokes();
    EXPECT_EQ(view->playedStroke(), -1);
    EXPECT_EQ(shownStrokes(*view), firstStrokes(5));
    view->nextStroke();
    EXPECT_EQ(view->playedStroke(), 0);
    EXPECT_EQ(shownStrokes(*view), firstStrokes(5));

    // Without a kanji the actions do nothing.
    view->setKanjiNum(-1);
    view->animateStrokes();
    EXPECT_EQ(view->playedStroke(), 0);
}

TEST_F(KvgViewTest, AOneStrokeKanjiEndsAfterOneStep)
{
    // This override sits inside the fixture's own and ends first, which puts the 5 back. The data
    // line still has five paths, so ending after one step proves that the count comes from
    // kStrokes.
    const ScopedGlobal one(kStrokes[0], int16_t(1));
    const auto view = makeKvgView();
    view->animateStrokes();
    EXPECT_EQ(shownStrokes(*view), firstStrokes(1));
    view->nextStroke();
    EXPECT_EQ(view->playedStroke(), 0);
    EXPECT_FALSE(view->stepTimer().isActive());
}

TEST_F(KvgViewTest, NextAndPrevWrapAroundAndShowTheKanji)
{
    KvgView view;
    QSignalSpy shown(&view, &KvgView::showKanji);
    // 6354 is the last kanji number, so next() goes on to 0 and prev() from 0 goes back to 6354.
    // Setting the number directly sends no signal, which is why the spy holds just the three
    // steps.
    view.setKanjiNum(6354);
    view.next();
    EXPECT_EQ(view.kanjiNum(), 0);
    view.prev();
    EXPECT_EQ(view.kanjiNum(), 6354);
    view.prev();
    EXPECT_EQ(view.kanjiNum(), 6353);
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(shown[0][0].toInt(), 0);
    EXPECT_EQ(shown[1][0].toInt(), 6354);
    EXPECT_EQ(shown[2][0].toInt(), 6353);
}

// Shift held for the first question, then Escape after the walk has drawn a few kanji.
class ShiftThenEscape : public UserInput {
public:
    // The method is const, so the counter it advances has to be mutable.
    KeyMap keyMap() const override
    {
        KeyMap keys {};
        // The increment returns the old value: question 0 is answered with Shift, questions 1 to 3
        // with code 200, and question 4 and later ones with Escape. How often the view asks thus
        // decides where the walk ends.
        const int asked = mQuestions++;
        setKeyInMap(keys, asked == 0 ? kKeyCodeShift : asked >= 4 ? kKeyCodeEscape : 200, true);
        return keys;
    }

private:
    mutable std::atomic<int> mQuestions { 0 };
};

TEST_F(KvgViewTest, ShiftNextWalksBothViewsUntilEscape)
{
    const UserInput::Installed keys(std::make_shared<const ShiftThenEscape>());
    KvgView view;
    KvgView partner;
    view.setPartnerView(&partner);
    QSignalSpy shown(&view, &KvgView::showKanji);
    view.setKanjiNum(6);
    // Shift is seen on this call and turns a single step into a walk. The call returns while the
    // walk is still running, so the results can be read only after the event loop has run.
    view.next();
    EXPECT_TRUE(view.isWalking()) << "the walk goes on through the event loop";
    ASSERT_TRUE(waitUntil([&] { return !view.isWalking(); }));
    EXPECT_EQ(view.kanjiNum(), 3) << "the walk stops after the kanji where Escape is seen";
    EXPECT_EQ(partner.kanjiNum(), 3);
    // The one signal carries 7, the plain step from 6. The kanji drawn during the walk change both
    // views without sending showKanji.
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toInt(), 7);
}

TEST_F(KvgViewTest, CommandPrevStopsAtTheFirstKanjiTheDataSetsDisagreeOn)
{
    // The 2015 set has 唖 (kanji 1, U+5516) with one stroke; the bundled set has none of it.
    writeFile(mData.file("kvg_data-2015"), std::string(kFiveStrokes) + "\n5516:M1,1X1,1\n");
    // Command counts as held for as long as this object lives, so unlike the Shift walk no key
    // ends the search; a difference between the sets has to.
    const UserInput::Installed keys(
        std::make_shared<const HeldKeys>(std::set<int> { kKeyCodeCommand }));
    KvgView view;
    view.setDataBase(15);
    MessageCapture log;
    view.setKanjiNum(0);
    // Kanji 0 has the same line in both sets and is passed over; kanji 1 is the first difference.
    // The number is read straight after the call, so the search has to finish within prev().
    view.prev();
    EXPECT_EQ(view.kanjiNum(), 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("KVG DIFF(15-13)")));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("1 唖 S15=1 n15=1 S13=0 n13=0")));
}

TEST_F(KvgViewTest, MadeInCodeTheViewHasDefaultsAndNoButtons)
{
    const auto view = makeKvgView();
    EXPECT_EQ(view->geometry(), QRect(12, 12, 146, 146));
    EXPECT_TRUE(view->findChildren<QAbstractButton*>().isEmpty());
    EXPECT_EQ(view->kanjiNum(), 0);
    EXPECT_EQ(view->style(), 0);
    EXPECT_FALSE(view->colored());
    EXPECT_FALSE(view->isSimpleDraw());
    EXPECT_EQ(view->databaseID(), 0);
    // Kanji 0 with markers and numbers, uncoloured.
    const QImage image = view->grab().toImage();
    // An exact colour match needs a pixel the stroke covers fully, so the probe is the middle of
    // the third stroke.
    EXPECT_EQ(image.pixelColor(73, rowOf(50)), kvgDefaultStrokeColor());
    // The drawing is 136 wide in a view of 146, which leaves a margin of 5 on the left. The stroke
    // starts at KanjiVG x 20, scaled to 24, so its red start marker is looked for at column 29.
    EXPECT_EQ(image.pixelColor(5 + static_cast<int>(20 * 136.0 / 109), rowOf(50)), QColor(Qt::red));
}

TEST_F(KvgViewTest, TheButtonsReadAndWriteTheDefaults)
{
    QSettings settings = userSettings();
    // Both values are read before the test overwrites them, so that the user's own settings can be
    // put back at the end.
    const QVariant savedSimple = settings.value("KVGSimpleDraw");
    const QVariant savedColored = settings.value("coloredStrokes");
    defaultsSetIntegerForKey(1, QStringLiteral("KVGSimpleDraw"));
    defaultsSetBoolForKey(1, QStringLiteral("coloredStrokes"));
    {
        KvgView view;
        view.resize(146, 146);
        // The buttons are made here, not by the constructor. The view gets its size first because
        // they are placed from its height: 146 - 20 puts the first one at y 126.
        view.awakeFromNib();
        const auto buttons = view.findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 5);
        QStringList tips;
        for (const QAbstractButton* button : buttons)
            tips.append(button->toolTip());
        // Also fixes the order of the buttons, which the indices 0, 1 and 4 below rely on.
        EXPECT_EQ(tips,
            QStringList({ "colorize the strokes", "show stroke indices", "animate stroke drawing",
                "previous kanji", "next kanji" }));
        EXPECT_EQ(buttons[0]->geometry(), QRect(4, 146 - 20, 16, 16));
        EXPECT_EQ(buttons[4]->geometry(), QRect(128, 146 - 21, 20, 16));
        EXPECT_TRUE(view.isSimpleDraw());
        EXPECT_TRUE(view.colored());
        EXPECT_TRUE(buttons[1]->isChecked());
        buttons[0]->click(); // colours off, stored
        EXPECT_FALSE(view.colored());
        EXPECT_FALSE(defaultsBoolForKey(QStringLiteral("coloredStrokes")));
        buttons[1]->click();
        EXPECT_FALSE(view.isSimpleDraw());
    }
    defaultsSetObjectForKey(savedSimple, QStringLiteral("KVGSimpleDraw"));
    defaultsSetObjectForKey(savedColored, QStringLiteral("coloredStrokes"));
}

TEST_F(KvgViewTest, StylesAndDrawingWithoutData)
{
    const auto view = makeKvgView();
    view->doubleClick();
    EXPECT_EQ(view->style(), 1);
    view->doubleClick();
    EXPECT_EQ(view->style(), 0);
    // A double click switches between styles 0 and 1, and from style 2 it leads to 1 rather than
    // back to 0.
    view->toggleStyle(2);
    view->doubleClick();
    EXPECT_EQ(view->style(), 1);

    // No data line and no .kvg file: white with a dark gray frame.
    for (const int style : { 0, 2 }) {
        view->toggleStyle(style);
        // The data file has a line for kanji 0 only, so kanji 2 has nothing to draw.
        view->setKanjiNum(2);
        MessageCapture log;
        const QImage image = view->grab().toImage();
        for (int y = 0; y < 146; ++y) {
            for (int x = 0; x < 146; ++x) {
                const bool edge = x == 0 || y == 0 || x == 145 || y == 145;
                ASSERT_EQ(
                    image.pixelColor(x, y), edge ? kvgDefaultStrokeColor() : QColor(Qt::white))
                    << style << ": " << x << ", " << y;
            }
        }
    }
    // Numbers outside the kanji list draw no kanji.
    view->toggleStyle(0);
    // The last kanji is 6354, so 7000 is past the end of the list. It is treated like -1: nothing
    // is drawn and playing does not start.
    view->setKanjiNum(7000);
    EXPECT_EQ(shownStrokes(*view), std::vector<bool>(5, false));
    view->animateStrokes();
    EXPECT_EQ(view->playedStroke(), 0);
}

} // namespace
