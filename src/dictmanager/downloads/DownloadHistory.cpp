/*
 * Turns the property list of past downloads into groups by day and back again. Loading checks the
 * types it finds, files the entries of day keys under their dates, and hands those under
 * "ActiveItems" to the download centre with a status worked out from their lengths and resume
 * data. Saving goes the other way and takes the centre's list as it stands at that moment. Three
 * members describe the same groups: the hash holds them, the day list orders them, and the address
 * set keeps a load from taking an address twice.
 */
#include "dictmanager/downloads/DownloadHistory.h"

#include <algorithm>

#include <QFileInfo>
#include <QLoggingCategory>

#include "dictmanager/downloads/DownloadCenter.h"
#include "util/files/PropertyList.h"

Q_LOGGING_CATEGORY(lcDownloadHistory, "yomira.downloads.history")

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The keys an item dictionary may hold, with the type each must have.
bool isItemDictionary(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap item = value.toMap();
    // Keys not tested below pass with any type, because fromHistoryDictionary copies just the keys
    // it knows. An empty dictionary passes too.
    for (auto entry = item.cbegin(); entry != item.cend(); ++entry) {
        const int type = entry.value().typeId();
        const QString& key = entry.key();
        if (key == u"DownloadedLength" || key == u"ExpectedLength") {
            // The type must match exactly: a length stored as text or as a plain int refuses the
            // whole item, not just that key.
            if (type != QMetaType::LongLong)
                return false;
        } else if (key == u"ResumeInfo") {
            if (type != QMetaType::QVariantMap)
                return false;
        } else if (key == u"URLString" || key == u"FileName" || key == u"RelatedURLString"
            || key == u"FilePath") {
            if (type != QMetaType::QString)
                return false;
        }
    }
    return true;
}

// The item dictionaries of an array; anything else is skipped with a log line.
QList<QVariantMap> itemDictionaries(const QString& key, const QVariant& value, bool& skipped)
{
    QList<QVariantMap> items;
    if (value.typeId() != QMetaType::QVariantList) {
        qCWarning(lcDownloadHistory) << "Downloads.plist: skipped" << key << "(not an array)";
        skipped = true;
        return items;
    }
    const QVariantList list = value.toList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (isItemDictionary(list[i])) {
            items.append(list[i].toMap());
        } else {
            qCWarning(lcDownloadHistory) << "Downloads.plist: skipped item" << i << "of" << key;
            skipped = true;
        }
    }
    return items;
}

// A restored current item: paused when it can continue, finished when its whole length arrived,
// failed otherwise (it was running or broke off without a way to continue).
DownloadHistoryItem::Status restoredStatus(const DownloadHistoryItem& item)
{
    // Resume data is tested first, so a partly loaded item that can continue is paused and does
    // not reach the length test, which would call it failed.
    if (!item.resumeInfo().isEmpty())
        return DownloadHistoryItem::Paused;
    const int64_t expected = item.expectedLength();
    if (expected < 0 || item.downloadedLength() >= expected)
        return DownloadHistoryItem::Finished;
    return DownloadHistoryItem::Failed;
}

} // namespace

// The centre is kept by reference and must outlive the history.
DownloadHistory::DownloadHistory(DownloadCenter& center, QObject* parent)
    : QObject(parent)
    , mCenter(center)
{
}

DownloadHistory& DownloadHistory::sharedInstance()
{
    // Created on the first call and not deleted, so no destructor of it runs at program exit, when
    // the objects it refers to may already be gone.
    static DownloadHistory* history = new DownloadHistory(DownloadCenter::sharedInstance());
    return *history;
}

QString DownloadHistory::dayKey(const QDateTime& day)
{
    const int offset = day.offsetFromUtc();
    // The sign is written separately, so the division works on the absolute value: -12600 seconds
    // give 210 minutes and "-0330", 19800 give 330 and "+0530".
    const int minutes = std::abs(offset) / 60;
    return day.toString(kDayFormat)
        + QStringLiteral(" %1%2%3")
              .arg(QLatin1Char(offset < 0 ? '-' : '+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime DownloadHistory::dayFromKey(const QString& key)
{
    // "yyyy-MM-dd HH:mm:ss +hhmm"
    if (key.size() != 25 || key[19] != u' ' || (key[20] != u'+' && key[20] != u'-'))
        return {};
    // This first reads the text as local time. setOffsetFromUtc below keeps the clock reading and
    // replaces the offset, so "2026-12-14 09:30:00 +0100" becomes 09:30 at 3600 seconds, which is
    // 08:30 UTC.
    QDateTime local = QDateTime::fromString(key.left(19), kDayFormat);
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = key.mid(21, 2).toInt(&hoursOk);
    const int minutes = key.mid(23, 2).toInt(&minutesOk);
    if (!local.isValid() || !hoursOk || !minutesOk || minutes > 59 || hours > 14)
        return {};
    const int offset = (key[20] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    local.setOffsetFromUtc(offset);
    return local;
}

bool DownloadHistory::loadFromFile(const QString& path, bool* skipped)
{
    bool skippedAny = false;
    if (skipped)
        *skipped = false;
    // A missing file leaves skipped false while an unreadable one sets it, so the caller can tell
    // a first start from a damaged file.
    if (!QFileInfo(path).isFile())
        return false;
    QString error;
    const std::optional<QVariant> root = readPropertyListFile(path, &error);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcDownloadHistory).noquote()
            << "Downloads.plist not read:" << (root ? QStringLiteral("no dictionary") : error);
        if (skipped)
            *skipped = true;
        return false;
    }
    const QVariantMap map = root->toMap();
    // The map runs in key order, so when two day groups hold one address, the group whose key text
    // sorts first keeps it.
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (entry.key() == QLatin1String(kActiveItemsKey)) {
            DownloadHistoryItems active;
            for (const QVariantMap& saved :
                itemDictionaries(entry.key(), entry.value(), skippedAny)) {
                DownloadHistoryItem item = DownloadHistoryItem::fromHistoryDictionary(saved);
                item.setStatus(restoredStatus(item));
                active.append(item);
            }
            // This replaces the centre's list, and happens just when the key is present; a file
            // without it leaves the centre as it was.
            mCenter.setDownloadItems(active);
            continue;
        }
        const QDateTime day = dayFromKey(entry.key());
        if (!day.isValid()) {
            qCWarning(lcDownloadHistory) << "Downloads.plist: skipped the key" << entry.key();
            skippedAny = true;
            continue;
        }
        // Dates compare by moment, not by text: "09:30:00 +0000" and "10:30:00 +0100" of one day
        // are the same key and share a group.
        if (!mLastVisitedDays.contains(day))
            mLastVisitedDays.append(day);
        // Entries are added to whatever the group already holds, so a second load does not start
        // afresh. The group exists from here on even if none of its entries is kept.
        DownloadHistoryItems& items = mDownloadItems[day];
        for (const QVariantMap& saved : itemDictionaries(entry.key(), entry.value(), skippedAny)) {
            const QString url = saved.value(QStringLiteral("URLString")).toString();
            // Hand-made entries without an address are kept; they cannot repeat one.
            if (!url.isEmpty()) {
                // A repeated address is dropped without setting skipped, as it is no damage to the
                // file.
                if (mURLs.contains(url))
                    continue;
                mURLs.insert(url);
            }
            items.append(DownloadHistoryItem::fromHistoryDictionary(saved));
        }
    }
    // Text order is not time order when offsets differ: "08:00:00 +0000" sorts before "09:30:00
    // +0200", which is the earlier moment (07:30 UTC).
    std::sort(mLastVisitedDays.begin(), mLastVisitedDays.end());
    if (skipped)
        *skipped = skippedAny;
    emit itemsAdded();
    return true;
}

bool DownloadHistory::saveToFile(const QString& path) const
{
    QVariantMap root;
    for (auto day = mDownloadItems.cbegin(); day != mDownloadItems.cend(); ++day) {
        QVariantList items;
        for (const DownloadHistoryItem& item : day.value())
            items.append(item.historyDictionary());
        root.insert(dayKey(day.key()), items);
    }
    QVariantList active;
    for (const DownloadHistoryItem& item : mCenter.downloadItems())
        active.append(item.historyDictionary());
    // Written even when the list is empty, so the next load clears the centre's list instead of
    // leaving it alone.
    root.insert(QLatin1String(kActiveItemsKey), active);
    QString error;
    if (writePropertyListFile(path, root, &error))
        return true;
    qCWarning(lcDownloadHistory).noquote() << "Downloads.plist not saved:" << error;
    return false;
}

void DownloadHistory::removeItems(const QList<QDateTime>& days, const DownloadHistoryItems& items)
{
    // Whole groups go first; the search below still meets their days in the day list, finds no
    // group and moves on.
    for (const QDateTime& day : days)
        mDownloadItems.remove(day);
    for (const DownloadHistoryItem& item : items) {
        for (const QDateTime& day : std::as_const(mLastVisitedDays)) {
            auto group = mDownloadItems.find(day);
            // Items match by UUID, so they must be copies of those held here; an item built anew
            // from the same dictionary matches nothing.
            if (group != mDownloadItems.end() && group->removeOne(item))
                break;
        }
    }
    // Must follow both removals, because it derives the days and addresses from the groups left.
    // It frees the removed addresses for a later load.
    rebuildDayList();
    emit itemsRemoved(days, items);
}

void DownloadHistory::removeAllItems()
{
    mDownloadItems.clear();
}

DownloadHistoryItems DownloadHistory::orderedItemsLastVisitedOnDay(const QDateTime& day) const
{
    return mDownloadItems.value(day);
}

// The day list and the address set again from the groups that remain.
void DownloadHistory::rebuildDayList()
{
    mURLs.clear();
    QList<QDateTime> days;
    for (const QDateTime& day : std::as_const(mLastVisitedDays)) {
        // A day is dropped when its group is gone from the hash. A group emptied item by item is
        // still there and keeps its day. Walking the old list preserves its order, so no new sort
        // is needed.
        const auto group = mDownloadItems.constFind(day);
        if (group == mDownloadItems.cend())
            continue;
        days.append(day);
        for (const DownloadHistoryItem& item : *group)
            mURLs.insert(item.URLString());
    }
    mLastVisitedDays = days;
}
