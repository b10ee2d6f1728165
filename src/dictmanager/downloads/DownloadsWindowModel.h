#pragma once

// The rows of the downloads window: one per item of the download centre's list, in its order,
// following the centre's signals (rows inserted and removed as items come and go, so the
// selection stays on the items it was on). Each row's kDownloadRowStateRole is what the status
// cell paints, its tool tip the address (and a failure's whole reason); dropped or pasted web
// addresses start downloads. Main thread only.
//
//   DownloadsWindowModel rows(DownloadCenter::sharedInstance());
//   rows.importUrls(clipboard->mimeData());   // -> the number started

#include <QAbstractListModel>

#include "dictmanager/downloads/DownloadHistoryItem.h"
#include "dictmanager/downloads/DownloadStatusCell.h"

class DownloadCenter;
class QMimeData;

class DownloadsWindowModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit DownloadsWindowModel(DownloadCenter& center, QObject* parent = nullptr);

    DownloadCenter& center() const { return mCenter; }
    // The row's item; an empty item past the end.
    DownloadHistoryItem itemAt(int row) const;
    // What the cell shows of an item.
    static DownloadRowState rowStateOf(const DownloadHistoryItem& item);

    // Starts a download for each web address of the data (urlsFromPasteboard), in order:
    // the number started.
    int importUrls(const QMimeData* data);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows drag out as their addresses; web addresses drop in as new downloads.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
        const QModelIndex& parent) override;

signals:
    // Rows joined at the end (the window scrolls to them).
    void rowsAppended();

private:
    // Brings the rows in line with the centre's list.
    void follow();
    void refresh(const DownloadHistoryItems& changed);

    DownloadCenter& mCenter;
    DownloadHistoryItems mRows;
};
