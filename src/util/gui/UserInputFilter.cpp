/*
 * Turns the application's key events into state that other threads can query. eventFilter writes
 * the modifiers to an atomic and the held keys to a set under mMutex, and isKeyDown reads them
 * back by key code. Presses that ask for a cancel are also passed to searchControl, while the
 * events themselves go on to their receivers.
 */
#include "util/gui/UserInputFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "util/gui/MainThread.h"

namespace {

bool requestsCancel(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && (event->modifiers() & Qt::ControlModifier));
}

// The modifiers after the event: a modifier key's own press or release is not always listed
// in the event's modifiers.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent* event, bool pressed)
{
    Qt::KeyboardModifiers modifiers = event->modifiers();
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (event->key()) {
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
    // Worked out the same way whether or not the event already counts the key: with Ctrl held,
    // pressing Shift gives Ctrl and Shift, and releasing it gives Ctrl alone.
    return pressed ? modifiers | own : modifiers & ~own;
}

} // namespace

UserInputFilter::UserInputFilter() = default;

UserInputFilter::~UserInputFilter() = default;

std::shared_ptr<UserInputFilter> UserInputFilter::install()
{
    auto filter = std::make_shared<UserInputFilter>();
    // The application does not own its event filters, so the shared pointers handed out below keep
    // this one alive.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(filter.get());
    UserInput::install(filter);
    EventPump::install(std::make_shared<const MainThreadEventPump>());
    return filter;
}

bool UserInputFilter::isKeyDown(int keyCode) const
{
    const auto modifiers = Qt::KeyboardModifiers(mModifiers.load());
    switch (keyCode) {
    case kKeyCodeCommand:
        return modifiers & Qt::ControlModifier;
    case kKeyCodeOption:
        return modifiers & Qt::AltModifier;
    case kKeyCodeShift:
        return modifiers & Qt::ShiftModifier;
    case kKeyCodeEscape:
    case kKeyCodePeriod: {
        // The set is changed on the main thread while workers ask, so it needs the lock; the
        // modifiers above are one atomic value and do not.
        std::lock_guard lock(mMutex);
        return mHeldKeys.count(keyCode == kKeyCodeEscape ? Qt::Key_Escape : Qt::Key_Period) != 0;
    }
    default:
        return false;
    }
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Qt sends ShortcutOverride ahead of a key press, and a press taken by a shortcut never
    // arrives as KeyPress. One press can therefore pass here more than once; the set still holds
    // its key once.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        mModifiers = static_cast<int>(modifiersAfter(key, true));
        {
            std::lock_guard lock(mMutex);
            mHeldKeys.insert(key->key());
        }
        if (requestsCancel(key))
            searchControl(kSearchRequestCancel);
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        mModifiers = static_cast<int>(modifiersAfter(key, false));
        // Auto-repeat sends release and press pairs while the key stays down, so only a real
        // release removes it.
        if (!key->isAutoRepeat()) {
            std::lock_guard lock(mMutex);
            mHeldKeys.erase(key->key());
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases while another application has the keyboard never reach us.
        forgetKeys();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void UserInputFilter::forgetKeys()
{
    mModifiers = 0;
    std::lock_guard lock(mMutex);
    mHeldKeys.clear();
}

void MainThreadEventPump::pumpEvents() const
{
    // Handlers run before processEvents returns, so a polling job can find application state
    // changed afterwards.
    if (isMainThread())
        QCoreApplication::processEvents();
}
