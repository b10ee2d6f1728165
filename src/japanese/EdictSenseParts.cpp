/*
 * Cuts a sense into leading marks, body and trailing source note by scanning for parentheses from
 * both ends. The forward walk accepts a group only if it can be turned into symbols, and the end
 * of that walk is where the body starts. The backward search then looks for a note in what
 * remains, so a leading mark is never taken for a trailing note.
 */
#include "japanese/EdictSenseParts.h"

#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>

namespace {

// How far a note's ':' may lie after its '('.
constexpr qsizetype kMaxNoteColonDistance = 6;

// The number that the text begins with; 0 when it begins with none (or with one too long to
// be a sense number).
int leadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Leaving as soon as the value passes 25 also keeps a long run of digits from overflowing
        // the int.
        if (value > kMaxSenseNumber)
            return 0;
    }
    return value;
}

} // namespace

std::optional<QString> edictMarkSymbols(const QString& string, qsizetype open, qsizetype close)
{
    if (open < 0 || close - open <= 1 || close >= string.size())
        return std::nullopt;
    const QString inside = string.mid(open + 1, close - open - 1);
    if (const int number = leadingNumber(inside); number >= 1)
        return QString(QChar(kFirstSenseNumberSymbol - 1 + number));
    // Index 5 inside the group is 6 characters after its '(', the same reach that
    // findLoanwordSourceNote allows.
    if (inside.left(kMaxNoteColonDistance).contains(u':'))
        return QString(QChar(kMarkSymbol));
    return QString(inside.count(u',') + 1, QChar(kMarkSymbol));
}

qsizetype walkLeadingMarks(const QString& string, qsizetype start,
    const std::function<void(qsizetype open, qsizetype close, const QString& symbols)>& visit)
{
    qsizetype end = -1;
    qsizetype open = -1;
    for (qsizetype i = std::max<qsizetype>(start, 0); i < string.size(); ++i) {
        const QChar c = string.at(i);
        if (c == u' ')
            continue;
        if (open < 0) {
            if (c != u'(')
                break;
            open = i;
        } else if (c == u')') {
            // The first ')' closes the group, even if another '(' came after the opening one. A
            // group still open when the text ends leaves end behind the last accepted group.
            const std::optional<QString> symbols = edictMarkSymbols(string, open, i);
            if (!symbols)
                break;
            if (visit)
                visit(open, i, *symbols);
            end = i + 1;
            open = -1;
        }
    }
    return end;
}

qsizetype parenPrefixEnd(const QString& string, qsizetype start)
{
    return walkLeadingMarks(string, start, {});
}

qsizetype findLoanwordSourceNote(const QString& text)
{
    bool closed = false;
    qsizetype colon = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).unicode();
        if (c == u')') {
            closed = true;
        } else if (c == u':') {
            // Overwritten on the way back, so the ':' nearest the '(' is the one measured.
            colon = i;
        } else if (c == u'(') {
            return closed && colon >= 0 && colon - i <= kMaxNoteColonDistance ? i : -1;
        } else if (!closed
            && ((c < 0x80 && isASCIILetter(static_cast<uint8_t>(c))) || isCyrillicExtChar(c))) {
            // The c < 0x80 test has to come before the cast: U+0141 would otherwise be cut to 0x41
            // and pass for 'A'.
            return -1;
        }
    }
    return -1;
}

EntryParts splitEntryParts(const QString& sense)
{
    EntryParts parts;
    QString rest = sense;
    if (const qsizetype end = parenPrefixEnd(sense, 0); end >= 1) {
        parts.marks = sense.left(end);
        rest = sense.mid(end);
    }
    if (const qsizetype note = findLoanwordSourceNote(rest); note >= 0) {
        // The note is copied before rest is truncated at the same index. For "(1) study (ger:
        // Studie)", rest is " study (ger: Studie)" and note is 7.
        parts.note = rest.mid(note);
        rest.truncate(note);
    }
    parts.body = rest.trimmed();
    return parts;
}
