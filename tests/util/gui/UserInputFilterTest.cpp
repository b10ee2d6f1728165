/*
 * Feeds synthetic key events to a line edit and checks what the installed input filter makes of
 * them: which keys count as held and whether a search is asked to cancel. Each test builds an
 * InstalledFilter, sends presses and releases through it, then asks the free functions or the
 * filter itself. The search state and the installed input are shared by the whole process, so the
 * fixture resets both when it goes.
 */
#include "util/gui/UserInputFilter.h"

#include <gtest/gtest.h>

#include <thread>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "util/gui/GuiTestSupport.h"

namespace {

// A filter installed for one test; the search state and the installed input are put back.
class InstalledFilter {
public:
    // Puts the input that was installed before back at the end.
    const UserInput::Installed restored { UserInput::current() };

    // restored is declared above filter, so it captures the current input before install() runs
    // and is destroyed last. Declared below filter, it would capture the new one.
    InstalledFilter()
        : filter(UserInputFilter::install())
    {
        searchControl(kSearchEnd);
    }
    ~InstalledFilter() { searchControl(kSearchEnd); }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent() delivers synchronously, so the key state can be checked as soon as press()
        // returns.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&field, &event);
    }
    void release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(&field, &event);
    }

    std::shared_ptr<UserInputFilter> filter;
    QLineEdit field;
};

} // namespace

TEST(UserInputFilter, EscapeSetsTheCancelFlagThatLoopsPoll)
{
    InstalledFilter input;
    searchControl(kSearchStart);
    EXPECT_FALSE(isUserAbort());
    input.press(Qt::Key_Escape);
    EXPECT_TRUE(isKeyDown(kKeyCodeEscape));
    input.release(Qt::Key_Escape);
    EXPECT_FALSE(isKeyDown(kKeyCodeEscape));
    // The request stays until the next job clears it.
    EXPECT_TRUE(isUserAbort());
    EXPECT_TRUE(isSearchCancelRequested());
    searchControl(kSearchStart);
    EXPECT_FALSE(isUserAbort());
}

TEST(UserInputFilter, CtrlPeriodCancelsButAPeriodAloneDoesNot)
{
    InstalledFilter input;
    input.press(Qt::Key_Period);
    input.release(Qt::Key_Period);
    EXPECT_FALSE(isSearchCancelRequested());

    input.press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(isKeyDown(kKeyCodeCommand));
    input.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(isKeyDown(kKeyCodePeriod));
    EXPECT_TRUE(isSearchCancelRequested());
    input.release(Qt::Key_Period, Qt::ControlModifier);
    input.release(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(isKeyDown(kKeyCodeCommand));
    EXPECT_FALSE(isKeyDown(kKeyCodePeriod));
}

TEST(UserInputFilter, ModifiersAnswerForCommandOptionAndShift)
{
    InstalledFilter input;
    // The event carries no modifier flag, so Option has to be taken from the key itself.
    input.press(Qt::Key_Alt);
    EXPECT_TRUE(input.filter->isKeyDown(kKeyCodeOption));
    EXPECT_FALSE(input.filter->isKeyDown(kKeyCodeCommand));
    // No Shift press was sent: Shift counts as held from the modifiers of another key's event.
    input.press(Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(input.filter->isKeyDown(kKeyCodeShift));
    EXPECT_FALSE(input.filter->isKeyDown(0)); // other codes are never held

    // Keys let go while another application has the keyboard are forgotten.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(input.filter->isKeyDown(kKeyCodeOption));
}

TEST(UserInputFilter, WorkersReadTheKeysWhileTheMainThreadRecordsThem)
{
    InstalledFilter input;
    input.press(Qt::Key_Escape);
    bool seen = false;
    // join() orders the worker's write before the read of seen, so a plain bool is enough.
    std::thread worker([&] { seen = checkUserCancel(); });
    worker.join();
    EXPECT_TRUE(seen);
}
