#pragma once

// Russian text that the engine keys and compares is single-byte text in the Mac OS Cyrillic
// code page. Keys compare letters without case, with ё taken as е, and fold ASCII as well.
//
// Letters in dictionary order а б в г д е ё ж ... я (index 0-32, ё is 6). Lower case:
// 0xE0-0xE5, ё 0xDE, 0xE6-0xFE, я 0xDF. Upper case: 0x80-0x85, Ё 0xDD, 0x86-0x9F.

#include <array>
#include <cstdint>

struct CyrillicTable {
    uint16_t lowBase = 0; // smallest lower-case letter byte (0xDE)
    uint16_t upBase = 0; // smallest upper-case letter byte (0x80)
    uint16_t lowTop = 0; // largest lower-case letter byte (0xFE)
    uint16_t upTop = 0; // largest upper-case letter byte (0xDD)
    // lowBase + letter index for a lower-case letter byte, 0 for any other; ё has е's entry.
    std::array<uint8_t, 256> lowerKey {};
    // upBase + letter index for an upper-case letter byte, 0 for any other; Ё has Е's entry.
    std::array<uint8_t, 256> upperKey {};
};

// Clears both maps and fills the bounds and the maps from the two alphabets.
void initCyrillicTable(CyrillicTable& table);

// The process-wide table, built before any code runs and never changed.
const CyrillicTable& globalCyrillicTable();

// Key of a byte: every letter of either case gives 0xDE + its index (ё and Ё give е's 0xE3);
// any other byte goes through tolower.
uint8_t cyrillicFoldKey(const CyrillicTable& table, uint8_t byte);
// cyrillicFoldKey with the global table for the bytes 0x80-0x9F and 0xDD-0xFE, tolower for the
// rest: 0x80 (А) and 0xE0 (а) both give 0xDE.
uint8_t cyrToLower(uint8_t byte);
// Lower-case byte of a letter: 'A'-'Z' to 'a'-'z', 0x9F (Я) to 0xDF (я), Ё to е; others stay.
uint8_t cyrFoldByte(const CyrillicTable& table, uint8_t byte);
// cyrFoldByte over a NUL-terminated text, in place.
void cyrStrToLower(const CyrillicTable& table, char* text);
bool isUpperCaseLetterByte(uint8_t byte); // 'A'-'Z', 0x80-0x9F, 0xDD
bool isMacCyrillicLowerByte(uint8_t byte); // 0xDE-0xFE
