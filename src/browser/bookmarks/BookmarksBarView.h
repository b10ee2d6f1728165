#pragma once

// The strip of a browser window that shows the children of one bookmark folder as a row of
// buttons (BookmarkButton), 4 apart when the bar shows favicons and 8 apart otherwise. Buttons
// that do not fit are gathered behind the clip button at the right end, whose menu lists them.
// Bookmarks, links and pages dragged onto the bar become bookmarks: between two buttons they
// are inserted into the folder, on a button of an editable folder they go into that folder; a
// drop that a folder may not take (another browser's) changes nothing. The bar rebuilds whenever the bookmark storage announces a change.
// Main thread only.
//
//   auto* bar = new BookmarksBarView(pane);
//   bar->showPreferredBar();                  // the folder "web:bookmarksBar" names
//   connect(bar, &BookmarksBarView::bookmarkClicked, ...);

#include <QList>
#include <QWidget>

#include "browser/Bookmark.h"
#include "browser/bookmarks/BookmarksBarLayout.h"

class BookmarkButton;
class QAction;

class BookmarksBarView : public QWidget {
    Q_OBJECT

public:
    explicit BookmarksBarView(QWidget* parent = nullptr);
    ~BookmarksBarView() override;

    // The browser whose bar folder the windows show: "web:bookmarksBar" (0 the other
    // browser's, 1 or 2 the own), the own when the preference is not set.
    static int barBrowser();

    // Shows the folder and rebuilds the buttons; null shows none.
    void setBookmarksBar(BookmarkPtr folder);
    const BookmarkPtr& bookmarksBar() const { return mBookmarksBar; }
    // Shows the shared storage's folder for barBrowser().
    void showPreferredBar();

    // Whether drops are taken.
    void setAcceptDrag(bool accept);

    // Lays the buttons out again.
    void updateButtons();
    // One button per child of the folder, in order, shown or not.
    const QList<BookmarkButton*>& buttons() const { return mBookmarkButtons; }
    // The clip button, or null when every button fits.
    BookmarkButton* clipButton() const;
    const BookmarksBarLayout& buttonLayout() const { return mLayout; }
    int gap() const;

    // The drag under way: where it would insert (-1 none), or the folder button that would
    // take it (-1 none).
    int indicatorIndex() const { return mIndicatorIndex; }
    int dropAcceptFolderIndex() const { return mDropAcceptFolderIndex; }

signals:
    // A button of a leaf was clicked.
    void bookmarkClicked(const BookmarkPtr& bookmark);
    // An item of a folder's or the clip button's menu was chosen (its data: the bookmark's
    // information dictionary).
    void menuItemChosen(QAction* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes one button per child of the folder.
    void updateBookmarkButtons();
    // The drop position for a point of the bar.
    void updateInsertIndexAtPoint(QPointF point);
    void setDropAcceptFolderIndex(int index);
    void resetDropPosition();

    QList<BookmarkButton*> mBookmarkButtons;
    BookmarksBarLayout mLayout;
    int mIndicatorIndex = -1;
    int mDropAcceptFolderIndex = -1;
    BookmarkPtr mBookmarksBar;
};
