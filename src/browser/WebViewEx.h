#pragma once

// The page view of browser windows. Keypad plus and minus show the next and the previous
// HTML file beside a local page (the folder in file-browser order, wrapping round); other
// keys, and both keys on pages from the web, keep the page's own handling. A dropped bookmark
// opens in the window's browser. The find commands go to the window's find bar. Main thread
// only.
//
//   folder a.htm, b.txt, c.html: keypad plus on a.htm shows c.html, on c.html a.htm again;
//   keypad minus on a.htm shows c.html.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWebEngineView>

#include "browser/bookmarks/BookmarkStorage.h"
#include "browser/FindPanelController.h"

class QMimeData;

class WebViewEx : public QWebEngineView {
    Q_OBJECT

public:
    // The find commands, by the tags of their menu items; 4, 5, 6, 8, 9 and 10 only beep.
    static constexpr int kShowFindPanelTag = 1;
    static constexpr int kFindNextTag = 2;
    static constexpr int kFindPreviousTag = 3;
    static constexpr int kSelectionForFindTag = 7;

    // Reads the bookmarks of a drop, a folder's direct children in its place (the bookmark
    // storage installs it; until then bookmark drops are the page's).
    using BookmarkReader = std::function<BookmarkList(const QMimeData& data)>;
    static void setBookmarkReader(BookmarkReader reader);

    explicit WebViewEx(QWidget* parent = nullptr);

    // The file after (direction 1) or before (-1) the local file whose extension begins with
    // "htm" in any case; the file itself when it is the only one; nothing when the file is not
    // in its folder or no such file is there.
    static std::optional<QString> siblingPage(const QString& path, int direction);
    // Opens that page of the view's page in the window's browser.
    void nextFileForWebView(int direction);

    void setFindPanel(FindPanelController* panel);
    FindPanelController* findPanel() const { return mFindPanel; }
    // The find command of the tag: 1 shows the bar, 2 and 3 search forward and backward, 7
    // takes the page's selection as the text to find; nothing without a bar.
    void performFindPanelAction(int tag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the drag is one of bookmarks that we read ourselves.
    static bool isBookmarkDrag(const QMimeData* data);
    // Accepts a bookmark drag as a copy; false for a drag of the page's.
    bool takeBookmarkDrag(QDragMoveEvent* event) const;

    QPointer<FindPanelController> mFindPanel;
    bool mBookmarkDrag = false;
};
