#pragma once

// What a search of a text longer than a word looks up. Such a text is read from its start, as
// the word-by-word translation reads it: the longest run of its leading words that a dictionary
// matches whole, else its first word; never a word from its middle because that one happens to
// be the longest. Both the window and the command line ask this before they show anything, so
// one text gives one answer. The words are the text's segments (dictset/TextSegments.h); a
// text of one word is searched as it is.
//
//   const QString searched = searchedTextOf(text, [&](const QString& candidate) {
//       return owner.FindHeadwords(SearchRequest::fromUser(candidate), nullptr);
//   });
//   // 昨日は友達と一緒に新しいレストランで… -> 昨日は (edict: 昨日), not レストラン or 行き

#include <functional>
#include <optional>

#include <QString>

struct RequestResults;

// A search tries at most this many leading words of a text at once (as many as a dictionary
// takes from one query).
inline constexpr int kMostSearchedWords = 10;

// The text a search tries after searched found results: none when these stand (a dictionary
// matched all of searched, or it is one word), else its leading words less the last one, and
// at most kMostSearchedWords of them.
std::optional<QString> shorterSearchedText(const QString& searched, const RequestResults& results);

// Whether the text holds more than one word: only then may a search of it need another.
bool isLongerThanAWord(const QString& text);

// The text to search for text, for a caller that searches at once: text itself when it is one
// word, else the runs shorterSearchedText asks for, each looked up with findHeadwords (the
// headword search the window runs), until one stands.
QString searchedTextOf(
    const QString& text, const std::function<RequestResults(const QString&)>& findHeadwords);
