// The grid's mouse, keyboard, menu, clipboard and drag-and-drop handling, and its maintenance
// operations.

#include "kanji/gui/DragMatrix.h"

#include "kanji/KanjiInfoFiles.h"
#include "kanji/KanjiResources.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "kanji/gui/ComponentPictures.h"
#include "gui/core/DragSource.h"

#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>

namespace {

Q_LOGGING_CATEGORY(lcKanjiGrid, "yomira.kanji.grid")

constexpr int kLastDraggedComponent = 439;
constexpr int kDragPictureInset = 3;
constexpr qreal kDragPictureOpacity = 0.5;

} // namespace

QString DragMatrix::componentMimeType()
{
    return QStringLiteral("application/x-yomira-radNumpasteboardType");
}

void DragMatrix::copy() const
{
    // With no kanji selected the text is empty, and the clipboard keeps what it held.
    const QString text = selectedKanji();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// Gives the caller an owned menu, or null when the position has no cell. The search callback stays
// an empty std::function unless something is connected to searchRequested, so the cell can tell
// whether a search has a listener.
std::unique_ptr<QMenu> DragMatrix::contextMenuForCell(int row, int column)
{
    const ButtonCell* cell = cellAt(row, column);
    if (!cell)
        return nullptr;
    std::function<void(const QString&)> search;
    if (isSignalConnected(QMetaMethod::fromSignal(&DragMatrix::searchRequested)))
        search = [this](const QString& kanji) { emit searchRequested(kanji); };
    return cell->contextMenu(this, search);
}

// Packs the selection in up to two formats: the item code for another grid and the kanji as plain
// text for other targets. Null means the selection offers neither, and startDrag then gives up.
std::unique_ptr<QMimeData> DragMatrix::copyToPasteboard() const
{
    auto data = std::make_unique<QMimeData>();
    bool stored = false;
    const int32_t item = selectedItem();
    const int32_t component = item - kComponentItemBase;
    if (component >= 0 && component <= kLastDraggedComponent) {
        // The code travels as the raw bytes of an int32_t in the machine's own byte order.
        // droppedCode copies them back the same way, so the two must change together.
        QByteArray code(sizeof item, '\0');
        std::memcpy(code.data(), &item, sizeof item);
        data->setData(componentMimeType(), code);
        stored = true;
    }
    const QString text = selectedKanji();
    if (!text.isEmpty()) {
        data->setText(text);
        stored = true;
    }
    if (!stored)
        return nullptr;
    markDragSource(*data, const_cast<DragMatrix*>(this));
    return data;
}

// Returns the item code with kComponentItemBase still included, not the component number. Data
// without the format, of another length or outside the component range gives nothing.
std::optional<int32_t> DragMatrix::droppedCode(const QMimeData* data)
{
    if (!data || !data->hasFormat(componentMimeType()))
        return std::nullopt;
    const QByteArray bytes = data->data(componentMimeType());
    int32_t code = 0;
    if (bytes.size() != sizeof code)
        return std::nullopt;
    std::memcpy(&code, bytes.constData(), sizeof code);
    // Subtracting in 64 bits keeps a very small foreign code from overflowing before the range
    // check. A code of kComponentItemBase + 439 is the highest that can pass, and it needs at
    // least 440 loaded patterns.
    const int64_t component = static_cast<int64_t>(code) - kComponentItemBase;
    if (component < 0 || component > kLastDraggedComponent || component >= patternCount)
        return std::nullopt;
    return code;
}

Qt::DropAction DragMatrix::dragOperation(const QMimeData* data, bool fromSelf) const
{
    if (!droppedCode(data))
        return Qt::IgnoreAction;
    return fromSelf ? Qt::MoveAction : Qt::CopyAction;
}

// The result tells whether the data carried a usable component code, not whether the grid changed:
// a drop that hits no cell also returns true.
bool DragMatrix::performDrop(const QMimeData* data, const QPointF& position, bool fromSelf)
{
    const std::optional<int32_t> code = droppedCode(data);
    if (!code) {
        qCDebug(lcKanjiGrid) << "drop refused: no component code";
        return false;
    }
    int row = 0;
    int column = 0;
    if (!cellAtPoint(position, row, column))
        return true;
    // Within the grid the item moves from the selected cell, and the dropped code serves just as
    // the validity check. From elsewhere the code itself is placed in the target cell.
    if (fromSelf) {
        const int32_t from = selectedIndex();
        if (from >= 0)
            mList.MoveItem(from, static_cast<int32_t>(indexOfRow(row, column)));
    } else {
        mList.PlaceItem(row, column, *code);
    }
    updateCells();
    emit graphemeDropped(this);
    return true;
}

void DragMatrix::mousePressEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    // cellAtPoint has to come first: it fills row and column, which cellAt then uses. A press on a
    // disabled cell, or with another button, goes to the base class and leaves the selection
    // alone.
    if (event->button() == Qt::LeftButton && cellAtPoint(event->position(), row, column)
        && cellAt(row, column)->enabled)
        selectCellAtRow(row, column);
    else
        QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    update();
    // Each press starts a new gesture. The move and release handlers read these fields to tell a
    // click from a drag, a context menu or a double click.
    mInDrag = false;
    mInContext = false;
    mClickCount = 1;
    mPressPosition = event->position().toPoint();
}

void DragMatrix::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press handling sets mClickCount to 1, so it must run before the 2 is stored. A full
    // double click thus emits action on the first release, then doubleAction, and nothing on the
    // second release.
    mousePressEvent(event);
    // The second click of a double click ends nothing more on its release.
    mClickCount = 2;
    if (event->button() == Qt::LeftButton)
        emit doubleAction(this);
}

void DragMatrix::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the horizontal plus the vertical movement since the press. With a start
    // distance of 10, moving 6 right and 4 down begins a drag.
    if ((event->buttons() & Qt::LeftButton) && !mInDrag
        && (event->position().toPoint() - mPressPosition).manhattanLength()
            >= QApplication::startDragDistance())
        startDrag();
}

void DragMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mInDrag && !mInContext && event->button() == Qt::LeftButton && mClickCount == 1)
        emit action(this);
    QWidget::mouseReleaseEvent(event);
}

// Drags the selected cell, which need not be the one under the pointer. Without data or a cell it
// returns before mInDrag is set, so the release can still count as a click.
void DragMatrix::startDrag()
{
    std::unique_ptr<QMimeData> data = copyToPasteboard();
    const ButtonCell* cell = cellAt(mSelectedRow, mSelectedColumn);
    if (!data || !cell)
        return;
    const QRectF frame = cellFrame(mSelectedRow, mSelectedColumn);
    // A cell without an image is grabbed from the widget, less the inset on each side: a 50 by 50
    // frame gives a 44 by 44 picture.
    const QPixmap picture = cell->image.isNull()
        ? grab(frame.toAlignedRect().adjusted(
            kDragPictureInset, kDragPictureInset, -kDragPictureInset, -kDragPictureInset))
        : QPixmap::fromImage(cell->image);
    QPixmap faded(picture.size());
    // A new pixmap has undefined contents, so it is cleared before the half-opaque picture is
    // drawn. The inner block ends the painter before the pixmap is handed on.
    faded.fill(Qt::transparent);
    {
        QPainter painter(&faded);
        painter.setOpacity(kDragPictureOpacity);
        painter.drawPixmap(0, 0, picture);
    }
    // Set before exec, which runs until the drag ends, so that later moves start no second drag
    // and a release emits no action. The next press clears it.
    mInDrag = true;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release. Qt deletes the drag object itself
    // after exec.
    drag->setMimeData(data.release());
    drag->setPixmap(faded);
    // Keeps the picture under the pointer where it was gripped: a press at (130, 75) in a cell
    // starting at (120, 60) gives the hot spot (10, 15).
    drag->setHotSpot(mPressPosition - frame.topLeft().toPoint());
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}

void DragMatrix::contextMenuEvent(QContextMenuEvent* event)
{
    setInContext(true);
    int row = 0;
    int column = 0;
    if (!cellAtPoint(event->pos(), row, column))
        return;
    // exec blocks until the menu closes, so the menu can be destroyed at the end of this
    // statement.
    if (const std::unique_ptr<QMenu> menu = contextMenuForCell(row, column))
        menu->exec(event->globalPos());
}

void DragMatrix::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DragMatrix::dragEnterEvent(QDragEnterEvent* event)
{
    acceptComponentDrag(event);
}

void DragMatrix::dragMoveEvent(QDragMoveEvent* event)
{
    acceptComponentDrag(event);
}

void DragMatrix::acceptComponentDrag(QDropEvent* event) const
{
    // Enter and move events share this choice. The action is set explicitly, because the one
    // proposed by the source may differ from move within the grid and copy from elsewhere.
    const Qt::DropAction operation = dragOperation(event->mimeData(), dragSourceOf(*event) == this);
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(operation);
    event->accept();
}

void DragMatrix::dropEvent(QDropEvent* event)
{
    const bool fromSelf = dragSourceOf(*event) == this;
    if (!performDrop(event->mimeData(), event->position(), fromSelf)) {
        event->ignore();
        return;
    }
    event->setDropAction(fromSelf ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

// Writes graph000.png to graph439.png and returns how many were saved. A picture that fails is
// skipped and the rest go on; the folder is not created here.
int DragMatrix::splitGraphemesIntoFiles(const QString& folder) const
{
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    int written = 0;
    for (int i = 0; i <= kLastDraggedComponent; ++i) {
        if (graphemeImage(i).save(prefix + QString::asprintf("graph%03d.png", i), "PNG"))
            ++written;
    }
    return written;
}

// Copies the grid's cells into one kanji's component record, then saves the whole table. The
// record in memory changes before the save, so false can also mean that the edit was made but not
// stored.
bool DragMatrix::editKanjiComponents(int64_t kanji)
{
    if (descriptorList.empty())
        return false;
    // An index out of range falls back to the grid's own kanji; mTag is one higher than the index.
    if (!isValidKanjiIndex(kanji))
        kanji = mTag - 1;
    if (!isValidKanjiIndex(kanji) || kanji >= static_cast<int64_t>(descriptorList.size()))
        return false;
    KanjiComponents& record = descriptorList[static_cast<size_t>(kanji)];
    // Components beyond the grid's cell count keep their old values.
    const int edited = std::min(count(), kComponentsPerKanji);
    for (int p = 0; p < edited; ++p) {
        const int32_t item = mList.ItemAt(p);
        // The record counts components from 1 and uses 0 for an empty place: the item
        // kComponentItemBase + 5 is stored as 6.
        record.components[static_cast<size_t>(p)]
            = static_cast<int16_t>(item == kEmptyCellItem ? 0 : item - (kComponentItemBase - 1));
    }
    // The resources are read-only and shared: the edited table goes to the user's data
    // folder, which the component tables read first.
    const QString path = QString::fromStdString(compoundsResPath());
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the previous table in place. A folder that mkpath could not create shows up here as a
    // failed open.
    QSaveFile file(path);
    const std::string bytes = encodeCompounds(descriptorList);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size()))
            != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        qCWarning(lcKanjiGrid) << "cannot save the component lists:" << file.errorString();
        return false;
    }
    return true;
}
