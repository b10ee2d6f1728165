#pragma once

// What a search of a text looks up. A text that holds a delimiter (a sentence mark, a blank)
// or runs past its first word is read from its start, as the word-by-word translation reads
// it: the longest leading part that a dictionary holds whole, else its first word; never a
// word from its middle because that one happens to be the longest. A text without either is
// searched as it is. Both the window and the command line ask this before they show
// anything, so one text gives one answer. The words are the text's segments
// (dictset/TextSegments.h).
//
//   const QString searched = searchedTextOf(text, [&](const QString& candidate) {
//       return owner.FindHeadwords(SearchRequest::fromUser(candidate), nullptr);
//   });
//   // 猫が好きです。 -> 猫 (edict), not 好きでも嫌いでも from its middle

#include <functional>
#include <vector>

#include <QString>

struct RequestResults;

// A search tries at most this many leading words of a text at once (as many as a dictionary
// takes from one query).
inline constexpr int kMostSearchedWords = 10;
// Within a first word that holds no blank (Japanese), its leading parts are tried from at
// most this many characters: longer headwords are rare (EDICT: one in 650).
inline constexpr int kLongestSearchedPart = 16;

// The texts a search of text looks up in turn: the first of them that a dictionary holds
// whole is the one searched, else the last. Any text is trimmed of delimiters. A text read
// from its start gives itself, its runs of leading words (at most kMostSearchedWords) down to
// its first word, that word's leading parts down to one character when it is Japanese, none
// of them ending in a particle after a kanji (猫が is 猫 and its particle), and last its first
// word; any other text gives itself alone.
std::vector<QString> searchedTexts(const QString& text);

// The text the search field shows and the recent searches keep for a search of text: trimmed
// of delimiters, except a text read from its start, which keeps its marks (blanks at its ends
// cut), so that searching it again reads it the same way (猫が好きです。, not 猫が好きです).
QString shownQueryOf(const QString& text);

// Whether a dictionary matched all of the query of these results.
bool isHeldWhole(const RequestResults& results);

// The text to search for text, for a caller that searches at once: the searchedTexts, each
// looked up with findHeadwords (the headword search the window runs), until one stands.
QString searchedTextOf(
    const QString& text, const std::function<RequestResults(const QString&)>& findHeadwords);
