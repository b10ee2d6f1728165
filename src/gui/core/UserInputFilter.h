#pragma once

// The keyboard half of the engine's user input: an application-wide event filter that keeps
// the keys held (pressed and not yet released) in the engine's key map, answers the engine's
// key questions from it, and cancels the foreground job (the search the user waits for) on
// Escape or Ctrl+. (the platform's Command is Ctrl here, its Option is Alt). It sees only keys pressed while one of
// our windows has the focus. Events arrive on the main thread; the answers may be asked from
// any thread.

#include <memory>
#include <mutex>

#include <QObject>

#include "util/process/UserInput.h"

class QEvent;
class QKeyEvent;
class QWidget;

// The engine's key code of a Qt key: letters, digits and the punctuation of a US keyboard
// (shifted or not), the keypad's digits (with Qt::KeypadModifier), editing and arrow keys,
// F1 to F15, Ctrl as 55 (Command), Shift 56, Alt 58 (Option); -1 for keys without one, Caps
// Lock among them.
int keyCodeOfQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Whether the event is Escape or Ctrl+. pressed (or offered as a shortcut) in a widget of
// that window: what cancels the window's own job, seen by an application-wide event filter.
bool isCancelKeyInWindow(const QObject* watched, const QEvent* event, const QWidget* window);

class UserInputFilter : public QObject, public UserInput {
    Q_OBJECT

public:
    UserInputFilter();
    ~UserInputFilter() override;

    // Installs a filter on the application and as the process-wide UserInput; returns the
    // filter.
    static std::shared_ptr<UserInputFilter> install();

    // The keys held: the codes of keyCodeOfQtKey; Command, Shift and Option follow the
    // modifiers of the latest key event.
    KeyMap keyMap() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record(const QKeyEvent& event, bool pressed);
    void forgetKeys();

    mutable std::mutex mMutex;
    KeyMap mKeys {};
};
