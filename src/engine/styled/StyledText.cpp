/*
 * Tells font codes from font numbers, carries record indexes inside run bytes and turns
 * part-of-speech codes into marks. Writing and reading an index are inverse steps, sharing one
 * big-endian layout. A mark table has to be filled before lookups, since its initial count of 0
 * sends each one to the fallback.
 */
#include "engine/styled/StyledText.h"

#include "engine/prefs/EngineGlobals.h"
#include "japanese/EdictEntries.h"
#include "japanese/EncodingTable.h"
#include "util/files/ByteOrder.h"

#include <cstring>

bool isFontCode(int16_t font)
{
    // Relies on the codes being contiguous: 591 and 605 are plain font numbers.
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
    // 0 lies outside 592..604, so isFontCode rejects it.
    default:
        return 0;
    }
}

int32_t recordIndexOfRun(const char* runBytes, int64_t runLength)
{
    if (!runBytes || runLength < kRecordIndexSize)
        return -1;
    return static_cast<int32_t>(readBigEndian32(runBytes));
}

void writeRecordIndex(int32_t index, char* destination)
{
    const uint32_t bigEndian = hostToBigEndian32(static_cast<uint32_t>(index));
    // Copied bytewise, so the destination needs 4 writable bytes but no alignment.
    std::memcpy(destination, &bigEndian, sizeof bigEndian);
}

bool sameTextStyle(const TextStyle& a, const TextStyle& b)
{
    // Equal styles can still name different records, because the index sits in the text bytes;
    // merging such runs would lose the second reference.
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

// --- Part-of-speech marks ---

void initPosMarkTable(PosMarkTable& table)
{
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
    return 0x8140;
}
