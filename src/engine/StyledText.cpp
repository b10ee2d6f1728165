/*
 * Supports styled text runs: font codes, record indexes stored in run bytes, style comparison, and
 * the tables of result and part-of-speech marks. SetEntry encodes each result mark once as UTF-8
 * and Shift-JIS, so the Find methods only scan for an id and hand back stored bytes.
 * Part-of-speech marks sit in a table that the caller owns and must pass to initPosMarkTable
 * before posMarkForCode can use it.
 */
#include "engine/StyledText.h"

#include "engine/EngineGlobals.h"
#include "japanese/EncodingConversion.h"
#include "util/files/ByteOrder.h"
#include "japanese/EdictEntries.h"

#include <cstring>

// A plain range test: a new font code has to lie between kFontCodeUTF8 and kFontCodeRecord to be
// recognised.
bool isFontCode(int16_t font)
{
    return font >= kFontCodeUTF8 && font <= kFontCodeRecord;
}

int16_t fontCodeOfEncoding(uint32_t encoding)
{
    switch (encoding) {
    case Encoding::UTF8:
        return kFontCodeUTF8;
    case Encoding::ISOLatin1:
        return kFontCodeLatin1;
    case Encoding::EUCJP:
        return kFontCodeEUCJP;
    // Encodings with no case above, Shift-JIS among them, give 0.
    default:
        return 0;
    }
}

// Reads back what writeRecordIndex stored at the start of the run; a null or too short run gives
// -1.
int32_t recordIndexOfRun(const char* runBytes, int64_t runLength)
{
    if (!runBytes || runLength < kRecordIndexSize)
        return -1;
    return static_cast<int32_t>(readBigEndian32(runBytes));
}

// Needs four writable bytes but no alignment, since memcpy does the store. Index 258 becomes 00 00
// 01 02.
void writeRecordIndex(int32_t index, char* destination)
{
    const uint32_t bigEndian = hostToBigEndian32(static_cast<uint32_t>(index));
    std::memcpy(destination, &bigEndian, sizeof bigEndian);
}

bool sameTextStyle(const TextStyle& a, const TextStyle& b)
{
    // Record runs never count as equal, even with identical fields: each holds its own index in
    // its bytes, which the style does not show.
    if (a.font == kFontCodeRecord || b.font == kFontCodeRecord)
        return false;
    return a.font == b.font && a.face == b.face && a.size == b.size && a.color == b.color;
}

bool isEitherChar(uint8_t c, uint8_t a, uint8_t b)
{
    return c == a || c == b;
}

int16_t currentTextSize()
{
    return gTextSize;
}

// --- Result marks ---

void ResultMarkTable::Init()
{
    static constexpr struct {
        uint16_t id;
        char16_t character;
    } kMarks[] = {
        { 2, u'\u25CF' }, // ●
        { 1, u'\u25CB' }, // ○
        { 3, u'\u25CE' }, // ◎
        { 4, u'\u25EF' }, // ◯
        { 5, u'\u3007' }, // 〇
        { 6, u'\u25C9' }, // ◉
        { 7, u'\u29BF' }, // ⦿
        { 8, u'\uFF0A' }, // ＊
        { 9, u'\u2606' }, // ☆
        { 10, u'\u2605' }, // ★
    };
    count = 0;
    entries = {};
    int entry = 0;
    for (const auto& mark : kMarks)
        SetEntry(entry++, mark.id, QString(QChar(mark.character)));
}

void ResultMarkTable::SetEntry(int entry, uint16_t id, const QString& character)
{
    // One UTF-16 unit only, so surrogate pairs are refused and the UTF-8 form takes at most three
    // bytes.
    if (entry < 0 || entry >= kCapacity || character.size() != 1)
        return;
    ResultMark mark;
    mark.character = character.at(0).unicode();
    mark.id = id;
    const QByteArray utf8 = character.toUtf8();
    std::memcpy(mark.utf8, utf8.constData(), static_cast<size_t>(utf8.size()));

    // The converter writes '?' for a character the encoding lacks: that is no Shift-JIS form.
    char sjis[3] {};
    int64_t bytes = 0;
    cfStringToBytes(character, sjis, 2, Encoding::ShiftJISX0213, &bytes);
    if (bytes > 0 && !(bytes == 1 && sjis[0] == '?'))
        std::memcpy(mark.shiftJIS, sjis, static_cast<size_t>(bytes));

    entries[static_cast<size_t>(entry)] = mark;
    // count is one past the highest entry set, so replacing a lower entry leaves it unchanged.
    if (entry >= count)
        count = entry + 1;
}

// Ids are searched for because they differ from positions: id 2 is in entry 0. The pointer is into
// this table and lasts no longer than it does.
const char* ResultMarkTable::FindUTF8(uint16_t id) const
{
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].id == id)
            return entries[static_cast<size_t>(i)].utf8;
    }
    return nullptr;
}

// Null means an unknown id; a known id without a Shift-JIS form still gives a non-null pointer.
const char* ResultMarkTable::FindShiftJIS(uint16_t id) const
{
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].id == id)
            return entries[static_cast<size_t>(i)].shiftJIS;
    }
    return nullptr;
}

const ResultMarkTable& gResultMarks()
{
    // Built on the first call and kept until exit, so pointers from its Find methods stay usable.
    static const ResultMarkTable table = [] {
        ResultMarkTable marks;
        marks.Init();
        return marks;
    }();
    return table;
}

const char* commonMarkString()
{
    return gResultMarks().FindUTF8(8);
}

// --- Part-of-speech marks ---

void initPosMarkTable(PosMarkTable& table)
{
    // Two codes share 0x81A3, so a mark cannot be turned back into a single code.
    table.rows = { {
        { 0x819F, kPosNoun }, // ◆
        { 0x81A3, kPosAdjective }, // ▲
        { 0x81A3, kPosAdjectivalNoun }, // ▲
        { posCode('v', '1'), kPosIchidanVerb }, // the letters themselves
        { posCode('v', '5'), kPosGodanVerb }, // the letters themselves
        { 0x86A2, 0x8140 }, // ❹ for the ideographic space
        { 0x819A, kPosAdverb }, // ★
        { 0x819B, posCode('v', ' ') }, // ○
        { 0x81A6, kPosExpression }, // ※
    } };
    table.count = static_cast<int32_t>(table.rows.size());
}

uint16_t posMarkForCode(const PosMarkTable& table, uint16_t code)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.rows[static_cast<size_t>(i)].code == code)
            return table.rows[static_cast<size_t>(i)].mark;
    }
    // A code without a row gets the ideographic space as its mark, whereas code 0x8140 itself has
    // a row and gives 0x86A2.
    return 0x8140;
}
