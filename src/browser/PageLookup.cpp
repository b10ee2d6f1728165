/*
 * These functions turn selected or clicked page text into a word to look up, a line of statistics,
 * or menu entries with their payloads. They keep no state between calls, so the caller passes in
 * the last word looked up. contextMenuItems relies on addressOfSelection to decide whether a
 * selection can be opened.
 */
#include "browser/PageLookup.h"

#include <QVariantMap>

#include "gui/core/Pasteboard.h"

namespace PageLookup {

namespace {

constexpr qsizetype kOneKB = 1024;

} // namespace

std::optional<QString> hoverWord(const QString& selection, const QString& lastWord)
{
    if (selection.isEmpty() || selection.size() > kLongestHoverSelection)
        return std::nullopt;
    const std::optional<QString> word = lookupWordFromText(selection);
    // The comparison uses the word derived from the selection, not the selection itself, so two
    // selections that yield the same word count as a repeat.
    if (!word || word->isEmpty() || *word == lastWord)
        return std::nullopt;
    return word;
}

QString infoText(int64_t entries, double searchSeconds, double totalSeconds, qsizetype length)
{
    const auto count = static_cast<long long>(entries);
    if (length <= kOneKB)
        return QString::asprintf("%lld words %.1f s <1 KB", count, totalSeconds);
    // A UTF-16 unit takes two bytes and the integer division drops the rest: 3000 * 2 / 1024 gives
    // 5.
    return QString::asprintf("%lld words %.1f s (%.1f) %lld KB", count, searchSeconds, totalSeconds,
        static_cast<long long>(length * 2 / kOneKB));
}

std::optional<QUrl> addressOfSelection(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A text without a scheme is only a relative address: it goes to a host.
    const QUrl own(trimmed, QUrl::StrictMode);
    if (own.isValid() && !own.scheme().isEmpty() && !own.host().isEmpty())
        return own;
    const QUrl http(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    if (http.isValid() && !http.host().isEmpty())
        return http;
    return std::nullopt;
}

QList<MenuItem> contextMenuItems(const ClickedElement& element)
{
    QList<MenuItem> items;
    if (element.canViewSource)
        items.append({ QStringLiteral("View Source"), {} });
    if (element.canMakeLarger)
        items.append({ QStringLiteral("Make Text Larger"), {} });
    if (element.canMakeSmaller)
        items.append({ QStringLiteral("Make Text Smaller"), {} });
    const QString& text = element.selectedText;
    if (!element.linkUrl.isEmpty() || text.isEmpty())
        return items;
    if (text.contains(u'.')) {
        if (const std::optional<QUrl> address = addressOfSelection(text)) {
            items.append({ QStringLiteral("Go To Address"), *address });
            items.append({ QStringLiteral("Go To Address in New Window"), *address });
        }
    }
    if (text.size() < kSearchItemLimit && !text.contains(QLatin1String("http://"))) {
        items.append({ QStringLiteral("Search '%1' in Yomira").arg(text),
            QVariantMap { { QStringLiteral("string"), text } } });
    }
    return items;
}

} // namespace PageLookup
