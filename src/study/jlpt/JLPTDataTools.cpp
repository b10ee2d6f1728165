// The developer tools that build the JLPT data file, and the JLPT members that stand for them.

#include "study/jlpt/JLPTDataTools.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QLoggingCategory>

#include "engine/index/StringSorter.h"
#include "japanese/EdictFormat.h"
#include "japanese/TextConverter.h"
#include "japanese/TextDecoding.h"
#include "study/jlpt/JLPT.h"
#include "study/jlpt/JLPTDataFormat.h"
#include "study/jlpt/JLPTResources.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CharClasses.h"

Q_LOGGING_CATEGORY(lcJLPTTools, "yomira.study.jlpt.tools")

namespace {

constexpr int kSourceFields = 5; // TABs a source line needs: one after the meaning
constexpr char kPlainCopyName[] = "jlpt1-4.txt";
constexpr char kCharRateName[] = "charRate.txt";

// A Shift_JIS X0213 byte that begins a two-byte character.
bool isLeadByte(uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest start of the text within limit bytes that ends between characters.
size_t characterBoundaryWithin(std::string_view text, size_t limit)
{
    // Walks from the start because a second byte can look like a lead byte or like ASCII. With two
    // two-byte characters and limit 3, end reaches 2, the next step would make 4, and 2 is
    // returned. A lead byte that ends the text counts as one byte, so end never passes the text.
    size_t end = 0;
    while (end < text.size()) {
        const size_t width
            = isLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return end;
}

// The JLPT level 1..4 of the line's first field as a level index 0..3; -1 for anything else.
int levelIndexOfSourceLine(std::string_view line)
{
    // Without a TAB, find gives npos and the whole line is the field. "4" gives 3; "10", "5" and
    // an empty field give -1.
    const std::string_view field = line.substr(0, line.find('\t'));
    if (field.size() != 1 || field[0] < '1' || field[0] > '4')
        return -1;
    return field[0] - '1';
}

// The characters of the lines (UTF-16 units) and the pairs of adjacent letters between 'A'
// and '~', with their counts, by key (a pair's key is its first unit plus 256 times the
// second): the statistics a developer tunes the data file's packing with.
QByteArray characterRates(std::span<const QByteArray> lines)
{
    // Both maps must iterate in ascending key order, because the loop that writes them out merges
    // them.
    std::map<uint16_t, int> units;
    std::map<uint16_t, int> pairs;
    int64_t total = 0;
    for (const QByteArray& line : lines) {
        const QString text
            = decodedWithReplacements(line.constData(), line.size(), Encoding::ShiftJISX0213);
        total += text.size();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i].unicode();
            ++units[unit];
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            // Pairs overlap: "eat" counts both "ea" and "at". The key of "to" is 116 + 256 * 111 =
            // 28532; both units stay below 127, so a key fits in 16 bits.
            if (unit > 65 && unit < 127 && next > 65 && next < 127)
                ++pairs[static_cast<uint16_t>(unit + 256 * next)];
        }
    }
    QByteArray rates = QByteArray::number(total) + "\r\r";
    auto unit = units.begin();
    auto pair = pairs.begin();
    // Merges the two sorted maps: the smaller key is written first, and a single unit goes before
    // a pair with the same key.
    while (unit != units.end() || pair != pairs.end()) {
        QString text;
        int count = 0;
        if (pair == pairs.end() || (unit != units.end() && unit->first <= pair->first)) {
            text = QChar(unit->first);
            count = (unit++)->second;
        } else {
            text = QString(QChar(pair->first & 0xFF)) + QChar(pair->first >> 8);
            count = (pair++)->second;
        }
        rates += text.toUtf8() + '\t' + QByteArray::number(count) + '\r';
    }
    return rates;
}

// Writes a companion file of the build; a failure is logged and does not fail the build.
void writeCompanion(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::string error;
    if (!replaceFileWith(path.string(), std::string_view(bytes.constData(), bytes.size()), &error))
        qCWarning(lcJLPTTools, "cannot write %s: %s", path.c_str(), error.c_str());
}

} // namespace

// Finds all five TABs before it copies anything, so a rejected line leaves output untouched.
int64_t convertJLPTSourceLine(const char* line, char* output, int64_t size)
{
    // Even an empty result needs two bytes, the CR and the NUL.
    if (!line || !output || size < 2)
        return -1;
    const std::string_view text(line);
    std::array<size_t, kSourceFields> tabs {};
    size_t from = 0;
    for (size_t& tab : tabs) {
        tab = text.find('\t', from);
        if (tab == std::string_view::npos) {
            qCWarning(lcJLPTTools, "col <4 line=%s", line);
            return -1;
        }
        from = tab + 1;
    }
    // Field 0 here lies between the first and second TAB, so 0, 1 and 3 are the word, the reading
    // and the meaning; the note, field 2, is left out.
    const auto field = [&](int after) {
        return text.substr(tabs[after] + 1, tabs[after + 1] - tabs[after] - 1);
    };
    std::string converted;
    converted.append(field(0)).append(1, '\t').append(field(1)).append(1, '\t').append(field(3));
    // The line's length, CR included, is stored as a signed byte.
    const auto room = static_cast<size_t>(std::min<int64_t>(JLPTData::kMaxLineBytes, size - 1) - 1);
    // For a 128-byte buffer, room is min(127, 127) - 1 = 126: the text takes up to 126 bytes, the
    // CR makes 127 and the NUL fills the last one. A size of 2 leaves room 0 and gives a bare CR.
    converted.resize(characterBoundaryWithin(converted, room));
    converted += '\r';
    std::memcpy(output, converted.data(), converted.size());
    output[converted.size()] = '\0';
    return static_cast<int64_t>(converted.size());
}

// Converts every line in memory and touches the disk only once the whole data file has been built,
// so a bad line leaves the earlier output files as they were.
int64_t buildJLPTDataFile(const char* sourcePath)
{
    std::ifstream source(sourcePath, std::ios::binary);
    std::string line;
    if (!source || !std::getline(source, line)) {
        qCWarning(lcJLPTTools, "cannot read the source list %s", sourcePath);
        return -1;
    }
    std::array<std::vector<QByteArray>, JLPTData::kLevelCount> levels;
    char converted[JLPTData::kMaxLineBytes + 1];
    int64_t written = 0;
    for (int number = 2; std::getline(source, line); ++number) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty())
            continue;
        const int level = levelIndexOfSourceLine(line);
        const int64_t length
            = level < 0 ? -1 : convertJLPTSourceLine(line.c_str(), converted, sizeof converted);
        // A CR inside a field would split the data line.
        if (length < 0 || std::memchr(converted, '\r', static_cast<size_t>(length - 1))) {
            qCWarning(lcJLPTTools, "%s:%d: not a source line of levels 1..4: %s", sourcePath,
                number, line.c_str());
            return -1;
        }
        // The CR is dropped because buildDataFile takes lines without one; written still counts
        // it.
        levels[static_cast<size_t>(level)].emplace_back(
            converted, static_cast<qsizetype>(length - 1));
        written += length;
    }
    std::vector<QByteArray> lines;
    JLPTData::LevelCounts counts {};
    // Level index 3 goes first because buildDataFile expects that order. With two words of JLPT 4
    // and one of JLPT 1, lines holds the two and then the one, and counts is {1, 0, 0, 2}.
    for (int level = JLPTData::kLevelCount - 1; level >= 0; --level) {
        const std::vector<QByteArray>& words = levels[static_cast<size_t>(level)];
        lines.insert(lines.end(), words.begin(), words.end());
        counts[static_cast<size_t>(level)] = static_cast<int32_t>(words.size());
    }
    // A list without words is stopped here, since its zero counts would agree with its zero lines.
    const std::optional<QByteArray> file
        = lines.empty() ? std::nullopt : buildDataFile(lines, counts, DataFileHead::Plain);
    if (!file) {
        qCWarning(lcJLPTTools, "%s: its %zu words make no data file", sourcePath, lines.size());
        return -1;
    }
    // The data file goes first: when it cannot be replaced, the build fails before either
    // companion is written.
    const std::filesystem::path folder = std::filesystem::path(sourcePath).parent_path();
    std::string error;
    const std::filesystem::path target = folder / kJLPTPlainDataFileName;
    if (!replaceFileWith(
            target.string(), std::string_view(file->constData(), file->size()), &error)) {
        qCWarning(lcJLPTTools, "cannot write %s: %s", target.c_str(), error.c_str());
        return -1;
    }
    QByteArray plainCopy;
    for (const QByteArray& word : lines)
        plainCopy += word + '\r';
    writeCompanion(folder / kPlainCopyName, plainCopy);
    writeCompanion(folder / kCharRateName, characterRates(lines));
    qCInfo(lcJLPTTools, "%s: %zu words (JLPT 4..1: %d / %d / %d / %d)", target.c_str(),
        lines.size(), counts[3], counts[2], counts[1], counts[0]);
    return written;
}

// Works in two passes over one sorted list: the data lines go in first, so that an EDICT entry
// whose headword they already hold can be recognised and left out.
bool buildJLPTEdictWordFile(
    std::span<const QByteArray> dataLines, const char* edictPath, const char* outputPath)
{
    const std::optional<QStringList> edict = readLinesOfTextFile(edictPath);
    if (!edict) {
        qCWarning(lcJLPTTools, "cannot read the EDICT file %s", edictPath);
        return false;
    }
    CStringSorter merged;
    for (const QByteArray& line : dataLines) {
        const QList<QByteArray> fields = line.split('\t');
        // isSJISKanji gets a bare pointer without a length, so the word's size is checked before
        // the call.
        if (fields.size() < 3 || fields[0].size() < 2 || !isSJISKanji(fields[0].constData()))
            continue;
        // Taken by offset and not as fields[2], so that TABs inside the meaning survive; the 2
        // stands for the two separators. A 6-byte word and a 6-byte reading put the meaning at
        // offset 14.
        QByteArray meaning = line.mid(fields[0].size() + fields[1].size() + 2);
        while (meaning.endsWith('\r'))
            meaning.chop(1);
        const QByteArray entry
            = fields[0] + " [" + fields[1] + "]" + (meaning.startsWith(' ') ? "" : " ") + meaning;
        merged.AddItem(entry.constData(), static_cast<uint32_t>(entry.size()));
    }
    std::vector<char> formatted;
    for (const QString& text : *edict) {
        const std::optional<QByteArray> line = encodeCompletely(text, Encoding::ShiftJISX0213);
        if (!line || line->size() < 2 || !isSJISKanji(line->constData()))
            continue;
        formatted.resize(static_cast<size_t>(line->size()) * 2 + 64);
        const int64_t length = formatEdictEntry(line->constData(), line->size(), formatted.data(),
            static_cast<int64_t>(formatted.size()), false, false, nullptr, false);
        // A negative length becomes an empty entry, whose empty headword makes the loop skip it.
        std::string_view entry(formatted.data(), static_cast<size_t>(std::max<int64_t>(length, 0)));
        while (!entry.empty() && entry.back() == '\r')
            entry.remove_suffix(1);
        const std::string_view headword = entry.substr(0, entry.find(' '));
        if (headword.empty())
            continue;
        // A word the list holds already keeps its own line.
        const int32_t at
            = merged.FindInsertIndex(headword.data(), static_cast<uint32_t>(headword.size()));
        // Items are numbered from 1 and an insert index may lie past the last one, hence both
        // bounds. Only one entry is looked at, so this relies on the search for the bare headword
        // landing on the entry that begins with it. EDICT entries added in earlier rounds are in
        // the list and are tested too.
        if (at >= 1 && at <= merged.GetCount()) {
            const auto* stored = reinterpret_cast<const char*>(merged.ItemPtr(at));
            const std::string_view held(stored, merged.GetItemSize(at));
            // The space after the headword must match as well; otherwise "食べ" would be taken for
            // "食べる [たべる]" and lose its own line.
            if (held.size() > headword.size() && held.substr(0, headword.size()) == headword
                && held[headword.size()] == ' ')
                continue;
        }
        merged.AddItem(entry.data(), static_cast<uint32_t>(entry.size()));
    }
    std::string output;
    for (int32_t item = 1; item <= merged.GetCount(); ++item)
        output.append(reinterpret_cast<const char*>(merged.ItemPtr(item)), merged.GetItemSize(item))
            .append(1, '\r');
    std::string error;
    if (!replaceFileWith(outputPath, output, &error)) {
        qCWarning(lcJLPTTools, "cannot write %s: %s", outputPath, error.c_str());
        return false;
    }
    return true;
}

int64_t JLPT::ConvertSourceLine(const char* line, char* output, int64_t size)
{
    return convertJLPTSourceLine(line, output, size);
}

int64_t JLPT::BuildDataFile(const char* sourcePath)
{
    return buildJLPTDataFile(sourcePath);
}

bool JLPT::BuildEdictWordFiles(const char* edictPath, const char* outputPath)
{
    // Keeps the inflated lines in memory while LineOf reads them and closes the handle on return.
    const JLPTFileSession session(mDataFile);
    if (!session.lines())
        return false;
    std::vector<QByteArray> lines;
    for (int32_t word = 0; word < mWordCount; ++word)
        lines.push_back(LineOf(*session.lines(), word).toByteArray());
    return buildJLPTEdictWordFile(lines, edictPath, outputPath);
}
