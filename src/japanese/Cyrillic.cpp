/*
 * Turns Mac Cyrillic bytes into case-blind sort keys or lower-case letters. Both letter lists feed
 * a key table built at compile time, and bytes a lookup does not find go to asciiToLower. A
 * caller's own table needs initCyrillicTable first, since folding subtracts its bases.
 */
#include "japanese/Cyrillic.h"

#include "util/text/CharClasses.h"

#include <algorithm>

namespace {

constexpr int kLetterCount = 33;
constexpr int kIndexOfYo = 6;
constexpr int kIndexOfYe = 5;

// In alphabetical order, not code order: ё (0xDE) follows е, and я (0xDF) comes last. The position
// is the index the keys are built from.
constexpr std::array<uint8_t, kLetterCount> kLowerLetters { 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
    0xDE, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
    0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xDF };

constexpr std::array<uint8_t, kLetterCount> upperLetters()
{
    std::array<uint8_t, kLetterCount> letters {};
    for (int i = 0; i < kLetterCount; ++i) {
        if (i < kIndexOfYo)
            letters[i] = static_cast<uint8_t>(0x80 + i);
        else if (i == kIndexOfYo)
            letters[i] = 0xDD;
        else
            letters[i] = static_cast<uint8_t>(0x80 + i - 1);
    }
    return letters;
}

constexpr std::array<uint8_t, kLetterCount> kUpperLetters = upperLetters();

constexpr CyrillicTable buildTable()
{
    CyrillicTable table;
    table.lowBase = *std::min_element(kLowerLetters.begin(), kLowerLetters.end());
    table.lowTop = *std::max_element(kLowerLetters.begin(), kLowerLetters.end());
    table.upBase = *std::min_element(kUpperLetters.begin(), kUpperLetters.end());
    table.upTop = *std::max_element(kUpperLetters.begin(), kUpperLetters.end());
    for (int i = 0; i < kLetterCount; ++i) {
        // ё and Ё sort and compare as е and Е.
        const int index = i == kIndexOfYo ? kIndexOfYe : i;
        // Keys are positions added to the base, not letter codes: а gets 0xDE, е and ё both get
        // 0xE3. None is 0, so 0 can mean no letter.
        table.lowerKey[kLowerLetters[i]] = static_cast<uint8_t>(table.lowBase + index);
        table.upperKey[kUpperLetters[i]] = static_cast<uint8_t>(table.upBase + index);
    }
    return table;
}

// Built at compile time: no start-up order to get wrong and nothing to guard between threads.
constexpr CyrillicTable kGlobalTable = buildTable();

} // namespace

void initCyrillicTable(CyrillicTable& table)
{
    table = buildTable();
}

const CyrillicTable& globalCyrillicTable()
{
    return kGlobalTable;
}

uint8_t cyrillicFoldKey(const CyrillicTable& table, uint8_t byte)
{
    // Rebasing gives both cases one key: Ж has 0x87 in upperKey and becomes 0xE5, the key of ж.
    if (const uint8_t upper = table.upperKey[byte])
        return static_cast<uint8_t>(table.lowBase + (upper - table.upBase));
    if (const uint8_t lower = table.lowerKey[byte])
        return lower;
    return asciiToLower(byte);
}

uint8_t cyrToLower(uint8_t byte)
{
    return isSJISLeadByte(byte) ? cyrillicFoldKey(kGlobalTable, byte) : asciiToLower(byte);
}

uint8_t cyrFoldByte(const CyrillicTable& table, uint8_t byte)
{
    // The key less its base indexes the lower-case list: 0x86 has key 0x87, so index 7, giving
    // 0xE6.
    if (const uint8_t upper = table.upperKey[byte])
        return kLowerLetters[upper - table.upBase];
    return asciiToLower(byte);
}

void cyrStrToLower(const CyrillicTable& table, char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        *p = static_cast<char>(cyrFoldByte(table, static_cast<uint8_t>(*p)));
}

bool isUpperCaseLetterByte(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 0x80 && byte <= 0x9F) || byte == 0xDD;
}

bool isMacCyrillicLowerByte(uint8_t byte)
{
    // ё and я sit just below а, so one range covers all 33 letters.
    return byte >= 0xDE && byte <= 0xFE;
}
