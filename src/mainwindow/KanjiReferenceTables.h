#pragma once

// The two reference tables the Kanji menu shows on the word page, as styled result text:
//   appendKanaTable            "HIRAGANA", the kana chart, "KATAKANA", the chart again with
//                              every hiragana turned into katakana
//   appendVerbConjugationTable three blocks of four example verbs (かく たべる する くる,
//                              はなす いそぐ よぶ よむ, しぬ きる たつ あう), a column a verb and
//                              a line per form with the form's English name last
// Engine text: Shift-JIS bytes, CR line ends.

#include <cstdint>
#include <string>

class CStyleTextHandler;

// The styled text of the kanji page and of these tables: one kanji's entry and example words,
// or one table, fit.
inline constexpr int64_t kKanjiPageTextBytes = 0x20000;
inline constexpr int64_t kKanjiPageTextRuns = 10000;

// A chart shorter than 50 bytes is no chart: false, nothing appended.
bool appendKanaTable(const std::string& sjisChart, CStyleTextHandler& output);
void appendVerbConjugationTable(CStyleTextHandler& output);
