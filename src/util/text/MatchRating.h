#pragma once

// Two measures by which searches order their hits: where a found word sits inside a dictionary
// entry line, and a bounded edit distance between UTF-16 strings for fuzzy matching.

#include <cstdint>
#include <memory>

// Seven quality bytes packed in one value, byte 0 lowest.
using MatchQuality = uint64_t;

enum MatchQualityByte : int {
    kQualityCommonFlag = 0, // 0 here; the caller stores the entry's common-word flag
    kQualityBefore = 1, // bytes from the start of the match's word to the match (low 8 bits)
    kQualityAfter = 2, // bytes from the end of the match to the end of its word (low 8 bits)
    kQualityWords = 3, // other words of the match's gloss item
    kQualityCommas = 4, // commas around the match: 2 each before it, 1 each after it
    kQualityInParentheses = 5, // 1 when the match lies inside parentheses
};

uint8_t qualityByte(MatchQuality quality, int index);

// Rates a match of length bytes at match inside a NUL-terminated entry line (Shift-JIS or a
// single-byte encoding). Text of the other width (double-byte against single-byte) and text
// inside parentheses or markup tags is not counted; the counters restart after the reading's
// "] ". In "猫 [ねこ] /cat/" the match "cat" has before 0 and after 0.
MatchQuality rateMatchInEntry(const char* line, const char* match, int64_t length);

// The bytes before and after bytes of rateMatchInEntry: from the start of the match's word to
// the match, and from the end of the match to the end of its word (full counts; the rating keeps
// their low 8 bits). The cheap part of a rating.
struct MatchMargins {
    int64_t before = 0;
    int64_t after = 0;
};
MatchMargins matchWordMargins(const char* line, const char* match, int64_t length);
// rateMatchInEntry for a match whose margins (matchWordMargins) are known already.
MatchQuality rateMatchInEntry(
    const char* line, const char* match, int64_t length, const MatchMargins& margins);

int32_t minOfThree(int32_t a, int32_t b, int32_t c);

// Optimal-string-alignment distance (insert, delete, substitute, swap two adjacent units),
// computed in one matrix that only grows, so that repeated calls do not allocate.
class EditDistanceMatrix {
public:
    EditDistanceMatrix();

    // Distance between two NUL-terminated strings: exact when below limit, otherwise some
    // value of at least limit (the fill stops early). Lengths 3 and 7 with nothing in common
    // give 4 at once with limit 2.
    int32_t Distance(const char16_t* string1, const char16_t* string2, int32_t limit);

private:
    std::unique_ptr<int32_t[]> mCells; // row by row
    int32_t mCapacity = 0; // cells mCells holds
};
