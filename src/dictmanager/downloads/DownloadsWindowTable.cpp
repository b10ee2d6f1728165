/*
 * Turns keys and drags on the list into signals, and leaves the work to whoever connects to them.
 * Delete and Backspace are taken at the press and reported at the release; copy and paste are
 * reported at the press. Other keys go on to QListView.
 */
#include "dictmanager/downloads/DownloadsWindowTable.h"

#include <QDragEnterEvent>
#include <QKeyEvent>

#include "gui/core/ClickHoldTracker.h"
#include "gui/core/TableKeys.h"

namespace {

bool isDeleteKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace;
}

} // namespace

DownloadsTableView::DownloadsTableView(QWidget* parent)
    : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // The hold sends the list's viewport a context menu event, as a right click does; both
    // reach the window as customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);
    new ClickHoldTracker(viewport());
}

void DownloadsTableView::keyPressEvent(QKeyEvent* event)
{
    if (isDeleteKey(*event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return;
    }
    keyDownExtra(this, *event);
    QListView::keyPressEvent(event);
}

void DownloadsTableView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key may send releases marked as auto-repeat too; those fall through to QListView, so
    // one hold gives one deleteKeyReleased.
    if (isDeleteKey(*event) && !event->isAutoRepeat()) {
        event->accept();
        emit deleteKeyReleased();
        return;
    }
    QListView::keyReleaseEvent(event);
}

void DownloadsTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Both drag handlers must refuse the list's own drags: a move accepted later would allow the
    // drop even when the enter was ignored.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void DownloadsTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    QListView::dragMoveEvent(event);
}
