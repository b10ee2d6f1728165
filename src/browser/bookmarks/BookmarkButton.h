#pragma once

// One bookmark on the bookmarks bar: its favicon (when the bar shows favicons), its title cut
// to fit, and for a folder a drop-down arrow (a folder that opens as tabs shows a marker
// instead). The button is 12 to 144 wide. A press on a leaf opens it when released within
// 0.3 s; held longer, or moved more than 2 away, it opens nothing. A press on a folder pops up
// the menu of its contents (nested folders as submenus) on release or after 0.3 s, and at once
// on the arrow (the rightmost 12). In clip mode the button is the bar's clip button: it pops up
// a menu of the bookmarks that did not fit, at once. The button shades itself while pressed,
// while its menu is open and under the mouse. Main thread only.
//
//   auto* button = new BookmarkButton(bar);
//   button->setBookmark(leaf);
//   connect(button, &BookmarkButton::bookmarkClicked, pane, ...);
//   button->setGeometry(QRect(QPoint(8, 2), button->cellSize()));

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include "browser/Bookmark.h"
#include "browser/bookmarks/BookmarkMenus.h"

class BookmarkButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 12;
    static constexpr int kMaximumWidth = 144;
    // The part of a folder button whose press opens the menu at once.
    static constexpr int kArrowZone = 12;

    explicit BookmarkButton(QWidget* parent = nullptr);
    ~BookmarkButton() override;

    // Shows the bookmark: its title and its icon.
    void setBookmark(BookmarkPtr bookmark);
    const BookmarkPtr& bookmark() const { return mBookmark; }
    // Takes the bookmark's title and icon again.
    void refresh();

    bool isClipMenu() const { return mIsClipMenu; }
    void setClipMenu(bool clip);
    // In clip mode, the bookmarks the button stands for.
    void setClipedBookmarks(BookmarkList bookmarks) { mClipedBookmarks = std::move(bookmarks); }
    const BookmarkList& clipedBookmarks() const { return mClipedBookmarks; }

    // Roll-over shading (on by default); switching it off clears it.
    bool tracksMouseInside() const { return mTracksMouseInside; }
    void setTracksMouseInside(bool tracks);
    bool mouseOver() const { return mMouseOver; }

    // Where menu items of the pop-ups go.
    void setMenuOpener(BookmarkOpener open) { mOpen = std::move(open); }
    // The pop-up menu while it is open.
    QMenu* openMenu() const { return mMenu; }

    // The size the bookmark needs: favicon, title and arrow with their gaps, 12 to 144 wide;
    // in clip mode as wide as the clip indicator.
    QSize cellSize() const;
    // The same from the parts' sizes (0 for a part that is not there).
    static QSize cellSizeFor(QSize icon, QSizeF title, int arrowWidth, int clipWidth = 0);
    // The title, shortened with "…" when wider than the width.
    QString truncatedTitleForWidth(int width) const;
    // Whether the bar shows favicons ("web:useFavicon" and "web:faviconBookmarkBar" both on).
    static bool faviconsOnBar();
    // The width of the clip indicator, and of the folder arrow.
    static int clipIndicatorWidth();
    static int arrowWidth();

    QSize sizeHint() const override { return cellSize(); }

signals:
    // A leaf (or a folder that opens as tabs) was clicked.
    void bookmarkClicked(const BookmarkPtr& bookmark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the press is: waiting for the click or the hold, or given up (moved away, or a menu
    // took it).
    enum class Press { None, Waiting, Abandoned, Menu };

    bool isMenuFolder() const;
    // Pops up the folder's or the clip list's menu, which takes the press; false when it would
    // be empty.
    bool popUpMenu();
    void pressClicked();
    void pressHeld();
    void setMouseOver(bool over);

    BookmarkPtr mBookmark;
    BookmarkList mClipedBookmarks;
    bool mIsClipMenu = false;
    bool mTracksMouseInside = true;
    bool mMouseOver = false;
    Press mPress = Press::None;
    BookmarkOpener mOpen;
    QPointer<QMenu> mMenu;
};
