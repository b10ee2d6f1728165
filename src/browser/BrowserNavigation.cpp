#include "browser/BrowserNavigation.h"

#include <QComboBox>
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
    qsizetype at = 4;
    while (at < text.size() && text[at].isSpace())
        ++at;
    qsizetype end = at;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80)
        ++end;
    bool ok = false;
    const int page = text.mid(at, end - at).toInt(&ok);
    return ok ? page : 0;
}

QUrl addressFromTemplate(const QString& urlTemplate, const QString& value)
{
    QString address = urlTemplate;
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
    defaultsSetObjectForKey(chosen, kTranslatorKey);
    return chosen;
}

void insertRecentURL(QComboBox& combo, const QString& address, int limit)
{
    const QString trimmed = trimDelimiters(address);
    if (trimmed.isEmpty() || limit <= 0)
        return;
    if (const int equal = combo.findText(trimmed, Qt::MatchExactly); equal >= 0)
        combo.removeItem(equal);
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
