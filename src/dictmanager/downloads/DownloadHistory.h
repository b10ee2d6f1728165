#pragma once

// The download history: day groups of download items read from "Downloads.plist", and that
// file's format. The file's root dictionary holds one array of item dictionaries per day, under
// the day's text ("2026-12-14 09:30:00 +0000"), and the download centre's current items under
// "ActiveItems". The application loads it at launch and saves it at quit. Main thread only.
//
//   DownloadHistory history(center);
//   history.loadFromFile(path);   // the centre's list is the saved "ActiveItems"
//   history.saveToFile(path);     // written atomically

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "dictmanager/downloads/DownloadHistoryItem.h"

class DownloadCenter;

class DownloadHistory : public QObject {
    Q_OBJECT

public:
    // The file name in the data folder.
    static constexpr char kFileName[] = "Downloads.plist";
    // The root key of the current items.
    static constexpr char kActiveItemsKey[] = "ActiveItems";

    explicit DownloadHistory(DownloadCenter& center, QObject* parent = nullptr);

    // The application's history over the application's download centre.
    static DownloadHistory& sharedInstance();

    // Reads the file: the day groups (an address already read in another group is skipped) and
    // the centre's list from "ActiveItems" (paused when it can be continued; finished when its
    // whole length arrived, else failed). Entries that are not item dictionaries are skipped
    // and logged, and skipped is set; the rest load. False, nothing changed, when the file is
    // missing or no property-list dictionary.
    bool loadFromFile(const QString& path, bool* skipped = nullptr);
    // Writes the day groups and the centre's current items, atomically; false when the file
    // could not be written (the old one is then as it was).
    bool saveToFile(const QString& path) const;

    // Sent for each download the browser begins; the history keeps nothing of a run.
    void addItem(const DownloadHistoryItem&) { }
    // Removes the days' groups, and each item from the first day that holds it.
    void removeItems(const QList<QDateTime>& days, const DownloadHistoryItems& items);
    void removeAllItems();

    // The days, oldest first.
    QList<QDateTime> orderedLastVisitedDays() const { return mLastVisitedDays; }
    // The day's items; empty when there is no such day.
    DownloadHistoryItems orderedItemsLastVisitedOnDay(const QDateTime& day) const;

    // The text of a day key and back; an invalid date for a text that is not one.
    static QString dayKey(const QDateTime& day);
    static QDateTime dayFromKey(const QString& key);

signals:
    // After every successful load.
    void itemsAdded();
    // After removeItems, with what it was given.
    void itemsRemoved(const QList<QDateTime>& days, const DownloadHistoryItems& items);

private:
    void rebuildDayList();

    DownloadCenter& mCenter;
    QSet<QString> mURLs;
    QList<QDateTime> mLastVisitedDays;
    QHash<QDateTime, DownloadHistoryItems> mDownloadItems;
};
