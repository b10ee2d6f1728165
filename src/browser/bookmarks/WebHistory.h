#pragma once

// The web history: the pages visited in browser windows, each once with its title, last visit
// and visit count, grouped by calendar day, newest first. Kept in "History.plist" in the data
// folder as an XML property list of our own layout; it tells of its changes so that the file
// is saved a while later and the address completion and the History menu follow. Main thread
// only.
//
//   WebHistory& history = WebHistory::sharedInstance();
//   history.recordVisit("https://jisho.org/", "Jisho");
//   for (const QDate& day : history.orderedLastVisitedDays())
//       for (const WebHistoryItem& item : history.orderedItemsLastVisitedOnDay(day)) ...

#include <optional>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

struct WebHistoryItem {
    QString urlString;
    QString title;
    QDateTime lastVisitedDate;
    int visitCount = 0;
    bool operator==(const WebHistoryItem&) const = default;
};
using WebHistoryItems = QList<WebHistoryItem>;
Q_DECLARE_METATYPE(WebHistoryItem)

class WebHistory : public QObject {
    Q_OBJECT

public:
    static inline const QString kFileName = QStringLiteral("History.plist");

    static WebHistory& sharedInstance();
    // The file in the data folder.
    static QString historyPath();

    explicit WebHistory(QObject* parent = nullptr);

    // A page was visited: a new item, or the page's item with a later visit, one visit more and
    // the new title (an empty title keeps the old one). Announced as added either way.
    void recordVisit(const QString& urlString, const QString& title,
        const QDateTime& when = QDateTime::currentDateTime());

    // The days with history, newest first (local time).
    std::vector<QDate> orderedLastVisitedDays() const;
    // The items last visited on the day, newest first.
    WebHistoryItems orderedItemsLastVisitedOnDay(const QDate& day) const;
    // Every item, newest first.
    const WebHistoryItems& items() const { return mItems; }
    std::optional<WebHistoryItem> itemForURLString(const QString& urlString) const;
    // The addresses, newest first: the address completion's source.
    QStringList urlStrings() const;

    void removeItems(const QStringList& urlStrings);
    void removeAllItems();

    // The history as its file holds it, and back; nothing for a list of another layout.
    QVariant propertyList() const;
    static std::optional<WebHistoryItems> itemsFromPropertyList(const QVariant& list);
    // Replaces the items by the file's (without announcing each); false, the history as it
    // was, for a file that cannot be read as a history.
    bool loadFromFile(const QString& path, QString* error = nullptr);
    // Writes the file atomically.
    bool saveToFile(const QString& path, QString* error = nullptr) const;

signals:
    void itemsAdded(const WebHistoryItems& items);
    void itemsRemoved(const WebHistoryItems& items);
    void allItemsRemoved();
    // The whole list was replaced by a file's.
    void itemsLoaded();

private:
    WebHistoryItems mItems; // newest first
};
