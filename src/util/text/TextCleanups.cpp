/*
 * Cleans short texts by scanning their units, with no state kept between calls.
 * removeBracketedText takes its pairs from closingBracketOf, and shortenAtBreak ranks cut places
 * with breakWeight. joinDistinctItems trims first, then relies on Utils::truncateToString for the
 * cut and findEntry::findString for the duplicate test.
 */
#include "util/text/TextCleanups.h"

#include "util/containers/ArrayUtils.h"
#include "util/text/StringUtils.h"
#include "util/text/UniChars.h"

namespace {

char16_t closingBracketOf(char16_t open)
{
    switch (open) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return 0;
    }
}

bool isTilde(QChar unit)
{
    return unit == u'~' || unit == u'\u301C' || unit == u'\uFF5E';
}

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype first = 0, last = text.size();
    const auto isBlank = [&](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (first < last && isBlank(first))
        ++first;
    while (last > first && isBlank(last - 1))
        --last;
    return text.mid(first, last - first);
}

// How good a place the character is to cut before; 0 for none.
int breakWeight(QChar unit)
{
    switch (unit.unicode()) {
    case u';':
        return 5;
    case u'/':
        return 4;
    case u',':
        return 3;
    case u' ':
        return 2;
    default:
        return 0;
    }
}

} // namespace

std::optional<QString> stripDelimiterChars(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && isAsciiDelimiterChar(text[first].unicode()))
        ++first;
    while (last > first && isAsciiDelimiterChar(text[last - 1].unicode()))
        --last;
    if (first == last)
        return std::nullopt;
    if (first == 0 && last == text.size())
        return text;
    return text.mid(first, last - first);
}

QString removeBracketedText(const QString& text, char16_t open)
{
    // An open that is none of the four brackets becomes 0, so the first '(' or '[' picks the pair.
    char16_t opening = closingBracketOf(open) ? open : 0;
    char16_t closing = closingBracketOf(opening);
    QString kept;
    kept.reserve(text.size());
    int depth = 0;
    for (const QChar unit : text) {
        if (!opening && (unit == u'(' || unit == u'[')) {
            opening = unit.unicode();
            closing = closingBracketOf(opening);
        }
        // Once the pair is set, other brackets are plain text: "a(b)[c]" with open 0 gives "a[c]".
        if (opening && unit == opening)
            ++depth;
        else if (closing && unit == closing)
            --depth;
        else if (depth == 0)
            kept.append(unit);
    }
    // This return also keeps front() below off an empty string.
    if (kept.isEmpty())
        return text;
    if (isTilde(kept.front()))
        kept.remove(0, 1);
    return kept;
}

QString joinDistinctItems(const QString& text, const QString& separator, const QString& cut)
{
    const QString trimmed = trimSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return trimmed;
    QStringList kept;
    const QString splitAt = separator.isEmpty() ? QStringLiteral(",") : separator;
    for (const QString& piece : trimmed.split(splitAt)) {
        const QString item = trimSpacesAndTabs(piece);
        // Tested before the cut, so a '*' behind the cut marker still drops the item.
        if (item.contains(u'*'))
            continue;
        const QString word = Utils::truncateToString(item, cut);
        // An empty item would show as "a /  / b".
        if (word.isEmpty() || findEntry::findString(kept, word))
            continue;
        // Only words already kept are searched, so "cat,category" keeps both while "category,cat"
        // keeps one.
        kept.append(word);
    }
    return kept.join(QStringLiteral(" / "));
}

QString shortenAtBreak(const QString& text, qsizetype n)
{
    if (text.size() < n)
        return text;
    if (n <= 0)
        return QString();
    qsizetype cut = -1;
    int best = 0;
    // The two returns above keep these indexes inside the text. Going right to left with a strict
    // > keeps the rightmost of equal breaks: "ab cd; ef, gh" with n 12 looks at 10 down to 7,
    // takes the space at 10, then the stronger ',' at 9, and gives "ab cd; ef".
    for (qsizetype i = n - 2; i > n / 2; --i) {
        const QChar unit = text[i];
        if (unit == u'\n' || unit == u'\r') {
            cut = i;
            break;
        }
        if (unit == u'.') {
            // 9 is above every breakWeight, so only a line end or another '.' further left can
            // still move the cut.
            best = 9;
            cut = i + 1;
        } else if (const int weight = breakWeight(unit); weight > best) {
            best = weight;
            cut = i;
        }
    }
    return text.left(cut < 0 ? n : cut);
}
