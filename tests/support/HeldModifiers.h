#pragma once

// Qt takes the modifier keys held from the last key event it was sent, and a test's click
// with Shift ends on a Shift release that still carries Shift: every later table selection in
// the process then extends instead of selecting. These set what Qt believes held and put
// "nothing held" back.
//
//   const HeldModifiers shift(Qt::ShiftModifier);   // QGuiApplication::keyboardModifiers() == Shift
//   releaseHeldModifiers();                         // == NoModifier

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace yomira::test {

inline void believeHeld(Qt::KeyboardModifiers modifiers)
{
    QWidget receiver;
    // The release of a modifier key carries the modifiers held up to it, and Qt keeps those.
    QTest::keyRelease(&receiver, Qt::Key_Shift, modifiers);
}

inline void releaseHeldModifiers()
{
    if (QGuiApplication::keyboardModifiers() != Qt::NoModifier)
        believeHeld(Qt::NoModifier);
}

class HeldModifiers {
public:
    explicit HeldModifiers(Qt::KeyboardModifiers modifiers) { believeHeld(modifiers); }
    ~HeldModifiers() { releaseHeldModifiers(); }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;
};

} // namespace yomira::test
