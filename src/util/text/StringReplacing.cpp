/*
 * Replaces text in place and widens a found string to its surrounding tags. The two replace-all
 * variants share one loop and differ only in case sensitivity; the other functions search through
 * rangeOfString.
 */
#include "util/text/StringReplacing.h"

namespace {

qsizetype replaceAll(
    QString& text, const QString& target, const QString& replacement, Qt::CaseSensitivity cs)
{
    // An empty target would match without moving the search forward, and the loop would not end.
    if (target.isEmpty())
        return 0;
    QString result;
    qsizetype count = 0;
    qsizetype from = 0;
    // The search goes on in the original text behind each match, so replacements are not searched
    // again and matches do not overlap: "aa" occurs once in "aaa".
    for (qsizetype at = text.indexOf(target, 0, cs); at >= 0; at = text.indexOf(target, from, cs)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + target.size();
        ++count;
    }
    if (count > 0) {
        result += QStringView(text).mid(from);
        text = std::move(result);
    }
    return count;
}

} // namespace

namespace Utils {

bool replaceString(QString& text, const QString& target, const QString& replacement)
{
    // An empty replacement that is not null passes and deletes the target.
    if (replacement.isNull())
        return false;
    const TextRange found = rangeOfString(text, target);
    if (!found.found())
        return false;
    text.replace(found.location, found.length, replacement);
    return true;
}

qsizetype replaceOccurrencesOfString(
    QString& text, const QString& target, const QString& replacement)
{
    return replaceAll(text, target, replacement, Qt::CaseSensitive);
}

qsizetype replaceOccurrencesOfStringL(
    QString& text, const QString& target, const QString& replacement)
{
    return replaceAll(text, target, replacement, Qt::CaseInsensitive);
}

TextRange rangeAroundString(
    const QString& text, const QString& string, const QString& openTag, const QString& closeTag)
{
    const TextRange found = rangeOfString(text, string);
    if (!found.found())
        return {};
    qsizetype start = found.location;
    if (!openTag.isNull()) {
        // Limited to the text before the string and searched backwards, so the nearest open tag
        // wins.
        const TextRange open = rangeOfString(text, openTag, BackwardsSearch, { 0, found.location });
        if (open.found())
            start = open.location;
    }
    qsizetype end = found.location;
    if (!closeTag.isNull()) {
        const TextRange close
            = rangeOfString(text, closeTag, 0, { found.end(), text.size() - found.end() });
        if (close.found())
            end = close.end();
    }
    return { start, end - start };
}

} // namespace Utils
