#pragma once

// Words that name particular dictionary collections and authors in file names: the prefix of a
// collection of converted dictionaries, title words that tell a dictionary's languages, and
// file-name prefixes that mark dictionaries of the MDict loader. None of the files a fresh
// installation finds carries them, so every entry is empty; an empty entry matches nothing.
// Fill an entry here and every test of it follows.
//
//   containsNameWord("foo_dict", kDictNameWords.convertedCollection)  // -> false while empty

#include <array>
#include <string_view>

struct DictNameWords {
    // The prefix (a site's domain) that a collection of converted dictionaries puts in front
    // of its file names.
    std::string_view convertedCollection;
    // The title word of an English explanatory dictionary named after its author.
    std::string_view englishAuthorTitle;
    // The title word of a Spanish-Russian dictionary named after its author.
    std::string_view spanishRussianAuthorTitle;
    // File-name prefixes that name the authors of dictionaries the MDict loader takes.
    std::array<std::string_view, 3> mdictAuthorPrefixes;
};

inline constexpr DictNameWords kDictNameWords {};

// Where the word occurs in text, ignoring ASCII case; null for an empty word or a null text.
const char* findNameWord(const char* text, std::string_view word);
inline bool containsNameWord(const char* text, std::string_view word)
{
    return findNameWord(text, word) != nullptr;
}
