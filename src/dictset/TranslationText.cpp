#include "dictset/TranslationText.h"

#include "engine/StyleTextHandler.h"
#include "japanese/Conjugation.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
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
constexpr size_t kNameColumn = 24;
constexpr size_t kMaxLineBytes = 255;
constexpr int16_t kSystemFont = 0x4000; // written in the system font, the table would not align
constexpr auto kJapaneseFont = static_cast<int16_t>(0x84C1);

// The first gloss of the line from `from` on: between the first two slashes (or from `from`
// when there is no slash, and up to one character before the end without a second one), its
// leading notes in parentheses skipped, up to the next '('.
QString firstGloss(const QString& line, qsizetype from)
{
    qsizetype start = from;
    qsizetype end = line.size() - 1;
    if (const qsizetype slash = line.indexOf(u'/', from); slash >= 0) {
        start = slash + 1;
        if (const qsizetype next = line.indexOf(u'/', start); next >= 0)
            end = next;
    }
    int depth = 0;
    qsizetype glossStart = end;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = line[i];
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
        if (const qsizetype open = line.indexOf(u'(', glossStart + 1); open >= 0 && open < end)
            end = open;
    }
    return glossStart < end ? line.mid(glossStart, end - glossStart) : QString();
}

// The line cut to fit the line buffer, at the end of its last whole character.
std::string cutToLineBuffer(std::string line)
{
    const size_t room = kMaxLineBytes - 1; // and the CR
    if (line.size() <= room)
        return line;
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
    if (!converted || converted->isEmpty() || converted->at(0).unicode() < kFirstKana)
        return std::nullopt;
    const QString& text = *converted;
    qsizetype wordEnd = 0;
    while (wordEnd < text.size() && isJapaneseChar(text[wordEnd].unicode()))
        ++wordEnd;
    if (wordEnd == 0)
        return std::nullopt;
    QString result = text.left(wordEnd) + u'\t';

    qsizetype readingStart = -1;
    qsizetype readingEnd = -1;
    for (qsizetype i = wordEnd; i < text.size(); ++i) {
        if (text[i] == u'[') {
            readingStart = i + 1;
        } else if (text[i] == u']') {
            readingEnd = i;
            break;
        }
    }
    qsizetype glossFrom = wordEnd;
    if (readingStart >= 0 && readingEnd >= 0) {
        result += text.mid(readingStart, readingEnd - readingStart);
        glossFrom = readingEnd + 1;
    }
    result += u'\t';

    const QString gloss = firstGloss(text, glossFrom);
    result += gloss.isEmpty() ? QStringLiteral("\t\t") : gloss + u'\t';
    return result;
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
    if (unit < 0x80 && isASCIILetter(static_cast<uint8_t>(unit)))
        return 1;
    if (isAsciiDelimiterChar(unit))
        return 0;
    return 5;
}

QString cutAtFirstDelimiter(const QString& text)
{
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
        line = cutToLineBuffer(std::move(line));
        line += '\r';
        output.AddText(line.data(), static_cast<int64_t>(line.size()), style);
    }
}
