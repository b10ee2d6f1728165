/*
 * Shows the children of one folder as a row of buttons and takes drops of bookmarks and links. A
 * storage signal or a new folder leads to updateBookmarkButtons, which replaces the buttons; a
 * resize needs only updateButtons, which measures and places the present ones. Both end in
 * mLayout, whose frames match the first entries of mBookmarkButtons and which painting and drop
 * handling read. A drag sets either mIndicatorIndex or mDropAcceptFolderIndex, and a drop hands
 * the bookmarks to the folder so chosen.
 */
#include "browser/bookmarks/BookmarksBarView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include "browser/bookmarks/BookmarkButton.h"
#include "browser/bookmarks/BookmarkStorage.h"
#include "util/process/Defaults.h"

namespace {

// Drops the bar takes: bookmarks, addresses with titles, and links.
bool offersBookmarks(const QMimeData& data)
{
    return data.hasFormat(kBookmarkMimeType) || data.hasFormat(kURLsWithTitlesMimeType)
        || data.hasUrls();
}

} // namespace

BookmarksBarView::BookmarksBarView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bookmarksBar"));
    setAcceptDrag(true);
    // Null while a storage is being constructed; a bar made at that moment gets no connections.
    if (BookmarkStorage* storage = BookmarkStorage::sharedInstance()) {
        // Every change rebuilds the bar, wherever it happened.
        for (const auto signal : { &BookmarkStorage::bookmarksAdded,
                 &BookmarkStorage::bookmarksRemoved, &BookmarkStorage::bookmarksChanged })
            connect(storage, signal, this, &BookmarksBarView::updateBookmarkButtons);
    }
}

BookmarksBarView::~BookmarksBarView() = default;

int BookmarksBarView::barBrowser()
{
    // A stored value that is no number turns into 0, the other browser.
    const QVariant stored = defaultsObjectForKey(QStringLiteral("web:bookmarksBar"));
    // The other browser's folders have no source here, so the own bar is the default.
    return stored.isValid() ? stored.toInt() : Bookmark::kOwnBrowser;
}

void BookmarksBarView::setBookmarksBar(BookmarkPtr folder)
{
    mBookmarksBar = std::move(folder);
    updateBookmarkButtons();
}

// The folder is looked up once and then held, so a bar folder that a reload puts into the storage
// shows only after another call.
void BookmarksBarView::showPreferredBar()
{
    const BookmarkStorage* storage = BookmarkStorage::sharedInstance();
    setBookmarksBar(storage ? storage->bookmarksBarForBrowser(barBrowser()) : nullptr);
}

void BookmarksBarView::setAcceptDrag(bool accept)
{
    setAcceptDrops(accept);
}

int BookmarksBarView::gap() const
{
    return BookmarkButton::faviconsOnBar() ? BookmarksBarLayout::kGapWithFavicons
                                           : BookmarksBarLayout::kGapWithoutFavicons;
}

BookmarkButton* BookmarksBarView::clipButton() const
{
    // value() gives null for an index past the end, which covers the time when the buttons are
    // cleared but the old layout still stands.
    return mLayout.clipIndex >= 0 ? mBookmarkButtons.value(mLayout.clipIndex) : nullptr;
}

void BookmarksBarView::updateBookmarkButtons()
{
    for (BookmarkButton* button : std::as_const(mBookmarkButtons)) {
        // A button may be the one whose menu or signal led here.
        button->hide();
        button->deleteLater();
    }
    mBookmarkButtons.clear();
    resetDropPosition();
    if (mBookmarksBar) {
        for (const BookmarkPtr& child : mBookmarksBar->children()) {
            auto* button = new BookmarkButton(this);
            button->hide();
            button->setBookmark(child);
            button->setMenuOpener([this](QAction* item) { emit menuItemChosen(item); });
            connect(button, &BookmarkButton::bookmarkClicked, this,
                &BookmarksBarView::bookmarkClicked);
            mBookmarkButtons << button;
        }
    }
    updateButtons();
}

void BookmarksBarView::updateButtons()
{
    QList<QSize> sizes;
    for (BookmarkButton* button : std::as_const(mBookmarkButtons)) {
        // The last layout may have left this button in clip mode; its size has to be taken out of
        // that mode.
        button->setClipMenu(false);
        button->refresh();
        sizes << button->cellSize();
    }
    mLayout = layOutBookmarksBar(sizes, BookmarkButton::clipIndicatorWidth(), size(), gap());
    for (int i = 0; i < mBookmarkButtons.size(); ++i) {
        BookmarkButton* button = mBookmarkButtons[i];
        // Placing stops at the clip button, so the buttons after it have no frame.
        if (i >= mLayout.frames.size()) {
            button->hide();
            continue;
        }
        if (i == mLayout.clipIndex) {
            // The list begins with the clip button's own bookmark, which the button no longer
            // shows by itself: of five buttons with clipIndex 2, it holds numbers 2, 3 and 4.
            BookmarkList clipped;
            for (qsizetype j = i; j < mBookmarkButtons.size(); ++j)
                clipped.push_back(mBookmarkButtons[j]->bookmark());
            button->setClipMenu(true);
            button->setClipedBookmarks(std::move(clipped));
        }
        button->setGeometry(mLayout.frames[i]);
        button->show();
    }
    update();
}

void BookmarksBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateButtons();
}

void BookmarksBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.9f));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (mIndicatorIndex < 0)
        return;
    // A thin bar with a small ring at its foot, where the drop would go.
    const int x = indicatorX(mLayout, static_cast<int>(mBookmarkButtons.size()),
        mIndicatorIndex, width(), gap());
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar spans x - 3 to x - 1 and the ring x - 4 to x, so both are centred on x - 2. The bar
    // ends at 3 + height - 10 = height - 7, where the ring begins.
    painter.fillRect(QRectF(x - 3, 3, 2, height() - 10), Qt::black);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRectF(x - 4, height() - 7, 4, 4));
}

void BookmarksBarView::updateInsertIndexAtPoint(QPointF point)
{
    // The callback is asked only about buttons that have a frame, and frames never outnumber
    // buttons, so its index needs no check.
    const BookmarksBarDrop drop = dropPositionAt(mLayout, point, [this](int button) {
        const BookmarkPtr& bookmark = mBookmarkButtons[button]->bookmark();
        return bookmark && bookmark->isFolderType() && bookmark->isMutable();
    });
    mIndicatorIndex = drop.insertIndex;
    setDropAcceptFolderIndex(drop.folderIndex);
    update();
}

// Keeps the button of the target folder pressed and releases the one before it. The range checks
// matter because updateBookmarkButtons empties the list before it resets the old index.
void BookmarksBarView::setDropAcceptFolderIndex(int index)
{
    if (mDropAcceptFolderIndex != index && mDropAcceptFolderIndex >= 0
        && mDropAcceptFolderIndex < mBookmarkButtons.size())
        mBookmarkButtons[mDropAcceptFolderIndex]->setDown(false);
    if (index >= 0 && index < mBookmarkButtons.size())
        mBookmarkButtons[index]->setDown(true);
    mDropAcceptFolderIndex = index;
}

void BookmarksBarView::resetDropPosition()
{
    mIndicatorIndex = -1;
    setDropAcceptFolderIndex(-1);
    update();
}

void BookmarksBarView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!offersBookmarks(*event->mimeData())) {
        event->ignore();
        return;
    }
    updateInsertIndexAtPoint(event->position());
    // Copy, whatever the source proposed, so that a source which deletes after a move keeps its
    // bookmarks.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BookmarksBarView::dragMoveEvent(QDragMoveEvent* event)
{
    // The formats are not tested again: Qt sends moves only after the enter event was accepted.
    updateInsertIndexAtPoint(event->position());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BookmarksBarView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    resetDropPosition();
}

void BookmarksBarView::dropEvent(QDropEvent* event)
{
    const QMimeData& data = *event->mimeData();
    updateInsertIndexAtPoint(event->position());
    // Both are copied before the reset clears them, and neither may be read from the members
    // later, as rebuilding the bar resets them too.
    const int insertIndex = mIndicatorIndex;
    const int folderIndex = mDropAcceptFolderIndex;
    resetDropPosition();
    // The bookmark form comes first because it carries folders with their children. When it is
    // present but malformed, the drop is ignored without trying the links.
    const std::optional<BookmarkList> bookmarks = data.hasFormat(kBookmarkMimeType)
        ? readBookmarksFromPasteboard(data)
        : readLinksAsBookmarksFromPasteboard(data);
    if (!bookmarks || bookmarks->empty()) {
        event->ignore();
        return;
    }
    // A first drop onto the own bar of a first run makes its folder.
    if (!mBookmarksBar && barBrowser() != Bookmark::kSafariBrowser) {
        // Without a folder there were no buttons, so the insert index found above is 0 and stays
        // valid for the folder set here.
        if (BookmarkStorage* storage = BookmarkStorage::sharedInstance())
            setBookmarksBar(storage->makeYomiraBookmarksBar());
    }
    // The folder refuses what it may not take (another browser's bar is read-only); the change
    // it announces rebuilds the bar.
    if (insertIndex >= 0 && mBookmarksBar)
        mBookmarksBar->insertChildren(*bookmarks, insertIndex);
    else if (folderIndex >= 0 && folderIndex < mBookmarkButtons.size())
        mBookmarkButtons[folderIndex]->bookmark()->addChildren(*bookmarks);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
