/*
 * Keeps the visited pages in one list, unique by address and sorted newest first, and answers the
 * queries by scanning it. Recording a visit takes the page's old entry out and puts the merged one
 * in at its sorted place; loading checks, merges and sorts a file's entries before they replace
 * the list. Grouping by day depends on that order. Signals go out after the list has changed, so
 * receivers can read the new state. Dates are written to the file in UTC and turned into local
 * time for grouping.
 */
#include "browser/bookmarks/WebHistory.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "util/files/DataFolder.h"
#include "util/files/PropertyList.h"

namespace {

// The file: { "WebHistoryFileVersion": 1, "WebHistoryDates": [ { "URLString", "Title",
// "LastVisitedDate", "VisitCount" }, ... ] }, newest first.
constexpr qint64 kFileVersion = 1;
const QString kVersionKey = QStringLiteral("WebHistoryFileVersion");
const QString kItemsKey = QStringLiteral("WebHistoryDates");
const QString kURLStringKey = QStringLiteral("URLString");
const QString kTitleKey = QStringLiteral("Title");
const QString kDateKey = QStringLiteral("LastVisitedDate");
const QString kCountKey = QStringLiteral("VisitCount");

// Strictly newer: two visits of the same instant come neither before the other, which lower_bound
// and stable_sort require of a comparison.
bool newerFirst(const WebHistoryItem& a, const WebHistoryItem& b)
{
    return a.lastVisitedDate > b.lastVisitedDate;
}

// Turns one entry of the file into an item, or nothing when it is malformed. Address and date are
// required; title and count may be absent, but when present they must have the expected type.
std::optional<WebHistoryItem> itemFromPropertyList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap node = value.toMap();
    const QVariant address = node.value(kURLStringKey);
    const QVariant title = node.value(kTitleKey);
    const QVariant date = node.value(kDateKey);
    const QVariant count = node.value(kCountKey);
    if (address.typeId() != QMetaType::QString || address.toString().isEmpty()
        || date.typeId() != QMetaType::QDateTime || !date.toDateTime().isValid()
        || (title.isValid() && title.typeId() != QMetaType::QString)
        || (count.isValid() && count.typeId() != QMetaType::LongLong))
        return std::nullopt;
    // An absent count reads as 0 and is raised to 1, since a listed page was visited at least
    // once. A count too large for an int is held at INT_MAX, so the cast cannot overflow.
    return WebHistoryItem { address.toString(), title.toString(), date.toDateTime().toLocalTime(),
        static_cast<int>(std::clamp<qint64>(count.toLongLong(), 1, INT_MAX)) };
}

} // namespace

WebHistory& WebHistory::sharedInstance()
{
    static WebHistory history;
    return history;
}

QString WebHistory::historyPath()
{
    return QString::fromStdString(dataFolderPath(kFileName.toStdString()));
}

WebHistory::WebHistory(QObject* parent)
    : QObject(parent)
{
}

// The page's entry is replaced, not edited in place, because its new date changes its position. A
// visit dated earlier than others is sorted in below them instead of going to the front. An empty
// address is ignored without a signal.
void WebHistory::recordVisit(const QString& urlString, const QString& title, const QDateTime& when)
{
    if (urlString.isEmpty())
        return;
    WebHistoryItem item { urlString, title, when, 1 };
    const auto known = std::find_if(mItems.begin(), mItems.end(),
        [&](const WebHistoryItem& old) { return old.urlString == urlString; });
    if (known != mItems.end()) {
        // Count and title are taken over before the erase, which makes the iterator invalid. A
        // page with 3 visits comes out with 4.
        item.visitCount = known->visitCount + 1;
        if (item.title.isEmpty())
            item.title = known->title;
        mItems.erase(known);
    }
    // Ahead of the visits of the same instant: they were recorded before this one.
    mItems.insert(std::lower_bound(mItems.begin(), mItems.end(), item, newerFirst), item);
    // Receivers get the merged item, with its full count and the title kept.
    emit itemsAdded({ item });
}

std::vector<QDate> WebHistory::orderedLastVisitedDays() const
{
    // The items stand newest first, so their days do too.
    std::vector<QDate> days;
    for (const WebHistoryItem& item : mItems) {
        // The day is the local one: a visit at 23:30 UTC belongs to the next day where the clock
        // is an hour ahead. As equal days stand together, comparing with the last day found is
        // enough to list each once.
        const QDate day = item.lastVisitedDate.toLocalTime().date();
        if (days.empty() || days.back() != day)
            days.push_back(day);
    }
    return days;
}

WebHistoryItems WebHistory::orderedItemsLastVisitedOnDay(const QDate& day) const
{
    // Copying in list order keeps the result newest first; a day without visits gives an empty
    // list.
    WebHistoryItems items;
    std::copy_if(mItems.begin(), mItems.end(), std::back_inserter(items),
        [&](const WebHistoryItem& item) { return item.lastVisitedDate.toLocalTime().date() == day; });
    return items;
}

std::optional<WebHistoryItem> WebHistory::itemForURLString(const QString& urlString) const
{
    const auto found = std::find_if(mItems.begin(), mItems.end(),
        [&](const WebHistoryItem& item) { return item.urlString == urlString; });
    if (found == mItems.end())
        return std::nullopt;
    return *found;
}

QStringList WebHistory::urlStrings() const
{
    QStringList addresses;
    addresses.reserve(mItems.size());
    for (const WebHistoryItem& item : mItems)
        addresses << item.urlString;
    return addresses;
}

// The items are copied out while they are being removed, so that the signal can still carry them.
// Addresses not in the history are skipped, and when nothing matched no signal is sent.
void WebHistory::removeItems(const QStringList& urlStrings)
{
    WebHistoryItems removed;
    mItems.removeIf([&](const WebHistoryItem& item) {
        if (!urlStrings.contains(item.urlString))
            return false;
        removed << item;
        return true;
    });
    if (!removed.isEmpty())
        emit itemsRemoved(removed);
}

void WebHistory::removeAllItems()
{
    mItems.clear();
    // Sent even when the list was already empty.
    emit allItemsRemoved();
}

QVariant WebHistory::propertyList() const
{
    QVariantList items;
    for (const WebHistoryItem& item : mItems) {
        // The count is widened to qint64 because reading accepts no other integer type.
        items << QVariantMap {
            { kURLStringKey, item.urlString },
            { kTitleKey, item.title },
            { kDateKey, item.lastVisitedDate.toUTC() },
            { kCountKey, qint64(item.visitCount) },
        };
    }
    return QVariantMap { { kVersionKey, kFileVersion }, { kItemsKey, items } };
}

// One malformed entry refuses the whole list, so a damaged file is not taken for a shorter
// history.
std::optional<WebHistoryItems> WebHistory::itemsFromPropertyList(const QVariant& list)
{
    if (list.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap root = list.toMap();
    const QVariant version = root.value(kVersionKey);
    const QVariant entries = root.value(kItemsKey);
    if (version.typeId() != QMetaType::LongLong || version.toLongLong() != kFileVersion
        || entries.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    WebHistoryItems items;
    for (const QVariant& entry : entries.toList()) {
        std::optional<WebHistoryItem> item = itemFromPropertyList(entry);
        if (!item)
            return std::nullopt;
        // One item per page: the newest visit wins.
        const auto known = std::find_if(items.begin(), items.end(),
            [&](const WebHistoryItem& old) { return old.urlString == item->urlString; });
        if (known == items.end())
            items << *item;
        else if (newerFirst(*item, *known))
            *known = *item;
    }
    // The file may be out of order, and a merge may have put a newer date in an older place;
    // sorting restores the order the day grouping needs. Entries of the same instant keep their
    // order in the file.
    std::stable_sort(items.begin(), items.end(), newerFirst);
    return items;
}

bool WebHistory::loadFromFile(const QString& path, QString* error)
{
    const std::optional<QVariant> list = readPropertyListFile(path, error);
    if (!list)
        return false;
    std::optional<WebHistoryItems> items = itemsFromPropertyList(*list);
    if (!items) {
        if (error)
            *error = QStringLiteral("not a web history");
        return false;
    }
    // The list is replaced only here, after all checks have passed, which is why a failed load
    // leaves the history as it was.
    mItems = std::move(*items);
    emit itemsLoaded();
    return true;
}

bool WebHistory::saveToFile(const QString& path, QString* error) const
{
    // The folder may not exist yet when the history is first saved.
    QDir().mkpath(QFileInfo(path).path());
    return writePropertyListFile(path, propertyList(), error);
}
