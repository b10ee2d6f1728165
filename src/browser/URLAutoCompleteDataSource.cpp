/*
 * Typed text is matched against one static list of addresses, built from the history source when
 * first needed and then changed in place by additions and removals. completedString fills the
 * candidates and the map from shown text to address; absoluteURLStringOfCompletedString reads that
 * map, so it resolves what the same instance completed last. The comparison helpers set the web
 * prefix aside, so that candidates sort by host rather than by scheme.
 */
#include "browser/URLAutoCompleteDataSource.h"

#include <algorithm>

#include <QRegularExpression>
#include <QUrl>

namespace {

// Addresses over https are completed as those over http: pages are rarely served otherwise.
const QString kSchemes[] = { QStringLiteral("http://"), QStringLiteral("https://") };
const QString kWww = QStringLiteral("www.");

// The length of the address's web scheme; 0 for none.
qsizetype schemeLength(const QString& address)
{
    for (const QString& scheme : kSchemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    }
    return 0;
}

URLAutoCompleteDataSource::HistorySource& historySource()
{
    static URLAutoCompleteDataSource::HistorySource source;
    return source;
}

// No value means not built yet, while an empty list is a built history without entries; only the
// first makes builtHistory read the source.
std::optional<QStringList>& history()
{
    static std::optional<QStringList> list;
    return list;
}

QStringList& builtHistory()
{
    if (!history()) {
        // The list must exist before the source is read: webHistoryItemsAdded calls builtHistory
        // again, which would otherwise recurse without end.
        history() = QStringList();
        if (historySource())
            URLAutoCompleteDataSource::webHistoryItemsAdded(historySource()());
    }
    return *history();
}

} // namespace

namespace SRURLComparisonMethods {

qsizetype webPrefixLength(const QString& address)
{
    const qsizetype scheme = schemeLength(address);
    if (scheme > 0 && QStringView(address).mid(scheme).startsWith(kWww, Qt::CaseInsensitive))
        return scheme + kWww.size();
    return scheme;
}

int urlStringCompare(const QString& address, const QString& other)
{
    return QStringView(address)
        .mid(webPrefixLength(address))
        .compare(QStringView(other).mid(webPrefixLength(other)), Qt::CaseInsensitive);
}

} // namespace SRURLComparisonMethods

void URLAutoCompleteDataSource::setHistorySource(HistorySource source)
{
    historySource() = std::move(source);
    history().reset();
}

void URLAutoCompleteDataSource::addURLStringToHistory(const QString& address)
{
    // The list must have been built: webHistoryItemsAdded calls builtHistory before it comes here.
    QStringList& list = *history();
    if (const qsizetype scheme = schemeLength(address); scheme > 0) {
        const qsizetype slash = address.indexOf(QLatin1Char('/'), scheme);
        const QString host = address.left(slash);
        if (slash >= 0 && !list.contains(host))
            list << host;
    }
    if (!list.contains(address))
        list << address;
}

void URLAutoCompleteDataSource::webHistoryItemsAdded(const QStringList& addresses)
{
    builtHistory();
    for (const QString& address : addresses)
        addURLStringToHistory(address);
}

void URLAutoCompleteDataSource::webHistoryItemsRemoved(const QStringList& addresses)
{
    QStringList& list = builtHistory();
    for (const QString& address : addresses)
        list.removeAll(address);
}

void URLAutoCompleteDataSource::webHistoryAllItemsRemoved()
{
    builtHistory().clear();
}

const QStringList& URLAutoCompleteDataSource::historyList()
{
    return builtHistory();
}

URLAutoCompleteDataSource::URLAutoCompleteDataSource()
    : mCompletedHistoryURLs(historyList())
{
}

QString URLAutoCompleteDataSource::completedString(const QString& typed)
{
    // Empty text leaves the candidates and the map of the previous completion as they were.
    if (typed.isEmpty())
        return typed;
    mCompletedHistoryURLs.clear();
    mURLStringDict.clear();
    QHash<QString, QString> shownFor;
    const bool typedScheme = schemeLength(typed) > 0;
    for (const QString& address : historyList()) {
        std::optional<QString> shown;
        if (typedScheme) {
            if (address.startsWith(typed))
                shown = typed;
        } else {
            // Addresses without a web scheme lose as much as "http://" would take.
            const qsizetype scheme = std::max<qsizetype>(schemeLength(address), 7);
            const qsizetype www = SRURLComparisonMethods::webPrefixLength(address);
            if (address.size() >= scheme && address.mid(scheme).startsWith(typed))
                shown = address.mid(scheme);
            else if (www > scheme && address.mid(www).startsWith(typed))
                shown = address.mid(www);
        }
        if (!shown)
            continue;
        mCompletedHistoryURLs << address;
        mURLStringDict.insert(*shown, address);
        // Sorting moves the addresses, so the form in which each one matched is kept by address.
        shownFor.insert(address, *shown);
    }
    if (mCompletedHistoryURLs.isEmpty())
        return typed;
    // The sort is stable, so addresses that differ only in prefix or case keep their history
    // order.
    std::stable_sort(mCompletedHistoryURLs.begin(), mCompletedHistoryURLs.end(),
        [](const QString& a, const QString& b) {
            return SRURLComparisonMethods::urlStringCompare(a, b) < 0;
        });
    return shownFor.value(mCompletedHistoryURLs.constFirst());
}

std::optional<QString> URLAutoCompleteDataSource::absoluteURLStringOfCompletedString(
    const QString& text) const
{
    static const QRegularExpression kLineBreaksAtEnds(QStringLiteral(R"(^[\r\n]+|[\r\n]+$)"));
    static const QRegularExpression kTrailingBlanks(QStringLiteral(R"([ \t]+$)"));
    static const QRegularExpression kSchemeOnly(
        QStringLiteral(R"(^(about|mailto|data|file|yomira):)"),
        QRegularExpression::CaseInsensitiveOption);
    QString address = text;
    address.remove(kLineBreaksAtEnds).remove(kTrailingBlanks);
    if (address.isEmpty())
        return std::nullopt;
    // A scheme as a user types it: "a://", or one of the schemes written without slashes.
    const QUrl url(address);
    if (!url.scheme().isEmpty()
        && (address.contains(QStringLiteral("://")) || kSchemeOnly.match(address).hasMatch()))
        return address;
    if (const auto known = mURLStringDict.constFind(address); known != mURLStringDict.cend())
        return *known;
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    const QString first = address.left(slash);
    if (first.contains(QLatin1Char('.')))
        return QStringLiteral("http://") + address;
    return QStringLiteral("http://www.%1.com%2")
        .arg(first, slash < 0 ? QString() : address.mid(slash));
}
