/*
 * Wires the download list to its view and turns button presses, keys, menu choices and pasted
 * addresses into calls on the download centre. Nothing here edits rows: a removal or a new
 * download goes to mCenter, and the model brings the rows in line when the centre signals the
 * change. Removals therefore work on item copies collected beforehand, because row numbers shift
 * underneath them. The shared window and the bookmarks writer are process-wide statics. The
 * window's frame is stored on moves and resizes and read back in the constructor.
 */
#include "dictmanager/downloads/DownloadsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "browser/Bookmark.h"
#include "dictmanager/downloads/DownloadCenter.h"
#include "dictmanager/downloads/DownloadsWindowModel.h"
#include "dictmanager/downloads/DownloadsWindowTable.h"
#include "gui/core/CloseKeys.h"
#include "gui/core/Pasteboard.h"
#include "util/process/Defaults.h"
#include "util/process/UiBridge.h"
#include "util/process/UserInput.h"
#include "util/text/YomiraText.h"

namespace {

const QString kFrameKey = QStringLiteral("DownloadPanelFrame");

// Holds the writer that setBookmarksWriter replaces and copy() reads. As a local static it exists
// from the first call on, and it starts as an empty function, which copy() tests as false.
DownloadsWindow::BookmarksWriter& bookmarksWriter()
{
    static DownloadsWindow::BookmarksWriter writer;
    return writer;
}

// Without a bookmarks writer the copied downloads' addresses go to the clipboard.
void copyAddresses(const BookmarkList& bookmarks)
{
    QList<QUrl> urls;
    QStringList lines;
    for (const BookmarkPtr& bookmark : bookmarks) {
        urls << QUrl(bookmark->urlString());
        lines << bookmark->urlString();
    }
    // Both forms are set so that a program taking URLs and one taking plain text can each paste
    // them; two downloads give two URLs and two lines. The clipboard takes ownership in
    // setMimeData, hence release().
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setText(lines.join(QLatin1Char('\n')));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

} // namespace

void DownloadsWindow::setBookmarksWriter(BookmarksWriter writer)
{
    bookmarksWriter() = std::move(writer);
}

// The centre is kept by reference and must outlive the window.
DownloadsWindow::DownloadsWindow(DownloadCenter& center, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , mCenter(center)
    , mModel(new DownloadsWindowModel(center, this))
    , mTable(new DownloadsTableView(this))
    , mClearButton(new QPushButton(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Clear")), this))
    , mRowMenu(new QMenu(this))
{
    setWindowTitle(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Downloads")));
    closeOnKeys(*this);
    // setItemDelegate does not take ownership; the table, as the parent, deletes the cell.
    auto* cell = new DownloadStatusCell(mTable);
    mTable->setItemDelegate(cell);
    mTable->setModel(mModel);
    // The view measures one row and uses that size for the others, so the delegate must give every
    // row the same size.
    mTable->setUniformItemSizes(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mClearButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTable);
    layout->addLayout(buttons);
    resize(480, 320);
    // Comes after resize() so that a stored frame replaces the 480 by 320 default.
    restoreFrame();

    connect(
        cell, &DownloadStatusCell::firstButtonPressed, this, &DownloadsWindow::firstButtonPressed);
    connect(cell, &DownloadStatusCell::revealPressed, this,
        [this](const QModelIndex& index) { mCenter.findItem(mModel->itemAt(index.row())); });
    connect(mClearButton, &QPushButton::clicked, this, &DownloadsWindow::clearView);
    connect(mTable, &DownloadsTableView::deleteKeyReleased, this,
        &DownloadsWindow::deleteSelectedItems);
    connect(mTable, &DownloadsTableView::copyRequested, this, &DownloadsWindow::copy);
    connect(mTable, &DownloadsTableView::pasteRequested, this, &DownloadsWindow::paste);
    connect(mTable, &QWidget::customContextMenuRequested, this, &DownloadsWindow::openRowMenu);
    // The model emits this after its rows are in place, so the view already knows the row it
    // scrolls to.
    connect(
        mModel, &DownloadsWindowModel::rowsAppended, mTable, &QAbstractItemView::scrollToBottom);
}

DownloadsWindow::~DownloadsWindow() = default;

DownloadsWindow& DownloadsWindow::sharedWindow()
{
    static DownloadsWindow* shared = nullptr;
    if (!shared) {
        shared = new DownloadsWindow(
            DownloadCenter::sharedInstance()); // kept to the end of the process
        // Closing it alone does not end the application.
        shared->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return *shared;
}

void DownloadsWindow::showShared()
{
    DownloadsWindow& window = sharedWindow();
    window.show();
    // show() does not bring an already visible window forward, so it is raised and then asked to
    // take the focus.
    window.raise();
    window.activateWindow();
}

void DownloadsWindow::openOnFirstDownload()
{
    // A second connection would run showShared twice for each request. Connecting builds no
    // window; showShared does that when a request arrives.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    DownloadCenter& center = DownloadCenter::sharedInstance();
    QObject::connect(&center, &DownloadCenter::showWindowRequested, &center, &showShared);
}

DownloadHistoryItems DownloadsWindow::selectedDownloadItems() const
{
    // selectedRows() promises no order, so rows picked as 5, 2, 3 are sorted to 2, 3, 5.
    QModelIndexList rows = mTable->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    DownloadHistoryItems items;
    for (const QModelIndex& row : rows)
        items << mModel->itemAt(row.row());
    return items;
}

int DownloadsWindow::importUrls(const QMimeData* data)
{
    const int started = mModel->importUrls(data);
    if (started == 0)
        QApplication::beep();
    return started;
}

void DownloadsWindow::paste()
{
    importUrls(QGuiApplication::clipboard()->mimeData());
}

void DownloadsWindow::copy()
{
    BookmarkList bookmarks;
    for (const DownloadHistoryItem& item : selectedDownloadItems()) {
        const DownloadDescription description { item.downloadedFileName(), item.URLString() };
        // A null bookmark is skipped, so a mixed selection still copies the rest.
        if (BookmarkPtr bookmark = bookmarkFromDownload(&description))
            bookmarks.push_back(std::move(bookmark));
    }
    // Leaves the clipboard as it was instead of overwriting it with nothing.
    if (bookmarks.empty())
        return;
    if (const BookmarksWriter& writer = bookmarksWriter())
        writer(bookmarks);
    else
        copyAddresses(bookmarks);
}

void DownloadsWindow::deleteItem(const DownloadHistoryItem& item)
{
    // An unfinished download's partial file goes with it once the user agreed.
    const bool unfinished = item.status() == DownloadHistoryItem::Running
        || item.status() == DownloadHistoryItem::Paused;
    if (unfinished) {
        const int answer = runAlert({ AlertStyle::Warning,
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Download is in progress.")) + QLatin1Char('\n')
                + yomiraText(QT_TRANSLATE_NOOP("Yomira", "Are you sure you want to delete it? ")),
            { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")),
                yomiraText(QT_TRANSLATE_NOOP("Yomira", "Cancel")) } });
        // Any answer but OK leaves the download and the selection as they are.
        if (answer != kAlertFirstButton)
            return;
    }
    mCenter.removeDownloadForItem(
        item, unfinished ? DownloadCenter::PartialFile::Delete : DownloadCenter::PartialFile::Keep);
    mTable->clearSelection();
}

void DownloadsWindow::deleteSelectedItems()
{
    const QModelIndexList rows = mTable->selectionModel()->selectedRows();
    // min_element below would return end() for an empty range, which must not be dereferenced.
    if (rows.isEmpty())
        return;
    // Taken before the removals, while the row numbers still hold. With rows 2 and 4 selected,
    // first is 2; both go, and row 1, which no removal moved, is selected next.
    const int first = std::min_element(
        rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) {
            return a.row() < b.row();
        })->row();
    for (const DownloadHistoryItem& item : selectedDownloadItems())
        mCenter.removeDownloadForItem(item);
    if (first >= 1) {
        mTable->selectionModel()->setCurrentIndex(
            mModel->index(first - 1), QItemSelectionModel::ClearAndSelect);
    } else {
        // Row 0 was among the removed, so there is no row above to select.
        mTable->clearSelection();
    }
}

void DownloadsWindow::clearView()
{
    // Read once, so that releasing the key midway cannot change the rule for the remaining items.
    const bool all = isKeyDown(kKeyCodeOption);
    // A snapshot: each removal changes the list.
    const DownloadHistoryItems items = mCenter.downloadItems();
    for (const DownloadHistoryItem& item : items) {
        if (all || item.status() != DownloadHistoryItem::Running)
            mCenter.removeDownloadForItem(item);
    }
    mTable->clearSelection();
}

void DownloadsWindow::firstButtonPressed(
    const QModelIndex& index, DownloadStatusCell::FirstButton action)
{
    // A menu entry whose row has gone meanwhile passes an invalid index, row -1, for which itemAt
    // gives a default-made item.
    const DownloadHistoryItem item = mModel->itemAt(index.row());
    switch (action) {
    case DownloadStatusCell::FirstButton::Pause:
        mCenter.pauseDownloadForItem(item);
        break;
    case DownloadStatusCell::FirstButton::Resume:
        mCenter.resumeDownloadForItem(item);
        break;
    case DownloadStatusCell::FirstButton::Retry:
        mCenter.retryDownloadForItem(item);
        break;
    case DownloadStatusCell::FirstButton::None:
        return;
    }
    // Schedules a repaint of the visible rows, so the button can follow the new status without
    // waiting for a model signal.
    mTable->viewport()->update();
}

void DownloadsWindow::openRowMenu(const QPoint& position)
{
    // One menu is reused: clear() deletes the actions of the last opening, and their connections
    // with them.
    mRowMenu->clear();
    const QModelIndex index = mTable->indexAt(position);
    if (index.isValid()) {
        // A click inside the selection keeps it, so Copy takes all selected rows; a click outside
        // it selects the clicked row first. Delete takes the clicked download alone in either
        // case.
        if (!mTable->selectionModel()->isSelected(index))
            mTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        const DownloadHistoryItem item = mModel->itemAt(index.row());
        // popup() returns at once, and rows may come and go while the menu is open. The persistent
        // index follows its row, and the captured item stays the clicked one whatever its row
        // number becomes.
        const QPersistentModelIndex row(index);
        const DownloadStatusCell::FirstButton action
            = DownloadStatusCell::firstButtonFor(item.status());
        // Stays null when the status has no first button, and the menu then starts with Show in
        // Folder. The literals are just marked for translation here; yomiraText gets the chosen
        // one below.
        const char* title = nullptr;
        switch (action) {
        case DownloadStatusCell::FirstButton::Pause:
            title = QT_TRANSLATE_NOOP("Yomira", "Pause");
            break;
        case DownloadStatusCell::FirstButton::Resume:
            title = QT_TRANSLATE_NOOP("Yomira", "Resume");
            break;
        case DownloadStatusCell::FirstButton::Retry:
            title = QT_TRANSLATE_NOOP("Yomira", "Retry");
            break;
        case DownloadStatusCell::FirstButton::None:
            break;
        }
        if (title) {
            mRowMenu->addAction(
                yomiraText(title), this, [this, row, action] { firstButtonPressed(row, action); });
        }
        mRowMenu->addAction(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show in Folder")), this,
            [this, item] { mCenter.findItem(item); });
        mRowMenu->addSeparator();
        mRowMenu->addAction(
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Copy")), this, &DownloadsWindow::copy);
        mRowMenu->addAction(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Delete")), this,
            [this, item] { deleteItem(item); });
    } else {
        QAction* paste = mRowMenu->addAction(
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Paste")), this, &DownloadsWindow::paste);
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        // An empty optional and an empty list both count as no address, as they do in the model's
        // importUrls, so Paste is enabled when it would start something.
        paste->setEnabled(!urlsFromPasteboard(clipboard).value_or(QList<QUrl> {}).isEmpty());
        mRowMenu->addAction(
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "Clear")), this, &DownloadsWindow::clearView);
    }
    // The position is in viewport coordinates, as indexAt expects, so it is mapped from the
    // viewport and not from the table.
    mRowMenu->popup(mTable->viewport()->mapToGlobal(position));
}

void DownloadsWindow::storeFrame() const
{
    // Changes made while hidden are skipped, or the constructor's default size could overwrite the
    // stored frame before it is read.
    if (isVisible())
        defaultsSetObjectForKey(geometry(), kFrameKey);
}

void DownloadsWindow::restoreFrame()
{
    // A missing value becomes a null QRect of width and height 0, which fails the test and leaves
    // the current geometry.
    const QRect frame = defaultsObjectForKey(kFrameKey).toRect();
    if (frame.isValid() && !frame.isEmpty())
        setGeometry(frame);
}

void DownloadsWindow::moveEvent(QMoveEvent* event)
{
    storeFrame();
    QWidget::moveEvent(event);
}

void DownloadsWindow::resizeEvent(QResizeEvent* event)
{
    storeFrame();
    QWidget::resizeEvent(event);
}
