/*
 * Builds a short translation by checking the word against the entry's head, cutting the text after
 * it into numbered items and keeping the Russian part of each. mjrdShortTranslation drives the
 * other functions, and an item without Russian text adds nothing to the result.
 */
#include "formats/udict/MjrdTranslation.h"

#include "formats/udict/UDictLogging.h"
#include "formats/udict/UDictText.h"

namespace {

constexpr int kMaxListItems = 3;

// The items after the numbers "1" to "3" followed by the mark.
QStringList numberedItems(const QString& text, QChar mark)
{
    QStringList items;
    const auto number = [mark](int n) { return QString::number(n) + mark; };
    qsizetype at = text.indexOf(number(1));
    for (int n = 1; n <= kMaxListItems && at >= 0; ++n) {
        const qsizetype start = at + number(n).size();
        // Searching for the number after the current one also ends the third item: in "3) кис 4)
        // киса" it stops at "4)". When no further number exists, the item takes the rest and the
        // loop ends.
        const qsizetype next = text.indexOf(number(n + 1), start);
        const QString item = text.mid(start, next < 0 ? -1 : next - start);
        if (item.trimmed().isEmpty())
            qCInfo(lcUDict, "parseListItems %s", qUtf8Printable(text));
        else
            items << item;
        at = next;
    }
    return items;
}

} // namespace

QStringList parseListItems(const QString& text)
{
    // Numbers with a dot are tried only when the ')' form gave no item, so the two styles never
    // mix.
    QStringList items = numberedItems(text, u')');
    if (items.isEmpty())
        items = numberedItems(text, u'.');
    if (items.isEmpty())
        items << text;
    return items;
}

QString trimToCyrillic(const QString& item)
{
    const qsizetype start = firstCyrillicCharIndex(item);
    if (start < 0)
        return {};
    const QString rest = item.mid(start);
    // The search runs on the text after the first Cyrillic letter, so Japanese before it does not
    // cut the item.
    const qsizetype japanese = firstJapaneseCharIndex(rest);
    return japanese < 0 ? rest : rest.left(japanese);
}

std::optional<QString> mjrdShortTranslation(const QString& word, const QString& entry)
{
    const qsizetype headEnd = entry.indexOf(QStringLiteral(") "));
    if (headEnd < 0 || !entry.left(headEnd).contains(word))
        return std::nullopt;
    const qsizetype paren = closingParenAfterCyrillic(entry);
    const QString translation = paren < 0 ? entry : entry.mid(paren + 1);
    QString result;
    for (const QString& item : parseListItems(translation)) {
        const QString russian = trimToCyrillic(item).trimmed();
        if (!russian.isEmpty())
            result += russian + u' ';
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}
