/*
 * Turns Shift-JIS dictionary lines and Japanese words into short glosses, readings and styled
 * table rows. edictLineToTabbedText converts a line to text, then takes the headword and reading
 * from edictHeadwordParts, whose glossFrom tells firstGloss where to look for slashes;
 * trimmedGloss then strips the notes. Offsets into text count UTF-16 units, while the conjugation
 * rows are built and measured in Shift-JIS bytes.
 */
#include "dictset/TranslationText.h"

#include "engine/styled/StyleTextHandler.h"
#include "japanese/Conjugation.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "japanese/KanjiKana.h"
#include "japanese/ScriptClasses.h"
#include "japanese/Transliteration.h"
#include "util/text/CharClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char16_t kFirstKana = 0x3040;
constexpr char16_t kParticles[] = { 0x3041, 0x3066, 0x3067, 0x3068, 0x306B, 0x306F };
constexpr qsizetype kDelimiterSearchStart = 5;

// The conjugation lines.
constexpr std::string_view kIdeographicSpace = "\x81\x40";
// In bytes: the two leading spaces take 4, which leaves 20 for the form, or ten double-byte
// characters. A form that fills them is followed by its name without a gap.
constexpr size_t kNameColumn = 24;
constexpr size_t kMaxLineBytes = 255;
constexpr int16_t kSystemFont = 0x4000; // written in the system font, the table would not align
constexpr auto kJapaneseFont = static_cast<int16_t>(0x84C1);

// The first gloss of the line from `from` on: between the first two slashes (or from `from`
// when there is no slash, and up to one character before the end without a second one).
QString firstGloss(const QString& line, qsizetype from)
{
    qsizetype start = from;
    qsizetype end = line.size() - 1;
    if (const qsizetype slash = line.indexOf(u'/', from); slash >= 0) {
        start = slash + 1;
        if (const qsizetype next = line.indexOf(u'/', start); next >= 0)
            end = next;
    }
    return trimmedGloss(line, start, end);
}

// The line cut to fit the line buffer, at the end of its last whole character.
std::string cutToLineBuffer(std::string line)
{
    const size_t room = kMaxLineBytes - 1; // and the CR
    if (line.size() <= room)
        return line;
    // The walk starts at the front because a Shift-JIS trail byte can look like a lead byte. With
    // a double-byte character at bytes 253 and 254, end becomes 255, over the room of 254, and 253
    // bytes are kept.
    size_t kept = 0;
    for (const char* p = line.c_str(); *p != '\0';) {
        const char* next = nextSJISChar(p);
        const auto end = static_cast<size_t>(next - line.c_str());
        if (end > room)
            break;
        kept = end;
        p = next;
    }
    line.resize(kept);
    return line;
}

} // namespace

std::optional<QString> edictLineToTabbedText(const char* line)
{
    if (!line)
        return std::nullopt;
    const std::optional<QString> converted = createCFStringFromBytes(
        line, static_cast<int64_t>(std::strlen(line)), Encoding::ShiftJISX0213);
    if (!converted)
        return std::nullopt;
    const std::optional<EdictHeadwordParts> parts = edictHeadwordParts(*converted);
    if (!parts)
        return std::nullopt;
    QString result = converted->left(parts->headwordLength) + u'\t' + parts->reading + u'\t';
    const QString gloss = firstGloss(*converted, parts->glossFrom);
    result += gloss.isEmpty() ? QStringLiteral("\t\t") : gloss + u'\t';
    return result;
}

std::optional<EdictHeadwordParts> edictHeadwordParts(const QString& text)
{
    if (text.isEmpty() || text.at(0).unicode() < kFirstKana)
        return std::nullopt;
    EdictHeadwordParts parts;
    while (
        parts.headwordLength < text.size() && isJapaneseChar(text[parts.headwordLength].unicode()))
        ++parts.headwordLength;
    if (parts.headwordLength == 0)
        return std::nullopt;
    qsizetype readingStart = -1;
    parts.glossFrom = parts.headwordLength;
    // A later '[' replaces an earlier one, and the first ']' ends the scan, paired or not: "日本
    // [a[b]" gives the reading b, while a lone ']' leaves the reading empty and glossFrom at the
    // word's end.
    for (qsizetype i = parts.headwordLength; i < text.size(); ++i) {
        if (text[i] == u'[') {
            readingStart = i + 1;
        } else if (text[i] == u']') {
            if (readingStart >= 0) {
                parts.reading = text.mid(readingStart, i - readingStart);
                parts.glossFrom = i + 1;
            }
            break;
        }
    }
    return parts;
}

QString trimmedGloss(const QString& text, qsizetype start, qsizetype end)
{
    end = std::min(end, text.size());
    int depth = 0;
    qsizetype glossStart = end;
    // A gloss cannot start until the parentheses balance, so an unclosed '(' gives an empty
    // result. In "(n) Japan (country)" depth is back to 0 at index 2, the ')' and the blank lie
    // below '0', and J at index 4 starts the gloss.
    for (qsizetype i = std::max<qsizetype>(start, 0); i < end; ++i) {
        const QChar c = text[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth == 0 && c.unicode() >= u'0') {
            glossStart = i;
            break;
        }
    }
    if (glossStart < end) {
        // In the same example the '(' at index 10 becomes the end, and the blank before it stays
        // in the gloss.
        if (const qsizetype open = text.indexOf(u'(', glossStart + 1); open >= 0 && open < end)
            end = open;
    }
    return glossStart < end ? text.mid(glossStart, end - glossStart) : QString();
}

bool isParticleAfterKanji(const QString& text, int index)
{
    if (index < 1 || index >= text.size() - 1)
        return false;
    const char16_t unit = text[index].unicode();
    return isKanjiChar(text[index - 1].unicode())
        && std::find(std::begin(kParticles), std::end(kParticles), unit) != std::end(kParticles);
}

int64_t formatEdictLineForTranslation(
    const char* line, int64_t length, char* output, int64_t capacity, bool romaji)
{
    return formatEdictLine(line, length, output, capacity, true, true, false, nullptr, romaji);
}

int translationCharClass(char16_t unit)
{
    if (isKanjiChar(unit))
        return 2;
    if (isKatakanaChar(unit))
        return 3;
    if (isHiraganaChar(unit))
        return 4;
    // Without the bound the cast would drop the high byte: U+0141 would become 0x41 and pass as
    // the letter A.
    if (unit < 0x80 && isASCIILetter(static_cast<uint8_t>(unit)))
        return 1;
    if (isAsciiDelimiterChar(unit))
        return 0;
    return 5;
}

std::optional<QString> firstReadingOfWord(const QString& word)
{
    const std::optional<QStringList> readings = getReadingsAlt(loadedKanjiKanaDictionary(), word, 1);
    if (readings && !readings->isEmpty() && !readings->first().isEmpty())
        return readings->first();
    if (!containsKanji(word))
        return std::nullopt;
    std::optional<QString> reading = hiraganaTransliteration(word);
    // A transliteration equal to the word converted nothing and counts as no reading.
    if (!reading || reading->isEmpty() || *reading == word)
        return std::nullopt;
    return reading;
}

QString cutAtFirstDelimiter(const QString& text)
{
    // Delimiters at index 0 to 4 are passed over: in "a,bcdef,g" the comma at 1 is skipped and the
    // one at 7 cuts, giving "a,bcdef".
    for (qsizetype i = kDelimiterSearchStart; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u',' || c == u'.' || c == u'/' || c == u';')
            return text.left(i);
    }
    return text;
}

void writeConjugationTable(const char* verb, int16_t verbClass, CStyleTextHandler& output)
{
    const ConjugationTable table;
    TextStyle style = output.GetStyle(1);
    if (style.font == kSystemFont)
        style.font = kJapaneseFont;
    for (int row = 0; row < table.count; ++row) {
        std::string form;
        if (!conjugateVerb(table, verb, verbClass, table.ending[static_cast<size_t>(row)], form))
            continue;
        std::string line(kIdeographicSpace);
        line += kIdeographicSpace;
        line += form;
        while (line.size() < kNameColumn)
            line += kIdeographicSpace;
        line += table.name[static_cast<size_t>(row)];
        // Cut before the CR is added, so that a shortened row still ends in one.
        line = cutToLineBuffer(std::move(line));
        line += '\r';
        output.AddText(line.data(), static_cast<int64_t>(line.size()), style);
    }
}
