#pragma once

// The downloads window: the download centre's list, one row per download drawn by the status
// cell, with a Clear button. Web addresses pasted (Ctrl+V) or dropped on the list start
// downloads; text without one starts nothing and beeps. Copy hands the selected downloads to
// the bookmarks writer as bookmarks. The Delete key removes the selected downloads on key-up;
// Clear removes those that are not running, and with Alt held all of them. A click held for
// 0.3 s, or a right click, opens a row's menu. The frame is kept under "DownloadPanelFrame".
// Main thread only.
//
//   DownloadsWindow::showShared();                  // Display > Show Downloads
//   DownloadsWindow::openOnFirstDownload();         // as "web:downloadNotification" says

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "browser/Bookmark.h"
#include "dictmanager/downloads/DownloadHistoryItem.h"
#include "dictmanager/downloads/DownloadStatusCell.h"

class DownloadCenter;
class DownloadsTableView;
class DownloadsWindowModel;
class QMenu;
class QMimeData;
class QPushButton;

class DownloadsWindow : public QWidget {
    Q_OBJECT

public:
    // Where copied downloads go as bookmarks; without one their addresses go to the clipboard.
    using BookmarksWriter = std::function<void(const BookmarkList&)>;
    static void setBookmarksWriter(BookmarksWriter writer);

    explicit DownloadsWindow(DownloadCenter& center, QWidget* parent = nullptr);
    ~DownloadsWindow() override;

    // The window over the application's download centre, made on first use.
    static DownloadsWindow& sharedWindow();
    // Shows the shared window in front.
    static void showShared();
    // From now on the shared window opens when the centre asks for it (the first download
    // after launch, as "web:downloadNotification" says). Once per process.
    static void openOnFirstDownload();

    DownloadsTableView& table() const { return *mTable; }
    DownloadsWindowModel& model() const { return *mModel; }
    // The row menu, open after a held or right click.
    QMenu& rowMenu() const { return *mRowMenu; }

    // The selected downloads in row order; empty when none is selected.
    DownloadHistoryItems selectedDownloadItems() const;

    // Starts the web addresses of the data: their number; a beep when there is none.
    int importUrls(const QMimeData* data);
    void paste();
    // The selected downloads that have a name and an address, as bookmarks.
    void copy();
    // Removes the download; an unfinished one (running or paused) only when the user confirms
    // it, and then with the partial file it made.
    void deleteItem(const DownloadHistoryItem& item);
    // Removes the selected downloads without asking, keeping their files; the row above the
    // first of them stays selected.
    void deleteSelectedItems();
    // Removes every download that is not running; with Alt held every download.
    void clearView();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void storeFrame() const;
    void restoreFrame();
    void firstButtonPressed(const QModelIndex& index, DownloadStatusCell::FirstButton action);
    void openRowMenu(const QPoint& position);

    DownloadCenter& mCenter;
    DownloadsWindowModel* mModel = nullptr;
    DownloadsTableView* mTable = nullptr;
    QPushButton* mClearButton = nullptr;
    QMenu* mRowMenu = nullptr;
};
