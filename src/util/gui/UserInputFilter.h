#pragma once

// The keyboard half of the engine's user input: an application-wide event filter that keeps
// the keys held (pressed and not yet released) and the modifiers, answers the engine's key
// questions from them, and requests a cancel of the running job on Escape or Ctrl+. (the
// platform's Command is Ctrl here, its Option is Alt). Events arrive on the main thread; the
// answers may be asked from any thread.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include <QObject>

#include "util/process/UserInput.h"

class UserInputFilter : public QObject, public UserInput {
    Q_OBJECT

public:
    UserInputFilter();
    ~UserInputFilter() override;

    // Installs a filter on the application and as the process-wide UserInput, and a
    // MainThreadEventPump as the EventPump of pollEvents; returns the filter.
    static std::shared_ptr<UserInputFilter> install();

    // 53 Escape and 47 period while held; 55 Command while Ctrl is down, 58 Option while Alt
    // is, 56 Shift; false for other codes.
    bool isKeyDown(int keyCode) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetKeys();

    mutable std::mutex mMutex;
    std::set<int> mHeldKeys; // Qt key codes
    std::atomic<int> mModifiers { 0 }; // Qt::KeyboardModifiers
};

// Lets pollEvents handle the application's pending events on the main thread, so that a long
// job there leaves its progress panel drawn and its Cancel button clickable. On other threads
// it handles nothing: their jobs report through the main thread instead.
class MainThreadEventPump : public EventPump {
public:
    void pumpEvents() const override;
};
