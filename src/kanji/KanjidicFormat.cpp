/*
 * Turns a kanji's dictionary data into display text along two paths: one parses a raw KANJIDIC
 * line, the other reads the loaded tables by kanji number and takes the remaining fields from the
 * kanji's own line. Both share the list of index numbers and the column builder, so their tables
 * keep the same order and layout. Rows grow inside fixed buffers that must start as empty strings,
 * while cells grow in a std::string that is converted to a QString at the end. Until then text is
 * Shift-JIS bytes, so scans and cuts that could meet a double-byte character step over it whole.
 */
#include "kanji/KanjidicFormat.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiEntryPrefs.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

namespace {

constexpr uint16_t kTagFourCorner = kanjidicTag(' ', 'Q');
constexpr uint16_t kTagSpahn = kanjidicTag(' ', 'I');
constexpr uint16_t kTagKorean = kanjidicTag(' ', 'W');
constexpr uint16_t kTagPinyin = kanjidicTag(' ', 'Y');
constexpr size_t kLongestFieldText = 255;
constexpr int64_t kInfoLineSize = 1024;
constexpr int kRadicalCellWidth = 36;
constexpr int kKanjiBytesLimit = 4;
constexpr int kCellSize = 128;
constexpr std::string_view kIdeographicSpace = "\x81\x40";
constexpr std::string_view kBlackDiamond = "\x81\x9F";
constexpr int kLabelStyleNumber = 10;
constexpr int16_t kLabelledTextSize = 12;
constexpr RGBColor kLabelColor { 0x7777, 0, 0 };

// The text up to its first NUL, CR or LF within length bytes.
std::string_view lineView(const char* line, int64_t length)
{
    if (!line || length <= 0)
        return {};
    // strnlen keeps the scan within length, so the line needs no terminator of its own.
    const std::string_view text(line, ::strnlen(line, static_cast<size_t>(length)));
    return text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
}

// Equal radicals print once with a closing blank, "7 "; different ones print as "7 (9)", without
// it.
std::string radicalText(RadicalPair radical)
{
    char text[48];
    if (radical.classical == radical.nelson)
        std::snprintf(text, sizeof text, "%ld ", static_cast<long>(radical.classical));
    else
        std::snprintf(text, sizeof text, "%ld (%ld)", static_cast<long>(radical.classical),
            static_cast<long>(radical.nelson));
    return text;
}

void appendCell(std::string& cells, const char* text, int width = kKanjiCellWidth)
{
    std::string cell(text);
    if (cell.size() < static_cast<size_t>(width)) {
        // The extra byte is room for the NUL that padToWidth writes at position width; the second
        // resize drops it again. "Halpern: 43" has 11 characters and gets a tab and six blanks to
        // reach 18. Longer text is appended uncut and unpadded.
        cell.resize(static_cast<size_t>(width) + 1);
        padToWidth(cell.data(), width);
        cell.resize(static_cast<size_t>(width));
    }
    cells += cell;
}

// " P1-4-3 " of the kanji, read from its line.
std::string skipCodeText(int32_t kanji)
{
    std::string text;
    if (gKanjiDict)
        gKanjiDict->SkipCodeText(kanji, text);
    return text;
}

std::string kanjiInfoLine(int32_t kanji)
{
    std::array<char, kInfoLineSize> line {};
    // A missing dictionary and a negative result both give an empty line, in which the field
    // lookups then find nothing.
    if (!gKanjiDict || gKanjiDict->LineOfKanji(kanji, line.data(), kInfoLineSize) < 0)
        return {};
    return line.data();
}

struct ExtraField {
    uint16_t tag;
    const char* columnLabel;
    const char* cellLabel;
};
// These fields have no table here: their text is taken from the kanji's line, and the columns and
// cells appear in this order.
constexpr std::array kExtraFields {
    ExtraField { kTagFourCorner, " Four_Corner ", "4Corner:" },
    ExtraField { kTagSpahn, "Spahn ", "Spahn:  " },
    ExtraField { kTagKorean, "Korean ", "Korean:" },
    ExtraField { kTagPinyin, "Pinyin ", "Pinyin:" },
};

std::string kanjiBytes(int32_t kanji)
{
    // The index is not checked here, so callers must have passed isLoadedKanji first.
    const uint16_t code = kSjisCode[static_cast<size_t>(kanji)];
    return { static_cast<char>(code >> 8), static_cast<char>(code & 0xFF) };
}

void padCentred(std::string& row, std::string_view text, size_t width)
{
    // The text must not be longer than width, or this unsigned difference wraps to a huge count.
    // For "1 " over "Num  " the gap is 3: one blank goes before and two after.
    const size_t gap = width - text.size();
    row.append(gap / 2, ' ');
    row += text;
    row.append(gap - gap / 2, ' ');
}

} // namespace

// Each row ties a field tag, for reading from a line, to a preference and a table, for reading by
// kanji number. The order here is the display order of both tables and of the cells.
const std::array<KanjiIndexNumber, 7> kKanjiIndexNumbers { {
    { kTagGakken, &gShowGakken, &kGakken, "Gakken ", "Gakken: ", "Gakken %ld. " },
    { kTagHalpern, &gShowHalpern, &kHalpern, "Halpern ", "Halpern:", "Halpern %ld. " },
    { kTagNelson, &gShowNelson, &kNelson, "Nelson ", "Nelson: ", "Nelson %ld. " },
    { kTagFrequency, &gShowRate, &kFrequency, "Rate ", "Rate:   ", "Rate %ld. " },
    { kTagHaig, &gShowHaig, &kHaig, "Haig ", "Haig:   ", "Haig %ld. " },
    { kTagHeisig, &gShowHeisig, &kHeisig, "Heisig ", "Heisig: ", "Heisig %ld. " },
    { kTagONeil, &gShowOneil, &kONeil, "O'Neil ", "O'Neil: ", "O'Neil %ld. " },
} };

RadicalPair radicalPair(int64_t classical, int64_t nelson)
{
    // Zero means absent: (7, 0) becomes (7, 7), which radicalText then prints as a single number.
    // Two zeros stay zero.
    return { classical ? classical : nelson, nelson ? nelson : classical };
}

size_t sjisPrefixLength(std::string_view text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        // A byte above 0x80 is taken as the first of a pair. With two double-byte characters and a
        // limit of 3, the second would end at 4, so the result is 2. A lone first byte at the end
        // of the text is left out as well.
        const size_t next = end + (static_cast<uint8_t>(text[end]) > 0x80 ? 2 : 1);
        if (next > limit || next > text.size())
            break;
        end = next;
    }
    return end;
}

// Unlike kanjidicFieldValue this keeps the characters as they stand, so fields that are not plain
// numbers can be shown.
std::string kanjidicFieldText(std::string_view line, uint16_t tag)
{
    line = kanjidicFieldRange(line);
    const char pattern[2] = { static_cast<char>(tag >> 8), static_cast<char>(tag & 0xFF) };
    const size_t found
        = line.size() > 7 ? line.find(std::string_view(pattern, 2), 7) : std::string_view::npos;
    if (found == std::string_view::npos)
        return {};
    const std::string_view rest = line.substr(found + 2);
    const std::string_view text = rest.substr(0, std::min(rest.find(' '), rest.size()));
    // An overlong field is dropped whole, not cut, so no partial value is displayed.
    return text.size() > kLongestFieldText ? std::string() : std::string(text);
}

// Both rows are extended in copies and written back only once the column is known to fit, so a
// refused column leaves the buffers as they were. Both buffers must hold NUL-terminated text and
// have kKanjiColumnRowSize bytes. Padding value and label to one width keeps later columns
// aligned.
bool appendColumn(char* values, const char* value, char* labels, const char* label, int64_t width)
{
    std::string valueRow(values);
    std::string labelRow(labels);
    const std::string_view valueText(value);
    const std::string_view labelText(label);
    const size_t columnWidth = std::max(valueText.size(), labelText.size());
    // The length counted here includes the CR itself. With a width of kKanjiColumnRowSize the test
    // cannot succeed, because a row holds at most 255 characters; only a smaller width can add a
    // break.
    const size_t lastBreak = valueRow.rfind('\r');
    if (lastBreak != std::string::npos
        && valueRow.size() - lastBreak > static_cast<size_t>(width)) {
        valueRow += '\r';
        labelRow += '\r';
    }
    // One byte is kept for the NUL, so a row of 250 characters still takes a column of 5 but not
    // one of 6. A CR added above counts too.
    const size_t room = static_cast<size_t>(kKanjiColumnRowSize) - 1;
    if (std::max(valueRow.size(), labelRow.size()) + columnWidth > room)
        return false;
    padCentred(valueRow, valueText, columnWidth);
    padCentred(labelRow, labelText, columnWidth);
    std::memcpy(values, valueRow.c_str(), valueRow.size() + 1);
    std::memcpy(labels, labelRow.c_str(), labelRow.size() + 1);
    return true;
}

bool appendNumberColumn(int64_t value, char* values, char* labels, const char* label, bool hide)
{
    if (hide && value < 1)
        return false;
    // The dash stays in place for values below 1, which get here only when hide is off.
    char text[32] = " - ";
    if (value > 0)
        std::snprintf(text, sizeof text, "%ld ", static_cast<long>(value));
    return appendColumn(values, text, labels, label, kKanjiColumnRowSize);
}

bool appendHexColumn(int64_t value, char* values, char* labels, const char* label, bool hide)
{
    if (hide && value == 0)
        return false;
    char text[16];
    // Zero prints as "0 " when hide is off, with no dash as in the number columns. Digits are
    // lower case here, "4e9c ", while the cells show 0x4E9C.
    std::snprintf(text, sizeof text, "%x ", static_cast<unsigned>(value & 0xFFFF));
    return appendColumn(values, text, labels, label, kKanjiColumnRowSize);
}

void appendNumberField(int64_t value, const char* label, std::string& cells)
{
    // The preference is read here directly, whereas the column functions get it through their hide
    // argument.
    if (gHideAbsentIndex && value < 1)
        return;
    char text[kCellSize];
    if (value > 0)
        std::snprintf(text, sizeof text, "%s %ld", label, static_cast<long>(value));
    else
        std::snprintf(text, sizeof text, "%s -", label);
    appendCell(cells, text);
}

void appendHexField(int64_t value, const char* label, std::string& cells)
{
    char text[kCellSize];
    std::snprintf(text, sizeof text, "%s 0x%X", label, static_cast<unsigned>(value & 0xFFFF));
    appendCell(cells, text);
}

int64_t padToWidth(char* text, int64_t width)
{
    const auto length = static_cast<int64_t>(std::strlen(text));
    if (length >= width)
        return length;
    // The gap is filled with blanks first and its first byte then becomes the tab, so a gap of one
    // is just a tab. The NUL goes to text[width], which is why the buffer needs width + 1 bytes.
    std::memset(text + length, ' ', static_cast<size_t>(width - length));
    text[length] = '\t';
    text[width] = '\0';
    return width;
}

std::string altStrokesSuffix(int64_t kanji)
{
    // The check must come before the tables are indexed, since callers may pass a number read from
    // a line.
    if (!isLoadedKanji(kanji))
        return {};
    const auto k = static_cast<size_t>(kanji);
    return kAltStrokes[k] != kStrokes[k] ? " (" + std::to_string(kAltStrokes[k]) + ")"
                                         : std::string();
}

// Builds the table from the line alone, apart from the alternative stroke count, which
// altStrokesSuffix takes from the loaded tables. The show preferences are not consulted; only
// gHideAbsentIndex matters. Results of the column calls are ignored, so after a column that does
// not fit a narrower one may still be added.
bool formatKanjidicColumns(const char* line, int64_t length, char* values, char* labels)
{
    // appendColumn reads the rows as strings, so they must be emptied before the first column.
    values[0] = labels[0] = '\0';
    const std::string_view text = lineView(line, length);
    const bool hide = gHideAbsentIndex != 0;
    const int32_t number = kanjidicFieldValue(text, kTagLineNumber);
    char value[64];
    // Numbers count from 0 in the data and from 1 on screen: 0 shows as "1 ".
    std::snprintf(value, sizeof value, "%ld ", static_cast<long>(number) + 1);
    appendColumn(values, value, labels, "Num  ", kKanjiColumnRowSize);
    std::snprintf(value, sizeof value, "%ld%s ",
        static_cast<long>(kanjidicFieldValue(text, kTagStrokes)), altStrokesSuffix(number).c_str());
    appendColumn(values, value, labels, "Strokes ", kKanjiColumnRowSize);
    const RadicalPair radical = radicalPair(
        kanjidicFieldValue(text, kTagRadical), kanjidicFieldValue(text, kTagNelsonRadical));
    appendColumn(values, radicalText(radical).c_str(), labels, "Radical ", kKanjiColumnRowSize);

    // Inside the loop the name number means the table row and hides the line's number declared
    // above.
    for (const KanjiIndexNumber& number : kKanjiIndexNumbers)
        appendNumberColumn(
            kanjidicFieldValue(text, number.tag), values, labels, number.columnLabel, hide);
    appendHexColumn(kanjidicFieldValue(text, kTagUnicode), values, labels, "Unicode ", hide);
    appendNumberColumn(kanjidicFieldValue(text, kTagGrade), values, labels, "Grade ", hide);
    const std::string skip = kanjidicSkipField(text);
    if (!skip.empty())
        appendColumn(values, skip.c_str(), labels, "SKIP ", kKanjiColumnRowSize);
    return true;
}

bool formatKanjiInfoColumns(int32_t kanji, char* values, char* labels)
{
    // The rows are emptied before the check, so a refused kanji leaves two valid empty strings.
    values[0] = labels[0] = '\0';
    if (!isLoadedKanji(kanji))
        return false;
    // From here on k indexes the tables without further checks; the test above is what makes that
    // valid.
    const auto k = static_cast<size_t>(kanji);
    const bool hide = gHideAbsentIndex != 0;
    appendColumn(values, kanjiBytes(kanji).c_str(), labels, "Kanji ", kKanjiColumnRowSize);
    char value[64];
    if (gShowKNum) {
        std::snprintf(value, sizeof value, "%ld ", static_cast<long>(kanji) + 1);
        appendColumn(values, value, labels, "Num  ", kKanjiColumnRowSize);
    }
    std::snprintf(value, sizeof value, "%d%s ", kStrokes[k], altStrokesSuffix(kanji).c_str());
    appendColumn(values, value, labels, "Strokes ", kKanjiColumnRowSize);
    if (gShowRadical) {
        const RadicalPair radical = radicalPair(kRadical[k], kNelsonRadical[k]);
        appendColumn(values, radicalText(radical).c_str(), labels, "Radical ", kKanjiColumnRowSize);
    }
    for (const KanjiIndexNumber& number : kKanjiIndexNumbers) {
        // The preference is read through its pointer on every call, so a changed setting shows the
        // next time the table is built.
        if (*number.shown)
            appendNumberColumn((*number.table)[k], values, labels, number.columnLabel, hide);
    }
    if (gShowUnicode)
        appendHexColumn(kUnicode[k], values, labels, "Unicode ", hide);
    if (gShowGrade)
        appendNumberColumn(kGrade[k], values, labels, "Grade ", hide);
    // The column is added even when the code is empty; its label then stands over blanks.
    if (isKanjiFieldShown(kTagSkip))
        appendColumn(values, skipCodeText(kanji).c_str(), labels, "SKIP ", kKanjiColumnRowSize);
    // The line is fetched once and searched for each extra field. Fields without text get no
    // column, whatever gHideAbsentIndex says.
    const std::string line = kanjiInfoLine(kanji);
    for (const ExtraField& field : kExtraFields) {
        if (!isKanjiFieldShown(field.tag))
            continue;
        const std::string text = kanjidicFieldText(line, field.tag);
        if (!text.empty())
            appendColumn(values, text.c_str(), labels, field.columnLabel, kKanjiColumnRowSize);
    }
    return true;
}

// Collects the cells as bytes in one string and converts them together at the end. The kanji,
// stroke and grade cells depend on withKanji, so a caller that already shows those can leave them
// out.
QString formatKanjiInfoText(int32_t kanji, bool withKanji)
{
    if (!isLoadedKanji(kanji))
        return {};
    const auto k = static_cast<size_t>(kanji);
    std::string cells;
    char text[kCellSize];
    if (withKanji) {
        std::snprintf(text, sizeof text, "Kanji:   %s ", kanjiBytes(kanji).c_str());
        appendCell(cells, text);
    }
    if (gShowKNum) {
        std::snprintf(text, sizeof text, "Kanji #: %ld ", static_cast<long>(kanji) + 1);
        appendCell(cells, text);
    }
    if (withKanji) {
        std::snprintf(text, sizeof text, "Strokes: %d%s ", kStrokes[k], altStrokesSuffix(kanji).c_str());
        appendCell(cells, text);
    }
    if (gShowRadical) {
        const RadicalPair radical = radicalPair(kRadical[k], kNelsonRadical[k]);
        if (radical.classical == radical.nelson) {
            std::snprintf(text, sizeof text, "Radical: %ld ", static_cast<long>(radical.classical));
            appendCell(cells, text);
        } else {
            std::snprintf(text, sizeof text, "Radical: %ld (%ld)",
                static_cast<long>(radical.classical), static_cast<long>(radical.nelson));
            // The pair can outgrow one cell, so it takes 36 characters, exactly two cells of 18,
            // and the cells after it stay on the same grid.
            appendCell(cells, text, kRadicalCellWidth);
        }
    }
    for (const KanjiIndexNumber& number : kKanjiIndexNumbers) {
        if (*number.shown)
            appendNumberField((*number.table)[k], number.cellLabel, cells);
    }
    if (gShowUnicode)
        appendHexField(kUnicode[k], "Unicode:", cells);
    // This cell follows no show preference: it appears whenever the table holds a positive level.
    if (kJlptLevel[k] > 0) {
        std::snprintf(text, sizeof text, "JLPT:   %d", kJlptLevel[k]);
        appendCell(cells, text);
    }
    if (withKanji && gShowGrade)
        appendNumberField(kGrade[k], "Grade:  ", cells);
    if (isKanjiFieldShown(kTagSkip)) {
        std::snprintf(text, sizeof text, "SKIP: %s", skipCodeText(kanji).c_str());
        appendCell(cells, text);
    }
    const std::string line = kanjiInfoLine(kanji);
    for (const ExtraField& field : kExtraFields) {
        const std::string value
            = isKanjiFieldShown(field.tag) ? kanjidicFieldText(line, field.tag) : std::string();
        if (value.empty())
            continue;
        // A field text can have up to 255 bytes, but the cell buffer holds 127 and the NUL, so
        // longer text is cut here.
        std::snprintf(text, sizeof text, "%s %s", field.cellLabel, value.c_str());
        appendCell(cells, text);
    }
    // When the conversion yields no string the bytes are read as Latin-1, which keeps the ASCII
    // labels and numbers legible.
    return createCFStringFromBytes(
        cells.data(), static_cast<int64_t>(cells.size()), Encoding::ShiftJISX0213)
        .value_or(QString::fromLatin1(cells));
}

// Works in two passes: the first turns readings into a comma list and stops at the blank before
// the first "{", the second handles the braces from there on. From byte 1, " ア T1 つぐ {Asia} "
// becomes " ア,N:,つぐ  Asia, ". Each replacement keeps the length, so offsets into the text stay
// valid.
size_t convertKanjidicReadings(std::string& text, size_t from, bool keepMarkerBlank)
{
    size_t meanings = std::string::npos;
    size_t at = from;
    while (at < text.size()) {
        // The second byte of a Shift-JIS character can have the value of "T", "{" or "}", so both
        // bytes are skipped together and it is not mistaken for markup.
        if (static_cast<uint8_t>(text[at]) > 0x80) {
            at += 2;
            continue;
        }
        // This test must precede the general blank case, which would turn the blank into a comma
        // and miss the start of the meanings.
        if (text[at] == ' ' && at + 1 < text.size() && text[at + 1] == '{') {
            meanings = at;
            break;
        }
        if (text[at] == ' ') {
            text[at++] = ',';
        } else if (text.compare(at, 2, "T1") == 0 || text.compare(at, 2, "T2") == 0) {
            text.replace(at, 2, "N:");
            at += 2;
            // Stepping over the blank gives "N: つぐ"; otherwise the next round makes it "N:,つぐ".
            if (keepMarkerBlank && at < text.size() && text[at] == ' ')
                ++at;
        } else {
            ++at;
        }
    }
    // Without meanings the readings have still been converted; only the brace pass is skipped.
    if (meanings == std::string::npos)
        return meanings;
    for (size_t i = meanings; i<text.size(); i += static_cast<uint8_t>(text[i])> 0x80 ? 2 : 1) {
        if (text[i] == '{')
            text[i] = ' ';
        else if (text[i] == '}')
            text[i] = ',';
    }
    return meanings;
}

void convertKanjidicReadingsPart(std::string& text, bool keepMarkerBlank, bool meaningOnOwnLine)
{
    // Starting at byte 1 keeps the blank that leads the part from becoming a comma.
    const size_t meanings = convertKanjidicReadings(text, 1, keepMarkerBlank);
    // The byte after the blank held the first "{", by now a blank itself. Overwriting it adds the
    // line break without moving any text.
    if (meaningOnOwnLine && meanings != std::string::npos && meanings + 1 < text.size())
        text[meanings + 1] = '\r';
    // Two rounds fit the usual ending: "{Asia} " was turned into " Asia, ", whose blank and comma
    // both go. Further separators would stay.
    for (int cleared = 0; cleared < 2 && !text.empty(); ++cleared) {
        if (text.back() != ' ' && text.back() != ',')
            break;
        text.pop_back();
    }
}

// Drops the index fields between the kanji and its readings, and moves the selection along with
// the text. Missing output or a capacity below 1 returns 0 and leaves the selection untouched.
int64_t formatKanjidicReadings(const char* line, int64_t length, char* output, int64_t capacity,
    int64_t* selectionStart, int64_t* selectionEnd)
{
    if (!output || capacity < 1)
        return 0;
    const std::string_view text = lineView(line, length);
    const size_t readings = kanjidicReadingsStart(text);
    const size_t kanjiLength
        = std::min<size_t>(std::min(text.find(' '), text.size()), kKanjiBytesLimit);
    int64_t start = selectionStart ? *selectionStart : 0;
    int64_t end = selectionEnd ? *selectionEnd : static_cast<int64_t>(kanjiLength);
    const auto kanjiEnd = static_cast<int64_t>(kanjiLength);
    // Without readings everything after the kanji counts as index fields, up to the end of the
    // text.
    const auto readingsAt = readings == std::string_view::npos ? static_cast<int64_t>(text.size())
                                                               : static_cast<int64_t>(readings);
    // Both bounds are exclusive: an offset right behind the kanji or right at the readings still
    // has a place in the output. If either end falls between them, the whole selection becomes the
    // kanji.
    const auto inIndexFields = [&](int64_t at) { return at > kanjiEnd && at < readingsAt; };
    if (inIndexFields(start) || inIndexFields(end)) {
        start = 0;
        end = kanjiEnd;
    }
    // The output puts one blank between the kanji and the readings part. With a two-byte kanji and
    // readings at 30, 27 bytes go, and offset 30 becomes 3.
    const int64_t removed = readingsAt - kanjiEnd - 1;
    if (start >= readingsAt)
        start -= removed;
    if (end >= readingsAt)
        end -= removed;

    std::string result(text.substr(0, kanjiLength));
    result += ' ';
    if (readings != std::string_view::npos) {
        result += text.substr(readings);
        // The start lies past the kanji, the blank added above and the readings part's own blank,
        // so those two blanks survive as the gap.
        convertKanjidicReadings(result, kanjiLength + 2, false);
    }
    while (!result.empty() && (result.back() == ' ' || result.back() == ','))
        result.pop_back();
    result += '\r';
    // One byte is held back for the NUL, and the cut does not split a double-byte character.
    const size_t kept = sjisPrefixLength(result, static_cast<size_t>(capacity) - 1);
    std::memcpy(output, result.data(), kept);
    output[kept] = '\0';
    if (selectionStart)
        *selectionStart = start;
    if (selectionEnd)
        *selectionEnd = end;
    return static_cast<int64_t>(kept);
}

// length is both input and output: the line's size on entry, the entry's size on return. When it
// is null the line counts as empty, the table shows zeros and the result is 0.
uint16_t formatKanjidicEntry(const char* line, int64_t* length, char* output, bool lineBreak)
{
    const int64_t given = length ? *length : 0;
    const std::string_view text = lineView(line, std::min(given, kKanjidicEntryLineLimit));
    std::string entry(text.substr(0, std::min<size_t>(2, text.size())));
    entry += ' ';
    // The casts to uint8_t stop a negative char from spreading its sign over the upper bits; 0x88
    // and 0x9F give 0x889F.
    const uint16_t code = text.size() >= 2 ? static_cast<uint16_t>(
                              (static_cast<uint8_t>(text[0]) << 8) | static_cast<uint8_t>(text[1]))
                                           : 0;
    const size_t readings = kanjidicReadingsStart(text);
    if (readings != std::string_view::npos) {
        std::string rest(text.substr(readings));
        // The part starts with its own blank, so two blanks separate the kanji from the readings.
        convertKanjidicReadingsPart(rest, false, lineBreak);
        entry += rest;
    }
    char values[kKanjiColumnRowSize];
    char labels[kKanjiColumnRowSize];
    formatKanjidicColumns(line, given, values, labels);
    entry += '\n';
    // Labels go above the values here, although the row functions take the values first.
    entry += labels;
    entry += '\n';
    entry += values;
    const size_t kept = std::min<size_t>(entry.size(), kKanjidicEntryOutputSize - 1);
    std::memcpy(output, entry.data(), kept);
    output[kept] = '\0';
    if (length)
        *length = static_cast<int64_t>(kept);
    return code;
}

void trimTrailingSeparators(const char* start, char* end)
{
    // Each separator becomes a NUL, so "ab, " then reads as "ab". With end equal to start nothing
    // is touched.
    for (char* at = end - 1; at >= start && (*at == ' ' || *at == ','); --at)
        *at = '\0';
}

int64_t markExampleWord(char* line, int64_t length, int64_t capacity)
{
    if (!line || length < 0 || capacity < 1)
        return 0;
    // The work is done on a copy because the text grows: by 8 bytes for a two-byte first word, 6
    // for a four-byte one, 4 otherwise. capacity must therefore be the size of the whole buffer,
    // not the length of the line.
    std::string text(line, static_cast<size_t>(length));
    const size_t blank = text.find(' ');
    // A line without a blank gets no filling, only the marks in front.
    const size_t wordEnd = blank == std::string::npos ? 0 : blank;
    if (wordEnd == 2 || wordEnd == 4) {
        // The loop fills the word up to 6 bytes, three double-byte characters: two insertions for
        // a word of 2 bytes, one for a word of 4. They go before the blank, so what follows the
        // words lines up.
        for (size_t filled = wordEnd; filled < 6; filled += 2)
            text.insert(wordEnd, kIdeographicSpace);
    }
    text.insert(0, std::string(kBlackDiamond) + std::string(kIdeographicSpace));
    const size_t kept = sjisPrefixLength(text, static_cast<size_t>(capacity));
    std::memcpy(line, text.data(), kept);
    return static_cast<int64_t>(kept);
}

bool findDoubleByteRun(const char* text, int64_t* start, int64_t* end)
{
    const char* at = text;
    while (*at && !isDoubleByteLead(at))
        ++at;
    if (!*at)
        return false;
    // Stored before the end of the run is known, so a false result can come with a changed start.
    if (start)
        *start = at - text;
    // The test of at[1] stops the step before a NUL that follows a lone lead byte; otherwise at
    // would jump past the terminator. That case returns false below.
    while (*at && isDoubleByteLead(at) && at[1])
        at += 2;
    if (!*at || isDoubleByteLead(at))
        return false;
    if (end)
        *end = at - text;
    return true;
}

int64_t blankOutChar(char* buffer, int64_t length, char byte)
{
    int64_t last = 0;
    for (int64_t i = 0; i < length; ++i) {
        if (buffer[i] == byte) {
            buffer[i] = ' ';
            last = i;
        }
    }
    // A result of 0 can also mean that only position 0 was blanked.
    return last;
}

// Walks from colon to colon, and done marks how much has been handed over, so the pieces join up
// without gap or overlap. "Radical: 7 Halpern: 43" is added as "Radical:" styled, " 7 " plain,
// "Halpern:" styled and " 43" plain.
void appendLabelledText(const char* text, CStyleTextHandler& handler)
{
    TextStyle base = handler.GetStyle(kLabelStyleNumber);
    base.size = kLabelledTextSize;
    TextStyle label = base;
    label.face = 1;
    label.color = kLabelColor;
    const std::string_view all(text);
    size_t done = 0;
    bool first = true;
    for (size_t colon = all.find(':'); colon != std::string_view::npos;
         colon = all.find(':', colon + 1)) {
        size_t labelStart = 0;
        // The first label runs from the start of the text, even if it contains blanks; later ones
        // begin after the last blank or CR before their colon.
        if (!first) {
            const size_t blank = all.find_last_of(" \r", colon);
            // If no blank follows the previous colon, as in "a:b:", the label starts at done, so
            // text already added is not repeated.
            labelStart = blank == std::string_view::npos || blank < done ? done : blank + 1;
        }
        first = false;
        if (labelStart > done)
            handler.AddText(text + done, static_cast<int64_t>(labelStart - done), base);
        handler.AddText(text + labelStart, static_cast<int64_t>(colon + 1 - labelStart), label);
        done = colon + 1;
    }
    if (done < all.size())
        handler.AddText(text + done, static_cast<int64_t>(all.size() - done), base);
}

TextExtent monacoLetterSize(double pointSize)
{
    // In a monospaced font one letter is enough to give the width of a column.
    return measureText(QStringLiteral("A"), FontRole::Monospace, pointSize);
}
