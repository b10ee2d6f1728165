/*
 * Turns typed text into addresses, builds search and translation addresses from templates kept in
 * the defaults, and looks after the recent addresses and the modifier-key rules. The functions
 * hold no state of their own: what lasts is in the defaults or in the combo box passed in. A
 * translation address is built only after isPublicWebAddress has accepted the page's own address.
 */
#include "browser/BrowserNavigation.h"

#include <algorithm>

#include <QComboBox>
#include <QHostAddress>
#include <QStringList>

#include "japanese/ReadingCompare.h"
#include "util/process/Defaults.h"
#include "util/text/UrlEscaping.h"

namespace BrowserNavigation {

namespace {

const QString kSearchTemplateKey = QStringLiteral("web:searchTemplate");
const QString kTranslatorKey = QStringLiteral("TranslatorPrefix");
const QString kDefaultSearchTemplate = QStringLiteral("https://www.bing.com/search?q=%@");
const QString kDefaultTranslatorTemplate
    = QStringLiteral("https://translate.google.com/translate?hl=en&sl=auto&tl=en&u=%@");

QString stringDefault(const QString& key, const QString& fallback)
{
    // A template without "%@" has no place for the value, so it counts as not set, like a missing
    // one.
    const QString stored = defaultsObjectForKey(key).toString();
    return stored.contains(QLatin1String("%@")) ? stored : fallback;
}

} // namespace

QUrl stringToURL(const QString& text, QString* shown)
{
    if (text.isNull())
        return {};
    QString address = QUrl::fromPercentEncoding(text.toUtf8());
    if (!address.contains(QLatin1String("://"))) {
        if (!address.contains(u'.'))
            return {};
        address.prepend(address.startsWith(QLatin1String("www")) ? QLatin1String("http://")
                                                                 : QLatin1String("http://www."));
    }
    // Escaping starts from the decoded text, so an address typed with "%20" does not end up with
    // "%2520".
    const QString escaped = percentEscapeURL(address);
    if (escaped.isEmpty())
        return {};
    if (shown)
        *shown = address;
    const QUrl url(escaped, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

std::optional<int> kvgPageOfText(const QString& text)
{
    if (!text.startsWith(QLatin1String("kvg"), Qt::CaseInsensitive))
        return std::nullopt;
    // "kvg", any one character, then a number after optional blanks.
    if (!text.startsWith(QLatin1String("kvg")) || text.size() < 5)
        return 0;
    // Index 3 is the one free character: in "kvg 12" the number starts at index 4, and in "kvg-
    // 7" the two blanks from there are skipped before the 7 is read.
    qsizetype at = 4;
    while (at < text.size() && text[at].isSpace())
        ++at;
    qsizetype end = at;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80)
        ++end;
    // An empty or overflowing number fails the conversion and gives page 0.
    bool ok = false;
    const int page = text.mid(at, end - at).toInt(&ok);
    return ok ? page : 0;
}

QUrl addressFromTemplate(const QString& urlTemplate, const QString& value)
{
    QString address = urlTemplate;
    // The value "C&A #1" goes in as "C%26A%20%231".
    address.replace(QLatin1String("%@"), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return QUrl(address, QUrl::StrictMode);
}

QString searchTemplate()
{
    return stringDefault(kSearchTemplateKey, kDefaultSearchTemplate);
}

QString translatorTemplate()
{
    const QString chosen = stringDefault(kTranslatorKey, kDefaultTranslatorTemplate);
    // The template in use is written back, so a missing or unusable setting is replaced by the
    // default at the first use.
    defaultsSetObjectForKey(chosen, kTranslatorKey);
    return chosen;
}

namespace {

bool isLocalNetworkAddress(const QHostAddress& host)
{
    if (host.isLoopback() || host.isLinkLocal() || host.isSiteLocal()
        || host.isUniqueLocalUnicast() || !host.isGlobal())
        return true;
    bool isV4 = false;
    const quint32 v4 = host.toIPv4Address(&isV4);
    if (!isV4)
        return false;
    // Private (RFC 1918) and shared (carrier-grade NAT) ranges count as global to Qt.
    const auto in = [v4](quint32 network, int bits) {
        return (v4 >> (32 - bits)) == (network >> (32 - bits));
    };
    return in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10)
        || in(0, 8);
}

bool isLocalHostName(const QString& host)
{
    static const QStringList localSuffixes = { QStringLiteral(".localhost"),
        QStringLiteral(".local"), QStringLiteral(".lan"), QStringLiteral(".internal"),
        QStringLiteral(".home.arpa"), QStringLiteral(".localdomain") };
    if (host == QLatin1String("localhost") || !host.contains(u'.'))
        return true;
    return std::any_of(localSuffixes.begin(), localSuffixes.end(),
        [&host](const QString& suffix) { return host.endsWith(suffix); });
}

} // namespace

bool isPublicWebAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // QUrl gives the host lower-cased, without the brackets of an IPv6 literal.
    QString host = address.host(QUrl::FullyDecoded);
    // A host name may end in a dot; "localhost." would otherwise contain a dot and match none of
    // the local names.
    while (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty())
        return false;
    const QHostAddress literal(host);
    if (!literal.isNull())
        return !isLocalNetworkAddress(literal);
    return !isLocalHostName(host);
}

std::optional<QUrl> webTranslationOf(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (!isPublicWebAddress(QUrl(trimmed)))
        return std::nullopt;
    return addressFromTemplate(translatorTemplate(), trimmed);
}

void insertRecentURL(QComboBox& combo, const QString& address, int limit)
{
    const QString trimmed = trimDelimiters(address);
    if (trimmed.isEmpty() || limit <= 0)
        return;
    // The equal item goes before the list is cut: moving an address within a full list of 20
    // leaves 19, so no other address is dropped.
    if (const int equal = combo.findText(trimmed, Qt::MatchExactly); equal >= 0)
        combo.removeItem(equal);
    // Cuts to one below the limit, which leaves room for the insertion and also shortens a list
    // that was longer than the limit.
    while (combo.count() >= limit)
        combo.removeItem(combo.count() - 1);
    combo.insertItem(0, trimmed);
    combo.setMaxVisibleItems(combo.count());
    combo.setCurrentIndex(0);
    if (combo.isEditable())
        combo.setEditText(trimmed);
}

void saveRecentURLs(const QComboBox& combo, const QString& key)
{
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items.append(combo.itemText(index));
    defaultsSetObjectForKey(items, key);
}

OpenAction openActionForModifiers(Qt::KeyboardModifiers modifiers)
{
    // Ctrl is looked at first, so Ctrl with Alt opens a window and does not download.
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (command)
        return shift ? OpenAction::NewWindowShift : OpenAction::NewWindow;
    if (option && !shift)
        return OpenAction::Download;
    return OpenAction::ThisWindow;
}

} // namespace BrowserNavigation
