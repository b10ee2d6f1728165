#pragma once

// The marks that result text uses (bullets, circles, the common-word star), with their UTF-8
// and Shift-JIS forms.
//
//   gResultMarks().FindShiftJIS(2)   // -> "\x81\x9C" (●)

#include <array>
#include <cstdint>

#include <QString>

struct ResultMark {
    uint64_t character = 0; // UTF-16 code
    char shiftJIS[4] {}; // at most two bytes and a 0; empty without a Shift-JIS form
    uint16_t id = 0;
    char utf8[10] {}; // 0-terminated
};

struct ResultMarkTable {
    static constexpr int kCapacity = 100;

    int32_t count = 0;
    std::array<ResultMark, kCapacity> entries {};

    // The ten marks of results: ids 2 ●, 1 ○, 3 ◎, 4 ◯, 5 〇, 6 ◉, 7 ⦿, 8 ＊ (the common-word
    // mark), 9 ☆, 10 ★, in this order.
    void Init();
    // Stores the mark in slot entry; ignored unless the string is exactly one character and the
    // slot lies within the table.
    void SetEntry(int entry, uint16_t id, const QString& character);
    // The UTF-8 text (or Shift-JIS bytes) of the first mark with the id; null when none.
    const char* FindUTF8(uint16_t id) const;
    const char* FindShiftJIS(uint16_t id) const;
};

// The process-wide marks, built on first use and then only read.
const ResultMarkTable& gResultMarks();

// The UTF-8 common-word mark (id 8, "＊") of gResultMarks.
const char* commonMarkString();
