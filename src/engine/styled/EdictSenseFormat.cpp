#include "engine/styled/EdictSenseFormat.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/EdictSenseParts.h"
#include "japanese/ScriptClasses.h"
#include "util/text/CharClasses.h"
#include "util/text/Utf8Search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString kSenseSeparator = QStringLiteral(" \u2022 ");

constexpr RGBColor kMarkColor { 0, 30605, 0 }; // 0, 0.467, 0
constexpr RGBColor kSenseNumberColor { 32768, 13107, 6554 }; // 0.5, 0.2, 0.1

bool isSenseNumberSymbol(QChar symbol)
{
    return symbol >= QChar(kFirstSenseNumberSymbol) && symbol <= QChar(kLastSenseNumberSymbol);
}

// The marks of a sense: sense numbers as their symbols, other marks as the text between their
// parentheses, each followed by a blank. The walk ends at a group that is no mark; text left
// after the last group (more than one character of it) follows as it is.
void appendMarksPrefix(AttributedText& text, const QString& marks, const GlossFont* font)
{
    const TextAttributes plain = glossPlainAttributes(font);
    const qsizetype end
        = walkLeadingMarks(marks, 0, [&](qsizetype open, qsizetype close, const QString& symbols) {
              if (isSenseNumberSymbol(symbols.at(0)))
                  text.append(symbols, glossSenseNumberAttributes(font));
              else
                  text.append(marks.mid(open + 1, close - open - 1), glossMarkAttributes());
              text.append(QStringLiteral(" "), plain);
          });
    const qsizetype consumed = std::max<qsizetype>(end, 0);
    if (marks.size() - consumed > 1)
        text.append(marks.mid(consumed), plain);
}

// A character that continues a word of a text written with spaces; Japanese has no such
// boundaries, so its characters never do.
bool continuesWord(const QString& text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return false;
    const QChar c = text[at];
    return c.isLetterOrNumber() && !isJapaneseChar(c.unicode());
}

// The text with the first whole-word occurrence of the word given the highlight attributes
// ("to" is not highlighted inside "stop"); the text as it is when there is none.
AttributedText withWordHighlighted(
    const AttributedText& text, const QString& word, const TextAttributes& highlight)
{
    if (word.isEmpty())
        return text;
    const QString& plain = text.text();
    qsizetype at = plain.indexOf(word);
    while (at >= 0 && (continuesWord(plain, at - 1) || continuesWord(plain, at + word.size())))
        at = plain.indexOf(word, at + 1);
    if (at < 0)
        return text;
    AttributedText result = text.mid(0, at);
    result.append(word, highlight);
    result.append(text.mid(at + word.size()));
    return result;
}

// --- The byte form ---

constexpr int kPlainStyle = 1;
constexpr int kHighlightStyle = 2;
constexpr int kNoteStyle = 20;
constexpr int kMarkStyle = 21;
constexpr uint8_t kSeparatorByte = '/';
constexpr uint8_t kAlternateSeparatorByte = 0xA5;
// The inside of a group is examined in a buffer of this size; a longer group is no mark.
constexpr int64_t kMarkTextSize = 256;
// How far a mark's ':' may lie into the group, and a note's ':' after its '('.
constexpr int64_t kMarkColonBytes = 6;
constexpr int64_t kNoteColonBytes = 5;

class GlossWriter {
public:
    GlossWriter(const char* gloss, int64_t length, bool doubleByte, const char* query,
        CStyleTextHandler& output)
        : mGloss(gloss)
        , mLength(length)
        , mDoubleByte(doubleByte)
        , mQuery(query ? query : "")
        , mOutput(output)
    {
    }

    int Format()
    {
        int parts = 0;
        int64_t partStart = 0;
        for (int64_t i = 0; i < mLength;) {
            const auto byte = static_cast<uint8_t>(mGloss[i]);
            if (byte == kSeparatorByte || byte == kAlternateSeparatorByte) {
                FormatPart(parts++, partStart, i);
                partStart = ++i;
                continue;
            }
            i += CharLength(i);
        }
        if (partStart < mLength)
            FormatPart(parts++, partStart, mLength);
        return parts;
    }

private:
    int CharLength(int64_t at) const { return CharLengthOf(static_cast<uint8_t>(mGloss[at])); }
    int CharLengthOf(uint8_t byte) const
    {
        if (mDoubleByte)
            return byte & 0x80 ? 2 : 1;
        return std::max(utf8SequenceLength(byte), 1);
    }

    void Write(const char* bytes, int64_t count, int style)
    {
        if (count < 1)
            return;
        if (mDoubleByte)
            mOutput.AddText(bytes, count, mOutput.GetStyle(style));
        else
            mOutput.AddTextWithColor(bytes, count, kFontCodeHtml, style, nullptr);
    }
    void WriteRange(int64_t from, int64_t to, int style) { Write(mGloss + from, to - from, style); }

    void FormatPart(int index, int64_t from, int64_t to)
    {
        if (index == 0)
            AppendWithQueryHighlight(from, to);
        else
            FormatSense(from, to);
    }

    // The bytes with the longest whole-word match of the query's beginning in style 2 and,
    // when more than one byte of the query is left, the longest whole-word match of the rest
    // after it; the rest in style 1. 0 for fewer than 2 bytes, 1 without a match, 3 with one,
    // 4 with two.
    int AppendWithQueryHighlight(int64_t from, int64_t to)
    {
        if (to - from < 2)
            return 0;
        const std::string_view query(mQuery);
        const Match first = LongestWholeWordMatch(from, to, query);
        if (first.length < 1) {
            WriteRange(from, to, kPlainStyle);
            return 1;
        }
        const int64_t firstEnd = first.at + first.length;
        Match second;
        if (static_cast<int64_t>(query.size()) >= first.length + 2) {
            std::string_view rest = query.substr(static_cast<size_t>(first.length));
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
            second = LongestWholeWordMatch(firstEnd, to, rest);
        }
        WriteRange(from, first.at, kPlainStyle);
        WriteRange(first.at, firstEnd, kHighlightStyle);
        if (second.length < 1) {
            WriteRange(firstEnd, to, kPlainStyle);
            return 3;
        }
        WriteRange(firstEnd, second.at, kPlainStyle);
        WriteRange(second.at, second.at + second.length, kHighlightStyle);
        WriteRange(second.at + second.length, to, kPlainStyle);
        return 4;
    }

    struct Match {
        int64_t at = 0;
        int64_t length = 0;
    };

    // The longest beginning of the words that occurs in the gloss between from and to as whole
    // words, starting and ending on characters: the beginning ends where a word of the words
    // does, and in the gloss no letter or digit runs on before or after it, so "young dog" lights
    // neither the "y" of "puppy" nor half of a double-byte character. The first place of that
    // beginning; length 0 when none.
    Match LongestWholeWordMatch(int64_t from, int64_t to, std::string_view words) const
    {
        std::vector<int64_t> ends; // the character ends of the words that end a word
        for (size_t i = 0; i < words.size();) {
            i += static_cast<size_t>(CharLengthOf(static_cast<uint8_t>(words[i])));
            const size_t end = std::min(i, words.size());
            if (words[end - 1] != ' '
                && (end == words.size() || !isASCIIAlnum(static_cast<uint8_t>(words[end]))
                    || !isASCIIAlnum(static_cast<uint8_t>(words[end - 1]))))
                ends.push_back(static_cast<int64_t>(end));
        }
        for (auto length = ends.rbegin(); length != ends.rend(); ++length) {
            const std::string_view wanted = words.substr(0, static_cast<size_t>(*length));
            // The character before the place, as a whole: a trail byte is no letter.
            bool afterWordChar = false;
            for (int64_t at = from; at + *length <= to; at += CharLength(at)) {
                const bool startsAfterWordChar = afterWordChar;
                afterWordChar
                    = CharLength(at) == 1 && isASCIIAlnum(static_cast<uint8_t>(mGloss[at]));
                if (std::string_view(mGloss + at, wanted.size()) != wanted)
                    continue;
                const int64_t end = at + *length;
                const bool startsWord = !startsAfterWordChar
                    || !isASCIIAlnum(static_cast<uint8_t>(wanted.front()));
                const bool endsWord = end >= to || !isASCIIAlnum(static_cast<uint8_t>(mGloss[end]))
                    || !isASCIIAlnum(static_cast<uint8_t>(wanted.back()));
                if (startsWord && endsWord && IsCharacterEnd(at, end))
                    return { at, *length };
            }
        }
        return {};
    }

    // Whether end falls on a character boundary of the gloss when walked from start.
    bool IsCharacterEnd(int64_t start, int64_t end) const
    {
        int64_t i = start;
        while (i < end)
            i += CharLength(i);
        return i == end;
    }

    void FormatSense(int64_t from, int64_t to)
    {
        if (to - from <= 1)
            return;
        const int64_t marksEnd = LeadingMarksEnd(from, to);
        const int64_t noteStart = TrailingAnnotationStart(from, to);
        // Without marks the separator before the sense is written with its body.
        const int64_t bodyStart = marksEnd >= 0 ? marksEnd : from - 1;
        const int64_t bodyEnd = std::max(noteStart >= 0 ? noteStart : to, bodyStart);
        if (marksEnd >= 0) {
            WriteRange(from, marksEnd, kMarkStyle);
            Write(" ", 1, kMarkStyle);
        }
        AppendWithQueryHighlight(bodyStart, bodyEnd);
        Write(" ", 1, kPlainStyle);
        WriteRange(bodyEnd, noteStart >= 0 ? to : bodyEnd, kNoteStyle);
        Write(" ", 1, kPlainStyle);
    }

    // The end of the run of marks at the sense's start; -1 when it has none. Only one-byte
    // characters are looked at.
    int64_t LeadingMarksEnd(int64_t from, int64_t to) const
    {
        int64_t end = -1;
        int64_t open = -1;
        for (int64_t i = from; i < to; i += CharLength(i)) {
            if (CharLength(i) != 1)
                continue;
            const char c = mGloss[i];
            if (c == ' ')
                continue;
            if (open < 0) {
                if (c != '(')
                    break;
                open = i;
            } else if (c == ')') {
                if (!IsMark(open, i, to))
                    break;
                end = i + 1;
                open = -1;
            }
        }
        return end;
    }

    // A group is a mark when it holds a number from 1 to 25, or a ':' among its first six
    // bytes. Mark names are not known here: such a group is reported and ends the marks.
    bool IsMark(int64_t open, int64_t close, int64_t to) const
    {
        const int64_t length = close - open - 1;
        if (length < 1 || close >= to || length >= kMarkTextSize)
            return false;
        const std::string_view inside(mGloss + open + 1, static_cast<size_t>(length));
        if (inside[0] >= '0' && inside[0] <= '9') {
            int number = 0;
            for (size_t i = 0; i < inside.size() && inside[i] >= '0' && inside[i] <= '9'; ++i) {
                number = number * 10 + (inside[i] - '0');
                if (number > kMaxSenseNumber)
                    return false;
            }
            return number >= 1;
        }
        if (inside.substr(0, kMarkColonBytes).find(':') != std::string_view::npos)
            return true;
        const size_t comma = inside.find(',');
        const int64_t from
            = comma == std::string_view::npos ? close : open + 1 + static_cast<int64_t>(comma);
        std::printf("handleMark unknown %.*s\n", static_cast<int>(mLength - from), mGloss + from);
        return false;
    }

    // The start of a trailing note "(lang: word)" of the sense; -1 when it has none (also
    // when a letter follows its last ')').
    int64_t TrailingAnnotationStart(int64_t from, int64_t to) const
    {
        bool closed = false;
        int64_t colon = -1;
        for (int64_t i = to - 1; i >= from; --i) {
            const auto c = static_cast<uint8_t>(mGloss[i]);
            if (c == ')') {
                closed = true;
            } else if (c == ':') {
                colon = i;
            } else if (c == '(') {
                return closed && colon >= 0 && colon - i <= kNoteColonBytes ? i : -1;
            } else if (!closed && (isASCIILetter(c) || (c >= 0xD0 && c <= 0xD2))) {
                // A letter (or the lead byte of a Cyrillic one) after the last ')'.
                return -1;
            }
        }
        return -1;
    }

    const char* mGloss;
    int64_t mLength;
    bool mDoubleByte;
    std::string mQuery;
    CStyleTextHandler& mOutput;
};

} // namespace

TextAttributes glossPlainAttributes(const GlossFont* font)
{
    TextAttributes attributes;
    if (font) {
        attributes.fontFamily = font->family;
        attributes.pointSize = font->pointSize;
    }
    return attributes;
}

TextAttributes glossHighlightAttributes(const GlossFont* font)
{
    TextAttributes attributes = glossPlainAttributes(font);
    attributes.color = gSelectionColor;
    attributes.custom.insert(QLatin1String(kGlossHighlightKey), true);
    return attributes;
}

TextAttributes glossMarkAttributes()
{
    TextAttributes attributes;
    attributes.color = kMarkColor;
    attributes.custom.insert(QLatin1String(kGlossMarkKey), true);
    return attributes;
}

TextAttributes glossSenseNumberAttributes(const GlossFont* font)
{
    TextAttributes attributes = glossPlainAttributes(font);
    attributes.bold = true;
    attributes.color = kSenseNumberColor;
    attributes.custom.insert(QLatin1String(kGlossSenseNumberKey), true);
    return attributes;
}

AttributedText formattedTranslation(
    const QString& gloss, const QString& word, const GlossFont* font)
{
    const TextAttributes plain = glossPlainAttributes(font);
    const QList<QStringView> parts = QStringView(gloss).split(u'/');
    AttributedText text;
    text.append(parts.value(0).toString() + u' ', plain);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const EntryParts sense = splitEntryParts(parts[i].trimmed().toString());
        const QString marks = sense.marks.trimmed();
        const QString body = sense.body.trimmed();
        const QString note = sense.note.trimmed();
        if (body.isEmpty())
            continue;
        if (i > 1)
            text.append(kSenseSeparator, plain);
        if (!marks.isEmpty()) {
            appendMarksPrefix(text, marks, font);
            text.append(QStringLiteral(" "), plain);
        }
        text.append(body + u' ', plain);
        if (!note.isEmpty())
            text.append(note + u' ', plain);
    }
    text = withWordHighlighted(text, word, glossHighlightAttributes(font));
    text.append(QStringLiteral("\r"), plain);
    return text;
}

int formatEdictGloss(const char* gloss, int64_t length, bool doubleByte, const char* query,
    CStyleTextHandler& output)
{
    if (!gloss)
        return 0;
    if (length == 0)
        length = static_cast<int64_t>(std::strlen(gloss));
    return GlossWriter(gloss, length, doubleByte, query, output).Format();
}
