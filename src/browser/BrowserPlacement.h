#pragma once

// Where plain browser windows open: the first of a run at (32, 60) from the screen's top-left
// corner, each next one 22 to the right of and 22 below the last recorded position; x returns
// to 32 when the right edge would come within 100 of the screen's right edge, the window to the
// top when its bottom would come within 100 of the screen's bottom. Moving, resizing and
// closing a window record where the next one goes. Main thread only.
//
//   screen 1280 x 1024, window 800 x 600: (32, 60), then (54, 82), then (76, 104), ...

#include <QRect>

class BrowserPlacement {
public:
    static constexpr int kLeft = 32;
    static constexpr int kTop = 60;
    static constexpr int kStep = 22;
    static constexpr int kMargin = 100;

    // The frame the next window takes; empty until a window was placed.
    static QRect nextFrame();
    static void reset();

    // The frame for a window whose current (autosaved) frame is given, on a screen with that
    // geometry; the frame after it becomes the next one.
    static QRect place(const QRect& windowFrame, const QRect& screen);
    // A placed window moved, was resized or closed: the next one follows it.
    static void windowDidMove(const QPoint& topLeft);
    static void windowDidResize(const QSize& size);
    static void windowDidClose(const QRect& frame);
};
