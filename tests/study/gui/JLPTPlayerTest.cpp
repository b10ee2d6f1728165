/*
 * Drives a JLPTPlayer window through whole playbacks without sound or real waiting. playAction
 * starts a recording on the fake player, ending that recording makes the window ask the fake timer
 * for a wait, and firing the timer runs the step that plays the next entry or stops. The tests
 * read the result from the fakes' logs of played files and delays, and from the window's button,
 * note and selected row. The step timer and the shared window are tested at the end without the
 * fakes.
 */
#include "study/gui/JLPTPlayer.h"

#include <memory>
#include <optional>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "gui/core/WindowGrab.h"
#include "study/gui/JLPTPlayerFakes.h"
#include "study/gui/JLPTPlayerTableModel.h"
#include "util/process/Defaults.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A player window over a fake list of lines, starting at a line.
struct FakeListHolder {
    FakePlayerList list;
};

// The order of the bases matters: the list is built before the window that takes a reference to
// it, and destroyed after it.
class PlayerRun : public FakeListHolder, public PlayerWindowRun {
public:
    PlayerRun(std::optional<int> listSize, int64_t lines, int64_t start)
        : FakeListHolder { FakePlayerList(lines, start) }
        , PlayerWindowRun(list, listSize)
    {
    }
};

// The names must match those FakePlayerList::currentAudioFile makes, or no comparison with
// played() can succeed.
std::vector<QString> recordings(std::initializer_list<int> lines)
{
    std::vector<QString> names;
    for (int line : lines)
        names.push_back(QStringLiteral("rec%1.mp3").arg(line));
    return names;
}

TEST(JLPTPlayerTest, PlaysBlocksStartingOneEarlierAndStopsAtAnEntryWithoutRecording)
{
    PlayerRun run(3, 10, 4);
    run.list.silent = { 1 };
    run.window->setInterval(2);
    run.window->playAction();
    EXPECT_TRUE(run.window->isPlaying());
    EXPECT_EQ(run.buttonText(), u"Stop"_s);

    // Twenty is only an upper bound; run() returns as soon as the window no longer plays, here
    // after nine rounds.
    run.run(20);

    // Blocks of three: 4 5 6, then from one earlier 3 4 5, then 2 3 4. The next block would begin
    // at entry 1, which is silent, so the ninth wait ends in a stop instead of a tenth recording.
    EXPECT_EQ(run.played(), recordings({ 4, 5, 6, 3, 4, 5, 2, 3, 4 }));
    // Every wait after a recording was the interval.
    EXPECT_EQ(run.timer->delays, std::vector<std::chrono::milliseconds>(9, 2000ms));
    // The entry without a recording ends the playback, shown as stopped, its row selected.
    EXPECT_FALSE(run.window->isPlaying());
    EXPECT_EQ(run.buttonText(), u"Play"_s);
    EXPECT_EQ(run.selectedRow(), 1);
    EXPECT_FALSE(run.timer->pending);
}

TEST(JLPTPlayerTest, PlayWithoutARecordingSaysWhereRecordingsComeFrom)
{
    PlayerRun run(3, 10, 4);
    run.list.silent = { 4 };
    run.window->resize(520, 420);
    // A child widget reports itself visible only while its window is shown, so without this the
    // later check for a visible note could not succeed.
    run.window->show();
    auto* note = run.window->findChild<QLabel*>(u"playerNote"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    run.window->playAction();
    EXPECT_FALSE(run.window->isPlaying());
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(u"jlptaudio"_s)) << note->text().toStdString();
    EXPECT_GE(run.table().geometry().top(), note->geometry().bottom()) << "the note covers no row";
    grabWhenAsked(*run.window, u"jlpt-player-no-recording"_s);

    // Once the entry has a recording again, the next play must both start and take the note away.
    run.list.silent.clear();
    run.window->playAction();
    EXPECT_TRUE(run.window->isPlaying());
    EXPECT_FALSE(note->isVisible());
}

// The player has no menu bar: it closes with the keys every window closes with.
TEST(JLPTPlayerTest, CtrlWAndEscapeCloseThePlayer)
{
    for (const QKeySequence& key : { QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape) }) {
        SCOPED_TRACE(key.toString().toStdString());
        PlayerRun run(3, 10, 4);
        run.window->show();
        // Shortcuts reach only the active window, and windowHandle() needs the native window that
        // show() creates, so both steps come before the key is sent.
        run.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(run.window.get()));
        QTest::keySequence(run.window->windowHandle(), key);
        EXPECT_FALSE(run.window->isVisible());
    }
}

TEST(JLPTPlayerTest, BlockLengthComesFromTheSettingWithThirtyBelowOne)
{
    const struct {
        std::optional<int> stored;
        int expected;
    } cases[] = { { std::nullopt, 30 }, { 0, 30 }, { -4, 30 }, { 1, 1 }, { 7, 7 } };
    for (const auto& c : cases) {
        // Each run stores the setting before it builds its window and removes it when it goes out
        // of scope, so no case sees the value of the one before.
        PlayerRun run(c.stored, 5, 0);
        EXPECT_EQ(run.window->playback().blockLength(), c.expected)
            << "stored " << c.stored.value_or(-999);
    }
    PlayerRun run(std::nullopt, 5, 0);
    // Setting the size in the window has two effects: the current playback uses it and the stored
    // setting keeps it for later windows.
    run.window->setListSize(12);
    EXPECT_EQ(run.window->playback().blockLength(), 12);
    EXPECT_EQ(defaultsIntegerForKey(u"JLPTListSize"_s), 12);
}

TEST(JLPTPlayerTest, IntervalOfZeroWaitsOneSecondAndBlockOfOneWalksBackwards)
{
    PlayerRun run(1, 10, 5);
    run.window->setInterval(0);
    run.window->playAction();
    // Three rounds end three recordings and run three waits; the fourth recording has started but
    // not ended, hence four names but three delays. With a block of one, each recording finishes
    // its block, so the start moves back each time: 5, 4, 3, 2.
    run.run(3);
    EXPECT_EQ(run.played(), recordings({ 5, 4, 3, 2 }));
    EXPECT_EQ(run.timer->delays, std::vector<std::chrono::milliseconds>(3, 1000ms));
    EXPECT_EQ(run.window->playback().interval(), 1.0F);
}

TEST(JLPTPlayerTest, StartWaitsInHalfSecondsForTheRecordingOfAnEarlierPass)
{
    PlayerRun run(3, 10, 2);
    // The flag is set directly rather than through play(), so the earlier recording does not
    // appear in played().
    run.sound->playing = true; // still playing from before
    run.window->playAction();
    EXPECT_TRUE(run.played().empty());
    EXPECT_TRUE(run.timer->fire()); // still playing: another half second
    EXPECT_TRUE(run.played().empty());
    // Its end is not one of this pass's: it neither counts nor moves.
    run.sound->end();
    EXPECT_TRUE(run.timer->fire());
    EXPECT_EQ(run.played(), recordings({ 2 }));
    // One delay comes from playAction and one from the first fire(); the second fire() finds the
    // player quiet and starts entry 2 without another wait.
    EXPECT_EQ(run.timer->delays, std::vector<std::chrono::milliseconds>(2, 500ms));
    EXPECT_EQ(run.window->playback().playCount(), 0);
    run.run(2);
    EXPECT_EQ(run.played(), recordings({ 2, 3, 4 }));
}

TEST(JLPTPlayerTest, StoppingLetsTheRecordingEndAndStartsNothingMore)
{
    PlayerRun run(3, 10, 0);
    run.window->playAction();
    run.sound->end(); // the wait after entry 0 begins
    run.window->playAction();
    EXPECT_EQ(run.buttonText(), u"Play"_s);
    // Stopping during a wait cancels the step, so nothing is left for the timer to run.
    EXPECT_FALSE(run.timer->fire());

    run.window->playAction();
    // The list had not moved on when the wait was cancelled, so playing again repeats entry 0.
    EXPECT_EQ(run.played(), recordings({ 0, 0 }));
    run.window->playAction(); // while entry 0 plays
    // Stopping during a recording does not call the player's stop(); the recording runs out, and
    // its end must not begin another wait.
    EXPECT_EQ(run.sound->stops, 0);
    run.sound->end();
    EXPECT_FALSE(run.timer->fire());
    EXPECT_EQ(run.played().size(), 2U);

    // Closing the window stops the playback as well.
    run.window->show();
    run.window->playAction();
    run.window->close();
    EXPECT_FALSE(run.window->isPlaying());
    EXPECT_EQ(run.buttonText(), u"Play"_s);
    run.sound->end();
    EXPECT_FALSE(run.timer->fire());
}

TEST(JLPTPlayerTest, TableCellsSplitTheRestIntoReadingAndMeaning)
{
    // A list that answers with the same bytes and encoding whatever line is asked for, so each
    // case controls exactly what the cell function has to decode.
    struct OneLine : FakePlayerList {
        OneLine(QByteArray word, QByteArray rest, int encoding)
            : FakePlayerList(1)
            , word(std::move(word))
            , rest(std::move(rest))
            , encoding(encoding)
        {
        }
        int getWord(int64_t, QByteArray& w, QByteArray& r) override
        {
            w = word;
            r = rest;
            return encoding;
        }
        QByteArray word, rest;
        int encoding;
    };
    const int utf8 = 0x08000100;
    const int shiftJis = 0x628;
    // Without a TAB the whole rest is the meaning and the reading is a single space. Fields after
    // the second are dropped, so "a\tb\tc" gives a and b. When getWord returns -1 its bytes are
    // ignored, even though they were filled in.
    struct {
        OneLine line;
        QString word, reading, meaning;
    } cases[] = {
        { { "食べる", "たべる\tto eat", utf8 }, u"食べる"_s, u"たべる"_s, u"to eat"_s },
        { { "食べる", "to eat", utf8 }, u"食べる"_s, u" "_s, u"to eat"_s },
        { { "\x90\x48", "\x82\xBD\x82\xD7\tto eat", shiftJis }, u"食"_s, u"たべ"_s, u"to eat"_s },
        { { "x", "", utf8 }, u"x"_s, u" "_s, u""_s },
        { { "x", "a\tb\tc", utf8 }, u"x"_s, u"a"_s, u"b"_s },
        { { "x", "a\tb", -1 }, u""_s, u" "_s, u" "_s },
    };
    for (auto& c : cases) {
        OneLine& line = c.line;
        EXPECT_EQ(jlptPlayerCell(line, 0, 1), c.word) << c.line.rest.constData();
        EXPECT_EQ(jlptPlayerCell(line, 0, 2), c.reading) << c.line.rest.constData();
        EXPECT_EQ(jlptPlayerCell(line, 0, 3), c.meaning) << c.line.rest.constData();
        // A column past the meaning gives a null string, not merely an empty one.
        EXPECT_TRUE(jlptPlayerCell(line, 0, 4).isNull());
    }
}

TEST(JLPTPlayerTest, LevelPopUpLoadsTheListThroughTheHook)
{
    PlayerRun run(3, 10, 0);
    // The pop-up index counts from 0 and the list numbers from 1, so index 3 selects list 4.
    run.window->levelAction(3);
    EXPECT_EQ(run.list.selected, std::vector<int> { 4 });

    std::vector<int> loaded;
    // The loader swaps in a shorter list with another position, so the checks below fail if the
    // window keeps the old row count or selection.
    run.window->setLevelLoader([&](int number) {
        loaded.push_back(number);
        run.list.lines = 4;
        run.list.position = 2;
    });
    // The signal is emitted by hand because QComboBox sends activated only for a user's choice,
    // not for an index set in code.
    run.window->findChild<QComboBox*>(u"levelPopup"_s)->activated(1);
    EXPECT_EQ(loaded, std::vector<int> { 2 });
    EXPECT_EQ(run.table().model()->rowCount(), 4);
    EXPECT_EQ(run.selectedRow(), 2);
}

TEST(JLPTPlayerTest, TableForRectFitsWholeRows)
{
    // Rows times section size fills the height exactly: 5 * 40 = 200 and 10 * 38 = 380, so no row
    // is cut off at the bottom.
    const struct {
        int height, rows, sectionSize;
    } cases[] = { { 200, 5, 40 }, { 380, 10, 38 }, { 20, 1, 20 } };
    for (const auto& c : cases) {
        PlayerRun run(3, 50, 7);
        QTableView* table = run.window->tableForRect(QRect(0, 30, 300, c.height));
        EXPECT_EQ(table->geometry(), QRect(0, 30, 300, c.height));
        EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), c.sectionSize) << c.height;
        EXPECT_EQ(run.selectedRow(), 7);
    }
}

TEST(JLPTPlayerTest, ScreenshotOfListFourPlaying)
{
    PlayerRun run(4, 12, 3);
    run.list.entries = {
        { "会う", "あう\tto meet" },
        { "青い", "あおい\tblue" },
        { "赤い", "あかい\tred" },
        { "明るい", "あかるい\tbright" },
        { "秋", "あき\tautumn" },
        { "開く", "あく\tto open" },
        { "開ける", "あける\tto open (a door)" },
        { "上げる", "あげる\tto give" },
        { "朝", "あさ\tmorning" },
        { "朝御飯", "あさごはん\tbreakfast" },
        { "明後日", "あさって\tday after tomorrow" },
        { "足", "あし\tfoot, leg" },
    };
    run.window->resize(560, 400);
    run.window->show();
    // The fake list reports number 4 as long as no list has been selected, which is where this
    // text comes from.
    EXPECT_EQ(run.window->findChild<QComboBox*>(u"levelPopup"_s)->currentText(), u"JLPT 4"_s);
    run.window->playAction();
    run.run(2);
    EXPECT_TRUE(run.window->isPlaying());
    // Starting at entry 3, two rounds lead to entry 5, still inside the first block of four (3 to
    // 6).
    EXPECT_EQ(run.selectedRow(), 5);
    grabWhenAsked(*run.window, u"jlpt-player-playing"_s);
}


// The program's timer runs a step once after its delay; a new start replaces the waiting step
// and a cancel drops it.
TEST(JLPTPlayerTest, QtStepTimerRunsTheLatestStepOnce)
{
    QtStepTimer timer;
    std::vector<int> ran;
    timer.start(5ms, [&] { ran.push_back(1); });
    timer.start(5ms, [&] { ran.push_back(2); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.empty(); }, 5000));
    // Waiting well past both delays shows that the replaced step does not run late and the latest
    // one does not repeat.
    QTest::qWait(30);
    EXPECT_EQ(ran, std::vector<int> { 2 });

    timer.start(5ms, [&] { ran.push_back(3); });
    timer.cancel();
    QTest::qWait(30);
    EXPECT_EQ(ran, std::vector<int> { 2 });
}

TEST(JLPTPlayerTest, SharedInstanceIsOneWindow)
{
    JLPTPlayer& player = JLPTPlayer::sharedInstance();
    // Both calls must give the same object, so all callers share one window and one playback
    // state.
    EXPECT_EQ(&player, &JLPTPlayer::sharedInstance());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.windowTitle(), u"JLPT Player"_s);
}

} // namespace
