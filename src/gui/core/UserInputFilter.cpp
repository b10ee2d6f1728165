/*
 * Follows the keyboard through one event filter on the application and keeps the held keys in
 * mKeys. Each key event passes through eventFilter to record, which translates the Qt key into an
 * engine code and updates the map; keyMap hands out a copy. mMutex guards the map because readers
 * may be on other threads. The filter only observes: events go on to their widgets, even those
 * that cancel the foreground job.
 */
#include "gui/core/UserInputFilter.h"

#include <algorithm>
#include <iterator>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>


namespace {

// One table entry. Several Qt keys may share a key code, so the table can be searched by qtKey but
// not uniquely by keyCode.
struct KeyCodeOfQtKey {
    int qtKey;
    int keyCode;
};

// Keys of a US keyboard, each under its unshifted and its shifted character.
constexpr KeyCodeOfQtKey kKeyCodes[] = {
    { Qt::Key_A, 0 },
    { Qt::Key_S, 1 },
    { Qt::Key_D, 2 },
    { Qt::Key_F, 3 },
    { Qt::Key_H, 4 },
    { Qt::Key_G, 5 },
    { Qt::Key_Z, 6 },
    { Qt::Key_X, 7 },
    { Qt::Key_C, 8 },
    { Qt::Key_V, 9 },
    { Qt::Key_B, 11 },
    { Qt::Key_Q, 12 },
    { Qt::Key_W, 13 },
    { Qt::Key_E, 14 },
    { Qt::Key_R, 15 },
    { Qt::Key_Y, 16 },
    { Qt::Key_T, 17 },
    { Qt::Key_1, 18 },
    { Qt::Key_Exclam, 18 },
    { Qt::Key_2, 19 },
    { Qt::Key_At, 19 },
    { Qt::Key_3, 20 },
    { Qt::Key_NumberSign, 20 },
    { Qt::Key_4, 21 },
    { Qt::Key_Dollar, 21 },
    { Qt::Key_6, 22 },
    { Qt::Key_AsciiCircum, 22 },
    { Qt::Key_5, 23 },
    { Qt::Key_Percent, 23 },
    { Qt::Key_Equal, 24 },
    { Qt::Key_Plus, 24 },
    { Qt::Key_9, 25 },
    { Qt::Key_ParenLeft, 25 },
    { Qt::Key_7, 26 },
    { Qt::Key_Ampersand, 26 },
    { Qt::Key_Minus, 27 },
    { Qt::Key_Underscore, 27 },
    { Qt::Key_8, 28 },
    { Qt::Key_Asterisk, 28 },
    { Qt::Key_0, 29 },
    { Qt::Key_ParenRight, 29 },
    { Qt::Key_BracketRight, 30 },
    { Qt::Key_BraceRight, 30 },
    { Qt::Key_O, 31 },
    { Qt::Key_U, 32 },
    { Qt::Key_BracketLeft, 33 },
    { Qt::Key_BraceLeft, 33 },
    { Qt::Key_I, 34 },
    { Qt::Key_P, 35 },
    { Qt::Key_Return, 36 },
    { Qt::Key_L, 37 },
    { Qt::Key_J, 38 },
    { Qt::Key_Apostrophe, 39 },
    { Qt::Key_QuoteDbl, 39 },
    { Qt::Key_K, 40 },
    { Qt::Key_Semicolon, 41 },
    { Qt::Key_Colon, 41 },
    { Qt::Key_Backslash, 42 },
    { Qt::Key_Bar, 42 },
    { Qt::Key_Comma, 43 },
    { Qt::Key_Less, 43 },
    { Qt::Key_Slash, 44 },
    { Qt::Key_Question, 44 },
    { Qt::Key_N, 45 },
    { Qt::Key_M, 46 },
    { Qt::Key_Period, 47 },
    { Qt::Key_Greater, 47 },
    { Qt::Key_Tab, 48 },
    { Qt::Key_Backtab, 48 },
    { Qt::Key_Space, 49 },
    { Qt::Key_QuoteLeft, 50 },
    { Qt::Key_AsciiTilde, 50 },
    { Qt::Key_Backspace, kKeyCodeDelete },
    { Qt::Key_Escape, kKeyCodeEscape },
    { Qt::Key_Control, kKeyCodeCommand },
    { Qt::Key_Shift, kKeyCodeShift },
    { Qt::Key_Alt, kKeyCodeOption },
    { Qt::Key_Enter, 76 },
    { Qt::Key_F5, 96 },
    { Qt::Key_F6, 97 },
    { Qt::Key_F7, 98 },
    { Qt::Key_F3, 99 },
    { Qt::Key_F8, 100 },
    { Qt::Key_F9, 101 },
    { Qt::Key_F11, 103 },
    { Qt::Key_F13, 105 },
    { Qt::Key_F14, 107 },
    { Qt::Key_F10, 109 },
    { Qt::Key_F12, 111 },
    { Qt::Key_F15, 113 },
    { Qt::Key_Help, 114 },
    { Qt::Key_Home, kKeyCodeHome },
    { Qt::Key_PageUp, 116 },
    { Qt::Key_Delete, 117 },
    { Qt::Key_F4, 118 },
    { Qt::Key_End, kKeyCodeEnd },
    { Qt::Key_F2, 120 },
    { Qt::Key_PageDown, 121 },
    { Qt::Key_F1, 122 },
    { Qt::Key_Left, 123 },
    { Qt::Key_Right, 124 },
    { Qt::Key_Down, 125 },
    { Qt::Key_Up, 126 },
};

// The keypad's own codes of its digits 0 to 9.
constexpr int kKeypadDigitCodes[] = { 82, 83, 84, 85, 86, 87, 88, 89, 91, 92 };

// Escape counts with whatever modifiers are held; the period needs Ctrl, and further modifiers
// such as Alt do not prevent the match.
bool requestsCancel(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier));
}

// The modifiers after the event: a modifier key's own press or release is not always listed
// in the event's modifiers.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event, bool pressed)
{
    // Starts from what the event lists and corrects only the modifier whose own key is the subject
    // of the event; for other keys the list is returned unchanged.
    Qt::KeyboardModifiers modifiers = event.modifiers();
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Control:
        own = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        own = Qt::AltModifier;
        break;
    case Qt::Key_Shift:
        own = Qt::ShiftModifier;
        break;
    default:
        return modifiers;
    }
    // Pressing Shift gives Shift even if the event lists nothing; releasing Ctrl with Ctrl and
    // Shift listed leaves Shift alone.
    return pressed ? modifiers | own : modifiers & ~own;
}

} // namespace

bool isCancelKeyInWindow(const QObject* watched, const QEvent* event, const QWidget* window)
{
    // ShortcutOverride carries a QKeyEvent too, so the cast below holds for both types; the &&
    // chain makes the cast only after this test has passed.
    const bool keyPress
        = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // An application-wide filter also sees key events addressed to objects that are not widgets,
    // such as a QWindow; those give null here and the answer is false.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return keyPress && requestsCancel(static_cast<const QKeyEvent*>(event)) && widget
        && widget->window() == window;
}

int keyCodeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad digits have the same Qt keys as the top row, and only the modifier tells them
    // apart: 7 gives 89 from the keypad and 26 from the top row. Other keypad keys go on to the
    // general table.
    if ((modifiers & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return kKeypadDigitCodes[qtKey - Qt::Key_0];
    // Both characters of a key lead to one code, so releases match presses when Shift changes in
    // between: Shift+1 is pressed as Key_Exclam, and after Shift is let go it is released as
    // Key_1, both 18.
    const auto* found = std::find_if(std::begin(kKeyCodes), std::end(kKeyCodes),
        [qtKey](const KeyCodeOfQtKey& entry) { return entry.qtKey == qtKey; });
    return found == std::end(kKeyCodes) ? -1 : found->keyCode;
}

UserInputFilter::UserInputFilter() = default;

UserInputFilter::~UserInputFilter() = default;

// Call it on the application's thread, since Qt refuses an event filter that lives in another one.
// With no application object yet, the filter is registered as the UserInput but receives no
// events, so its map stays empty.
std::shared_ptr<UserInputFilter> UserInputFilter::install()
{
    auto filter = std::make_shared<UserInputFilter>();
    // The application gets a plain pointer that does not keep the filter alive; Qt drops the
    // filter when the object is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(filter.get());
    UserInput::install(filter);
    return filter;
}

KeyMap UserInputFilter::keyMap() const
{
    // The copy is made under the lock, so a caller on another thread gets the state between two
    // events, not a half-made update.
    std::lock_guard lock(mMutex);
    return mKeys;
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Qt offers a key as ShortcutOverride first, and no KeyPress follows if a shortcut takes it,
    // so both are recorded. One keystroke can therefore pass here several times; recording sets a
    // state instead of counting, so repeats change nothing.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        record(*key, true);
        // record has released mMutex by now, so code reached from the cancellation may call keyMap
        // without deadlock. The call can come more than once for one keystroke.
        if (requestsCancel(key))
            cancelForegroundJob();
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // An auto-repeated release is followed by another press of the key still held.
        if (!key->isAutoRepeat())
            record(*key, false);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases while another application has the keyboard never reach us.
        forgetKeys();
        break;
    default:
        break;
    }
    // The base class returns false, which lets the event continue to its receiver.
    return QObject::eventFilter(watched, event);
}

void UserInputFilter::record(const QKeyEvent& event, bool pressed)
{
    // The corrected modifiers are used for the three modifier codes, while the key lookup takes
    // the event's own, which carry the keypad flag.
    const Qt::KeyboardModifiers modifiers = modifiersAfter(event, pressed);
    std::lock_guard lock(mMutex);
    setKeyInMap(mKeys, keyCodeOfQtKey(event.key(), event.modifiers()), pressed);
    // These three follow the key's own entry and overwrite it if it is a modifier. They also
    // repair the map after a missed release: the next key event without Ctrl clears Command.
    setKeyInMap(mKeys, kKeyCodeCommand, modifiers & Qt::ControlModifier);
    setKeyInMap(mKeys, kKeyCodeShift, modifiers & Qt::ShiftModifier);
    setKeyInMap(mKeys, kKeyCodeOption, modifiers & Qt::AltModifier);
}

// Empties the whole map, modifiers included. A key still held afterwards counts again only once
// another press event for it arrives.
void UserInputFilter::forgetKeys()
{
    std::lock_guard lock(mMutex);
    mKeys = {};
}
