/*
 * Presents the download centre's list as a flat list model by keeping its rows in mRows and
 * bringing them in line when the centre signals. Additions and removals both run follow(), which
 * works out the difference itself; status changes run refresh(), which just announces the rows.
 * Addresses travel the other way: importUrls() hands pasted or dropped ones to the centre and adds
 * no row itself. Their rows appear through follow().
 */
#include "dictmanager/downloads/DownloadsWindowModel.h"

#include <QLoggingCategory>
#include <QMimeData>
#include <QUrl>

#include "dictmanager/downloads/DownloadCenter.h"
#include "gui/core/Pasteboard.h"

Q_LOGGING_CATEGORY(lcDownloadsWindow, "yomira.dictmanager.downloads.window")

namespace {

constexpr char kUriList[] = "text/uri-list";
constexpr char kPlainText[] = "text/plain";

} // namespace

// Downloads present before the model was made show without a signal, because mRows starts from the
// centre's list. The centre must outlive the model.
DownloadsWindowModel::DownloadsWindowModel(DownloadCenter& center, QObject* parent)
    : QAbstractListModel(parent)
    , mCenter(center)
    , mRows(center.downloadItems())
{
    connect(&center, &DownloadCenter::downloadsAdded, this, &DownloadsWindowModel::follow);
    connect(&center, &DownloadCenter::downloadsRemoved, this, &DownloadsWindowModel::follow);
    connect(&center, &DownloadCenter::statusChanged, this, &DownloadsWindowModel::refresh);
}

DownloadHistoryItem DownloadsWindowModel::itemAt(int row) const
{
    // A row outside the list, such as the -1 of an invalid index, gives a default-made item
    // instead of reading out of bounds.
    return row >= 0 && row < mRows.size() ? mRows[row] : DownloadHistoryItem();
}

DownloadRowState DownloadsWindowModel::rowStateOf(const DownloadHistoryItem& item)
{
    DownloadRowState row;
    row.status = item.status();
    row.fileName = item.downloadedFileName();
    row.icon = item.icon();
    row.expectedLength = item.expectedLength();
    row.downloadedLength = item.downloadedLength();
    row.startTime = item.startTime();
    row.endTime = item.endTime();
    row.errorText = item.errorText();
    row.host = QUrl(item.URLString()).host();
    return row;
}

int DownloadsWindowModel::importUrls(const QMimeData* data)
{
    int started = 0;
    for (const QUrl& url : urlsFromPasteboard(data).value_or(QList<QUrl> {})) {
        qCInfo(lcDownloadsWindow).noquote() << url.toString();
        mCenter.downloadURL(url);
        // Counts addresses handed over, not downloads that succeed: three addresses give 3 even if
        // one fails later.
        ++started;
    }
    return started;
}

int DownloadsWindowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

QVariant DownloadsWindowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    const DownloadHistoryItem& item = mRows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return item.downloadedFileName();
    case Qt::ToolTipRole:
        // The row has room for only the start of a failure's reason.
        if (item.status() == DownloadHistoryItem::Failed && !item.errorText().isEmpty())
            return item.URLString() + QLatin1Char('\n') + item.errorText();
        return item.URLString();
    case kDownloadRowStateRole:
        return QVariant::fromValue(rowStateOf(item));
    default:
        return {};
    }
}

Qt::ItemFlags DownloadsWindowModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the area outside the rows. It accepts drops, while a row can be
    // dragged out but takes no drop onto itself.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList DownloadsWindowModel::mimeTypes() const
{
    return { QString::fromLatin1(kUriList), QString::fromLatin1(kPlainText) };
}

QMimeData* DownloadsWindowModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    QStringList lines;
    for (const QModelIndex& index : indexes) {
        const QString address = itemAt(index.row()).URLString();
        // Skipped in both lists, so line n of the text stays the address of URL n.
        if (address.isEmpty())
            continue;
        urls << QUrl(address);
        lines << address;
    }
    // setUrls fills text/uri-list and setText fills text/plain, the two formats mimeTypes() names.
    // The caller takes ownership.
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

Qt::DropActions DownloadsWindowModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions DownloadsWindowModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

bool DownloadsWindowModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    // Judges the content, not the format: plain text without an address is turned down. The drop
    // position is ignored, since the centre's list decides where a new row goes.
    return !urlsFromPasteboard(data).value_or(QList<QUrl> {}).isEmpty();
}

bool DownloadsWindowModel::dropMimeData(
    const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&)
{
    return importUrls(data) > 0;
}

// Removes first, then inserts, one row per step, so that the view keeps the selection of the rows
// that stay. With rows A, B, C and a centre list A, C, D, B goes from row 1, A and C match, and D
// is inserted at row 2, the end, so rowsAppended follows.
void DownloadsWindowModel::follow()
{
    const DownloadHistoryItems& items = mCenter.downloadItems();
    // Runs from the end, so that a removal shifts only rows already checked.
    for (qsizetype row = mRows.size() - 1; row >= 0; --row) {
        if (items.contains(mRows[row]))
            continue;
        beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
        mRows.removeAt(row);
        endRemoveRows();
    }
    bool appended = false;
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (row < mRows.size() && mRows[row] == items[row])
            continue;
        // Rows above this one already match, so finding the item in mRows means it sits further
        // down: A, B against B, A resets at row 0.
        if (mRows.contains(items[row])) {
            // The list was put in another order: no row can keep its place.
            beginResetModel();
            mRows = items;
            endResetModel();
            return;
        }
        beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
        mRows.insert(row, items[row]);
        endInsertRows();
        // An insert in the middle does not count. Several rows added at the end give one signal,
        // after the last insert.
        appended = appended || row == mRows.size() - 1;
    }
    if (appended)
        emit rowsAppended();
}

void DownloadsWindowModel::refresh(const DownloadHistoryItems& changed)
{
    for (const DownloadHistoryItem& item : changed) {
        // indexOf gives -1 for a download without a row, which is skipped. No row is replaced:
        // dataChanged makes the view ask data() again.
        const qsizetype row = mRows.indexOf(item);
        if (row >= 0)
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
    }
}
