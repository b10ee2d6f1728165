#pragma once

// Completion of typed addresses from the web history. One history list serves every instance:
// each address of the history, and for a web address also its host ("http://a.org" for
// "http://a.org/x"), without duplicates, built from the history source on first use and kept
// in step with the history's changes. Main thread only.
//
//   history "http://www.jisho.org/search": "jis" completes to "jisho.org/search", and
//   absoluteURLStringOfCompletedString("jisho.org/search") gives the address back;
//   absoluteURLStringOfCompletedString("foo") gives "http://www.foo.com".

#include <functional>
#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

namespace SRURLComparisonMethods {

// The length of the address's "http://www.", else "http://" prefix (likewise https); 0 for
// none.
qsizetype webPrefixLength(const QString& address);

// Compares two addresses without their "http://www." or "http://" prefix (likewise https),
// ignoring case: "http://www.A.org" and "http://a.org" are equal.
int urlStringCompare(const QString& address, const QString& other);

} // namespace SRURLComparisonMethods

class URLAutoCompleteDataSource {
public:
    // The addresses of the web history, newest day first and each day in its own order (the
    // history store installs it); installing one rebuilds the list on its next use.
    using HistorySource = std::function<QStringList()>;
    static void setHistorySource(HistorySource source);

    // The web history's changes. Removing an address leaves its host in the list.
    static void webHistoryItemsAdded(const QStringList& addresses);
    static void webHistoryItemsRemoved(const QStringList& addresses);
    static void webHistoryAllItemsRemoved();
    static const QStringList& historyList();

    URLAutoCompleteDataSource();

    // The completion of typed text: the first candidate in address order, shown without its
    // scheme (and "www." when only that matches); the text itself when none matches. Text
    // typed with "http://" matches whole addresses and completes to itself.
    QString completedString(const QString& typed);
    // The candidates of the last completion, in address order.
    const QStringList& candidates() const { return mCompletedHistoryURLs; }

    // The address the field's text stands for: the text when it has a scheme, the address a
    // completion showed, "http://" + text when its first path component holds a '.', else
    // "http://www.<first component>.com<rest>"; nothing for empty text.
    std::optional<QString> absoluteURLStringOfCompletedString(const QString& text) const;

private:
    static void addURLStringToHistory(const QString& address);

    QStringList mCompletedHistoryURLs;
    QHash<QString, QString> mURLStringDict; // completion shown -> address
};
