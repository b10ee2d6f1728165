#pragma once

// Conjugated forms of a Japanese verb in its dictionary form, on NUL-terminated Shift-JIS
// bytes (every kana is one two-byte character, compared as a 16-bit code with its lead byte
// high). A form is described by an ending: a code byte saying how the verb's last kana (or,
// for one-grade verbs, the stem) changes, followed by the Shift-JIS suffix added after it:
//   '1' past (書く -> 書い + た), '2' te form, 'a' 'i' 'u' 'e' 'o' the column the final kana
//   moves to (書く with "a" + ない -> 書かない).
// Verb classes: 1 five-grade, 2 one-grade (final る dropped), 3 the irregular する and くる
// (also written 来る; compounds such as 連れて来る and 持ってくる included, while つくる and
// おくる are five-grade). Among the five-grade verbs 行く
// (いく, and compounds ending in 行く or いく such as 持っていく) takes 行った and 行って.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct ConjugationTable {
    static constexpr int kMaxRows = 50;
    static constexpr int kKanaCount = 45;

    // Clears the kana slots and fills the 35 rows and the kana.
    ConjugationTable();

    // Resets one kana slot to 0.
    static void Clear(uint16_t& slot) { slot = 0; }

    // Row r's ending (code byte + Shift-JIS suffix); row 0's is "", rows at or past count null.
    std::array<const char*, kMaxRows> ending {};
    // Row r's English name; "" for rows not in use.
    std::array<const char*, kMaxRows> name {};
    int16_t count = 0;
    // Nine rows of five Shift-JIS kana, a- to o-column: さ..そ か..こ が..ご ば..ぼ ま..も な..の
    // ら..ろ た..と わ い う え お. The u-column sits at 2, 7, 12, ..., 42; わ at 40.
    std::array<uint16_t, kKanaCount> kana {};
};

// Resets the names and count, then stores the 35 rows and the 45 kana.
void initConjugationTable(ConjugationTable& table);

// 1 when the verb ends in す く ぐ ぶ む ぬ つ う, or in る after a kana of the a, u or o
// column (わかる, つくる); 3 when it ends in する or 来る or is くる alone or after a te form's
// て or で (持ってくる); 2 otherwise (so 帰る is taken as one-grade unless the caller says
// otherwise).
int16_t detectVerbClass(const ConjugationTable& table, const char* verb);

// The Shift-JIS text that replaces the final kana of a five-grade verb for the code byte:
// く with 'a' gives か, with '1' いた, with '2' いて; う with 'a' gives わ. Nothing when the kana
// is not a u-column kana of the table.
std::optional<std::string> shiftVerbEnding(
    const ConjugationTable& table, uint16_t finalKana, char code);

// Writes the verb's form for one row's ending into out and returns true; false (out
// untouched) when the verb is shorter than two characters or the row does not apply. A null
// or empty ending gives the verb itself; verbClass 0 asks detectVerbClass. 書く with "i" + ます
// gives 書きます; 勉強する with the same ending gives 勉強します.
bool conjugateVerb(const ConjugationTable& table, const char* verb, int16_t verbClass,
    const char* ending, std::string& out);
