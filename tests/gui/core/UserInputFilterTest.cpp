/*
 * Feeds key presses and releases to a line edit and checks what the installed filter makes of
 * them: which key codes are held, and whether Escape or Ctrl+period cancels the running foreground
 * job. Each test makes an InstalledFilter first, since free functions such as isKeyDown and
 * firstPressedKeyCode answer from the input that is installed at the time of the call.
 */
#include "gui/core/UserInputFilter.h"

#include <gtest/gtest.h>

#include <thread>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/core/GuiTestSupport.h"

namespace {

// A filter installed for one test; the installed input is put back.
class InstalledFilter {
public:
    // Puts the input that was installed before back at the end.
    const UserInput::Installed restored { UserInput::current() };

    // The order of the members matters: restored is declared before filter, so it takes the
    // earlier input before install() replaces it, and it is destroyed after filter.
    InstalledFilter()
        : filter(UserInputFilter::install())
    {
    }

    // sendEvent delivers the event before it returns, so a check can follow at once without an
    // event loop. The modifiers are what the event claims; they are not worked out from earlier
    // presses.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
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

TEST(UserInputFilter, EscapeCancelsTheForegroundJobOnly)
{
    InstalledFilter input;
    // This token belongs to no foreground job, so the Escape meant for the search must not reach
    // it.
    const CancelToken indexBuild;
    {
        // The job is the foreground one only within this block; the checks after it run with no
        // job.
        const ForegroundJob search;
        EXPECT_FALSE(isUserAbort());
        input.press(Qt::Key_Escape);
        EXPECT_TRUE(isKeyDown(kKeyCodeEscape));
        input.release(Qt::Key_Escape);
        EXPECT_FALSE(isKeyDown(kKeyCodeEscape));
        // The cancel stays with the search until it ends.
        EXPECT_TRUE(isUserAbort());
        EXPECT_TRUE(search.isCancelled());
    }
    EXPECT_FALSE(indexBuild.isCancelled());

    // An Escape with nothing running leaves nothing behind for the next job.
    input.press(Qt::Key_Escape);
    input.release(Qt::Key_Escape);
    const ForegroundJob next;
    EXPECT_FALSE(isUserAbort());
}

TEST(UserInputFilter, CtrlPeriodCancelsButAPeriodAloneDoesNot)
{
    // The period is tried alone first, while the job runs, so that the later cancel can only come
    // from the combination with Ctrl.
    InstalledFilter input;
    const ForegroundJob search;
    input.press(Qt::Key_Period);
    input.release(Qt::Key_Period);
    EXPECT_FALSE(search.isCancelled());

    input.press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(isKeyDown(kKeyCodeCommand));
    input.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(isKeyDown(kKeyCodePeriod));
    EXPECT_TRUE(search.isCancelled());
    input.release(Qt::Key_Period, Qt::ControlModifier);
    input.release(Qt::Key_Control, Qt::ControlModifier);
    // The release of Control still carried ControlModifier, so the released key has to win over
    // the modifiers of its own event.
    EXPECT_FALSE(isKeyDown(kKeyCodeCommand));
    EXPECT_FALSE(isKeyDown(kKeyCodePeriod));
}

TEST(UserInputFilter, ModifiersAnswerForCommandOptionAndShift)
{
    InstalledFilter input;
    // Alt comes without AltModifier here: the key alone is enough to hold Option.
    input.press(Qt::Key_Alt);
    EXPECT_TRUE(input.filter->isKeyDown(kKeyCodeOption));
    EXPECT_FALSE(input.filter->isKeyDown(kKeyCodeCommand));
    // No Shift key is pressed at all; the modifiers of this event are what makes Shift count as
    // held.
    input.press(Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(input.filter->isKeyDown(kKeyCodeShift));
    EXPECT_TRUE(input.filter->isKeyDown(0)); // a

    // Keys let go while another application has the keyboard are forgotten.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(input.filter->isKeyDown(kKeyCodeOption));
    EXPECT_FALSE(input.filter->isKeyDown(0));
}

TEST(UserInputFilter, KeysAreHeldUnderTheirKeyCodesUntilReleased)
{
    InstalledFilter input;
    // A code stands for a key and not for its character: Key_0 gives 29, but 82 with
    // KeypadModifier, while Key_1 and Key_Exclam both give 18.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        { Qt::Key_A, Qt::NoModifier, 0 },
        { Qt::Key_S, Qt::NoModifier, 1 },
        { Qt::Key_M, Qt::NoModifier, 46 },
        { Qt::Key_1, Qt::NoModifier, 18 },
        { Qt::Key_Exclam, Qt::ShiftModifier, 18 }, // shift-1 is the same key
        { Qt::Key_0, Qt::NoModifier, 29 },
        { Qt::Key_0, Qt::KeypadModifier, 82 },
        { Qt::Key_9, Qt::KeypadModifier, 92 },
        { Qt::Key_Period, Qt::NoModifier, kKeyCodePeriod },
        { Qt::Key_Backspace, Qt::NoModifier, kKeyCodeDelete },
        { Qt::Key_Escape, Qt::NoModifier, kKeyCodeEscape },
        { Qt::Key_Home, Qt::NoModifier, kKeyCodeHome },
        { Qt::Key_End, Qt::NoModifier, kKeyCodeEnd },
        { Qt::Key_Up, Qt::NoModifier, 126 },
        { Qt::Key_F1, Qt::NoModifier, 122 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyCodeOfQtKey(c.qtKey, c.modifiers), c.code) << c.qtKey;
        input.press(c.qtKey, c.modifiers);
        EXPECT_TRUE(isKeyDown(c.code)) << c.qtKey;
        input.release(c.qtKey, c.modifiers);
        EXPECT_FALSE(isKeyDown(c.code)) << c.qtKey;
    }

    // Caps Lock and keys without a code are never held.
    EXPECT_EQ(keyCodeOfQtKey(Qt::Key_CapsLock), -1);
    input.press(Qt::Key_CapsLock);
    input.press(Qt::Key_Hiragana);
    // The whole map is compared, which also shows that the releases in the loop left no key
    // behind.
    EXPECT_EQ(input.filter->keyMap(), KeyMap {});
}

TEST(UserInputFilter, FirstPressedKeyCodeReadsTheFiltersKeys)
{
    InstalledFilter input;
    EXPECT_EQ(firstPressedKeyCode(), 0);
    input.press(Qt::Key_A);
    // A has key code 0, which is also the answer for no key, so it is reported as 255.
    EXPECT_EQ(firstPressedKeyCode(), 255);
    input.release(Qt::Key_A);
    input.press(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(firstPressedKeyCode(), kKeyCodeShift);
    input.press(Qt::Key_Alt, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(firstPressedKeyCode(), 0); // two keys of one group
    input.press(Qt::Key_End, Qt::ShiftModifier | Qt::AltModifier);
    // Shift and Option are still held, but their group does not hide a single key of another
    // group.
    EXPECT_EQ(firstPressedKeyCode(), kKeyCodeEnd);
}

TEST(UserInputFilter, WorkersReadTheKeysWhileTheMainThreadRecordsThem)
{
    InstalledFilter input;
    // Escape is pressed before the job exists and stays down, so checkUserCancel on the worker has
    // to find the held key itself.
    input.press(Qt::Key_Escape);
    bool seen = false;
    std::thread worker([&] {
        const ForegroundJob search;
        seen = checkUserCancel();
    });
    // The join comes before seen is read, so the plain bool needs no lock.
    worker.join();
    EXPECT_TRUE(seen);
}
