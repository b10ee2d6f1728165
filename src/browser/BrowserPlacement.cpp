/*
 * Keeps one shared rectangle, the frame for the next browser window: place hands it out and steps
 * it on, and window events change it in between.
 */
#include "browser/BrowserPlacement.h"

namespace {

QRect gNextBrowserFrame;

} // namespace

QRect BrowserPlacement::nextFrame()
{
    return gNextBrowserFrame;
}

void BrowserPlacement::reset()
{
    gNextBrowserFrame = QRect();
}

QRect BrowserPlacement::place(const QRect& windowFrame, const QRect& screen)
{
    if (gNextBrowserFrame.width() <= 0)
        gNextBrowserFrame = QRect(screen.topLeft() + QPoint(kLeft, kTop), windowFrame.size());
    const QRect given = gNextBrowserFrame;
    QRect next = given.translated(kStep, kStep);
    // QRect::right() is left + width - 1, hence the + 1. On a screen 1280 wide, an 800 wide window
    // at x 384 would end at 1184, past 1180.
    if (next.right() + 1 > screen.right() + 1 - kMargin)
        next.moveLeft(screen.left() + kLeft);
    if (next.bottom() + 1 > screen.bottom() + 1 - kMargin)
        next.moveTop(screen.top() + kTop);
    gNextBrowserFrame = next;
    return given;
}

void BrowserPlacement::windowDidMove(const QPoint& topLeft)
{
    gNextBrowserFrame.moveTopLeft(topLeft + QPoint(kStep, kStep));
}

void BrowserPlacement::windowDidResize(const QSize& size)
{
    gNextBrowserFrame.setSize(size);
}

void BrowserPlacement::windowDidClose(const QRect& frame)
{
    // Only x steps on here; y and the size stay those of the closed window.
    gNextBrowserFrame = frame.translated(kStep, 0);
}
