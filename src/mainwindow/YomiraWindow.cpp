/*
 * Puts the document's hooks into the window's input and resize handling. Once a native handle
 * exists, event() sets this object as its event filter, and eventFilter() then passes on left
 * presses and runs key presses through sendKeyEvent(). That method does the whole job for a key:
 * hooks first, the usual dispatch next, the follow-up last. The delegate is looked up anew for
 * each event, as the document can go away before its window.
 */
#include "mainwindow/YomiraWindow.h"

#include <algorithm>

#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QWindow>

#include "documents/Document.h"
#include "gui/core/TableKeys.h"
#include "util/process/Defaults.h"

namespace {

bool isScrollKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Keys that type something, and the editing, arrow and function keys, which carry a character
// of their own on other systems; modifier keys alone have none.
bool hasCharacter(const QKeyEvent& event)
{
    // Leans on the order of Qt's key codes: Insert to PageDown spans Delete, Home, End and the
    // arrows too.
    const int key = event.key();
    return !event.text().isEmpty() || (key >= Qt::Key_Insert && key <= Qt::Key_PageDown)
        || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

} // namespace

YomiraWindow::YomiraWindow(QWidget* parent)
    : YomiraWindow(int(defaultsIntegerForKey(kTexturedWindowKey)), parent)
{
}

YomiraWindow::YomiraWindow(int flat, QWidget* parent)
    : DocumentWindow(parent)
    , mFlat(flat)
{
    setMinSize({ 0, 0 });
}

void YomiraWindow::setMinSize(QSize size)
{
    // Asking for 400 by 100 gives 400 by 150.
    setMinimumSize(std::max(size.width(), kLeastSize), std::max(size.height(), kLeastSize));
}

bool YomiraWindow::makeFirstResponder(QWidget* responder)
{
    if (!responder) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        return true;
    }
    if (responder->window() != this)
        return false;
    responder->setFocus(Qt::OtherFocusReason);
    return true;
}

void YomiraWindow::performFindPanelAction(int tag)
{
    if (YomiraWindowDelegate* hooks = delegate())
        hooks->performFindPanelAction(tag);
}

YomiraWindowDelegate* YomiraWindow::delegate() const
{
    // Null while the document is being destroyed.
    return documentAs<YomiraWindowDelegate>(document());
}

bool YomiraWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
        watchWindowHandle();
    return DocumentWindow::event(event);
}

void YomiraWindow::watchWindowHandle()
{
    // The native window may come late or be replaced, so this runs on both events. The same handle
    // again returns early and keeps a single filter.
    QWindow* handle = windowHandle();
    if (!handle || handle == mWatched)
        return;
    if (mWatched)
        mWatched->removeEventFilter(this);
    mWatched = handle;
    handle->installEventFilter(this);
}

void YomiraWindow::resizeEvent(QResizeEvent* event)
{
    YomiraWindowDelegate* hooks = delegate();
    if (hooks)
        hooks->windowWillResize(event->size());
    DocumentWindow::resizeEvent(event);
    if (hooks)
        hooks->windowDidResize();
}

bool YomiraWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mWatched)
        return DocumentWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            if (YomiraWindowDelegate* hooks = delegate())
                hooks->mouseClick(*press);
        }
        // The press still goes on to the widget under it; mouseClick has no way to take it.
        return false;
    }
    // True on every path, since sendKeyEvent dispatches the key itself; false would deliver it a
    // second time.
    if (event->type() == QEvent::KeyPress)
        return sendKeyEvent(*mWatched, *static_cast<QKeyEvent*>(event));
    return false;
}

bool YomiraWindow::sendKeyEvent(QWindow& handle, QKeyEvent& event)
{
    YomiraWindowDelegate* hooks = delegate();
    if (hooks) {
        const int key = event.key();
        const bool taken = (key == Qt::Key_Tab && hooks->handleTab(event))
            || (key == Qt::Key_Space && hooks->playNext(event))
            || (isScrollKey(key) && hooks->handleScroll(event));
        if (taken) {
            event.accept();
            return true;
        }
    }
    // The usual dispatch to the focused widget, so that the hooks below come after it. It may
    // close the window and its document.
    const QPointer<YomiraWindow> self(this);
    // Called directly, the handler skips event filters, so this does not come back into
    // eventFilter(). The cast is needed because event() is public in QObject but protected in
    // QWindow.
    static_cast<QObject&>(handle).event(&event);
    if (!self)
        return true;
    QWidget* focused = focusWidget();
    if (qobject_cast<QTableView*>(focused) || qobject_cast<QListView*>(focused))
        keyDownExtra(static_cast<QAbstractItemView*>(focused), event);
    // The dispatch may have replaced or destroyed the document, so the old pointer is used only if
    // it is still the current delegate.
    if (hooks && delegate() == hooks && hasCharacter(event))
        hooks->keyRedirect(event);
    return true;
}
