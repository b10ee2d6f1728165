#pragma once

// What a search of a text looks up: one rule for a text typed, pasted or picked up, with or
// without its marks. A Japanese text, and any text that holds a delimiter (a sentence mark, a
// blank) or runs past its first word, is read from its start, as the word-by-word translation
// reads it: the longest leading part that is a word of some dictionary (an entry's headword or
// reading, CDict::HasWord), the text itself first, or the dictionary form of an inflected
// leading part (食べました gives 食べる), else its first word; never a longer entry that merely
// quotes its start (雨が降っています is 雨, not 子供騒げば雨が降る), nor a word from its middle. A
// single Latin word is searched as it is, and so is a text without a delimiter in the modes that
// ask for entries holding it (Contains, Ends with, Whole text). The window, the look-up helper
// and the command line all ask this before they search, so one text gives one answer. The words
// are the text's segments (dictset/TextSegments.h).
//
//   searchedTextOf(owner, SearchRequest::fromUser(u"猫が好きです。"_s))   // -> 猫
//   searchedTextOf(owner, SearchRequest::fromUser(u"花が咲いた"_s))       // -> 花が咲く
//   searchedTextOf(owner, SearchRequest::fromUser(u"日本語"_s))           // -> 日本語

#include <functional>
#include <vector>

#include <QString>

#include "util/text/SearchMode.h"

class CDictOwner;
struct SearchRequest;

// A search tries at most this many leading words of a text at once (as many as a dictionary
// takes from one query).
inline constexpr int kMostSearchedWords = 10;
// The leading parts of Japanese text are tried from at most this many characters: longer
// headwords are rare (EDICT: one in 650).
inline constexpr int kLongestSearchedPart = 16;

// The texts a search of text may look up, longest first: the first of them that is a word (or
// whose dictionary form is) is the one searched, else the last, which is the text's first word
// (listed again unless it is the last already).
// Any text is trimmed of delimiters. A text that begins in Japanese, holds a delimiter or runs
// past its first word gives itself, its runs of leading words (at most kMostSearchedWords; not
// across Japanese punctuation or a line break, which no word holds) and, when it begins in
// Japanese, every leading part of its run of characters before the first delimiter (at most
// kLongestSearchedPart, a character outside the BMP never cut), then its first word; a single
// Latin word gives itself alone.
//   searchedTexts(u"猫が好き"_s)   // -> 猫が好き, 猫が好, 猫が, 猫, then 猫が好き again
std::vector<QString> searchedTexts(const QString& text);

// The text the search field shows and the recent searches keep for a search of text: trimmed
// of delimiters, except a text read from its start, which keeps its marks (blanks at its ends
// cut), so that searching it again reads it the same way (猫が好きです。, not 猫が好きです).
QString shownQueryOf(const QString& text);

// Whether a search of the text in the mode reads it from its start: searchedTexts gives more
// than the text itself, and the text holds a delimiter unless the mode looks for entries that
// hold the text (Contains, Ends with, Whole text), where a text typed without one is searched as
// it is (雨が降る in Contains: the sayings that hold it).
bool isReadFromStart(const QString& text, SearchMode mode);

// The text to search for text: for a text searchedTexts reads from its start, the first of
// them that isWord holds, or the first of its dictionary forms (japanese/DictionaryForms.h)
// that it holds; else the first word. Any other text, trimmed, without asking.
QString searchedTextOf(const QString& text, const std::function<bool(const QString&)>& isWord);

// Whether a dictionary that the request's search of the word would search has the word
// (CDict::HasWord): a dictionary that cannot answer (being removed, unreadable) does not. A
// single Latin letter is no word, as no search answers it.
bool isWordOfSet(CDictOwner& owner, const SearchRequest& request, const QString& word);

// What the request's search looks up: searchedTextOf the request's query, over the
// dictionaries its search takes, when its mode reads it from its start (isReadFromStart); else
// the query trimmed of delimiters.
QString searchedTextOf(CDictOwner& owner, const SearchRequest& request);
