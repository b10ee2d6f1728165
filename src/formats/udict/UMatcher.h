#pragma once

// Matching in a universal text dictionary: the dictionary's settings that decide how entry text
// is read before it is matched (extra delimiters, markup, HTML text, headword extraction, the
// entry encoding), and one search's matcher, made per call from them, with the query words
// with which it writes entries into styled result text, every place a word occurs highlighted.
// A dictionary keeps only the settings, so that several searches can match in it at once.
//
//   UMatcher matcher(dict, work.words, 1, output);  // "cat"
//   matcher.AppendMatchedEntry(entry, length, kFontCodeUTF16, 0);
//   // "a Cat\n" -> "a " style 1, "Cat" style 2, "\r" style 1; result 1

#include <array>
#include <cstdint>
#include <string>

#include "engine/dict/MatchRanges.h"
#include "formats/udict/QueryWords.h"
#include "japanese/EncodingTable.h"
#include "util/text/RGBColor.h"

class CStyleTextHandler;

// Whether plain entry text shows the words of the dictionary's first language in their own
// colour ("word:firstLangColor"), and that colour.
bool hasFirstLanguageColor();
RGBColor firstLanguageColor();

// How entry text is read before it is matched; set up with the dictionary, unchanged while it
// is searched.
class UMatchSettings {
public:
    static constexpr int kDelimitersSize = 32; // 31 characters and a NUL

    const char* Delimiters() const { return mDelimiters; }
    bool HasMarkup() const { return mMarkup; }
    bool IsHtmlText() const { return mHtmlText; }
    bool ExtractsHeadword() const { return mExtractHeadword; }
    CFStringEncoding EntryEncoding() const { return mEncoding; }

protected:
    ~UMatchSettings() = default;

    // Extra ASCII characters that matching steps over in entry text.
    char mDelimiters[kDelimitersSize] = {};
    // Records carry markup that is stripped before keys are taken.
    bool mMarkup = false;
    // Records are text with HTML character entities; with no record separator the record tag
    // is "text".
    bool mHtmlText = false;
    // Markup stripping takes the "<k>" headword out of the record text.
    bool mExtractHeadword = false;
    CFStringEncoding mEncoding = Encoding::UTF8;
};

// One search's matching: its words, where it writes and what it wrote.
class UMatcher {
public:
    // Results of AppendMatchedEntry.
    static constexpr int kNotWritten = 0;
    static constexpr int kWrittenWithMatches = 1;
    static constexpr int kWrittenWithoutMatch = 3;

    // Normalisations of entry text before matching (normaliseKey modes).
    static constexpr int kMatchLowerCase = 1;
    static constexpr int kMatchLowerCaseAndKana = 3; // dictionaries with Japanese

    // A search's matching in entries read as the settings say (not owned): count words (at
    // most ten) from the slots, written into output (not owned); lower-case matching.
    UMatcher(const UMatchSettings& settings, const char16_t (*words)[kWordSlotUnits], int count,
        CStyleTextHandler& output);
    UMatcher(const UMatcher&) = delete;
    UMatcher& operator=(const UMatcher&) = delete;

    // Writes one entry (length bytes; markup is stripped in place) as UTF-16 text in the font
    // code, ending in a carriage return. Where the loaded words occur (case, the kana of
    // Japanese dictionaries and the delimiters between the letters ignored) the text is in
    // style 2, elsewhere in style 1, with the words of the language (engine number; -1 none)
    // in the first-language colour when one is set. kWrittenWithMatches, kWrittenWithoutMatch
    // when no word occurs, kNotWritten for an empty entry or one that does not convert.
    int AppendMatchedEntry(char* bytes, int64_t length, int16_t fontCode, int language);

    // An entry's text (converted false when it is empty or does not convert) and where the
    // words occur in it.
    struct EntryMatch {
        bool converted = false;
        std::u16string text;
        std::array<int64_t, kMaxMergedRanges> starts {};
        std::array<int64_t, kMaxMergedRanges> ends {};
        int ranges = 0;
        int64_t total = 0;
    };
    // AppendMatchedEntry in two steps for dictionaries without markup: the matching, which
    // changes nothing and so may run on several threads at once for the entries of one
    // search, and the writing, in the entries' order.
    EntryMatch MatchPlainEntry(char* bytes, int64_t length) const;
    int WriteEntry(EntryMatch match, int16_t fontCode, int language);

    void SetNormalization(int modes) { mNormalization = modes; }
    // Whether markup stripping still takes the "<k>" headword out (as the settings say until
    // KeepHeadwords).
    bool ExtractsHeadword() const { return mExtractHeadword; }
    // The entries this search writes from now on keep their headword in the text.
    void KeepHeadwords() { mExtractHeadword = false; }
    int WordCount() const { return mWordCount; }
    const char16_t* WordAt(int index) const { return mWords[index]; }
    // Shortest total match that an entry needs to be written highlighted.
    int32_t MinimumTotal() const { return mMinTotal; }
    // Entries written highlighted.
    int MatchedEntries() const { return mMatchedEntries; }

private:
    // Appends units [from, to) of the text in style 1, the language's words coloured.
    void AppendPlain(
        const char16_t* text, int64_t from, int64_t to, int16_t fontCode, int language) const;

    // Whether the entry is written with its matches highlighted.
    bool Counts(const EntryMatch& match) const
    {
        return match.total >= mMinTotal && match.ranges > 0;
    }
    // Strips the markup in place (taking the "<k>" headword out when asked) and matches the
    // words in the text.
    EntryMatch MatchEntry(char* bytes, int64_t length, bool extractHeadword) const;

    const UMatchSettings& mSettings;
    CStyleTextHandler& mOutput;
    int32_t mMinTotal = 0;
    int32_t mMatchedEntries = 0;
    int32_t mWordCount = 0;
    int32_t mNormalization = kMatchLowerCase;
    bool mExtractHeadword;
    char16_t mWords[kMaxQueryWords][kWordSlotUnits] = {};
};
