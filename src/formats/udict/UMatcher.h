#pragma once

// The matcher half of a universal text dictionary: the settings that decide how entry text is
// read before it is matched (extra delimiters, markup, HTML text, headword extraction, the
// entry encoding), the entry offsets that the last search found, and the query words with
// which it writes entries into styled result text, every place a word occurs highlighted.
//
//   matcher.LoadWords(work.words, 1, &output, Encoding::UTF8);  // "cat"
//   matcher.AppendMatchedEntry(entry, length, kFontCodeUTF16, 0);
//   // "a Cat\n" -> "a " style 1, "Cat" style 2, "\r" style 1; result 1

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dict/MatchRanges.h"
#include "formats/udict/QueryWords.h"
#include "japanese/EncodingTable.h"
#include "util/text/RGBColor.h"

class CStyleTextHandler;

// Whether plain entry text shows the words of the dictionary's first language in their own
// colour ("word:firstLangColor"), and that colour.
bool hasFirstLanguageColor();
RGBColor firstLanguageColor();

class UMatcher {
public:
    static constexpr int kDelimitersSize = 32; // 31 characters and a NUL

    // Results of AppendMatchedEntry.
    static constexpr int kNotWritten = 0;
    static constexpr int kWrittenWithMatches = 1;
    static constexpr int kWrittenWithoutMatch = 3;

    // Normalisations of entry text before matching (normaliseKey modes).
    static constexpr int kMatchLowerCase = 1;
    static constexpr int kMatchLowerCaseAndKana = 3; // dictionaries with Japanese

    UMatcher() = default;
    virtual ~UMatcher() = default;
    UMatcher(const UMatcher&) = delete;
    UMatcher& operator=(const UMatcher&) = delete;

    // Starts a search's matching: count words (at most ten) from the slots, the output entries
    // go to (not owned) and their encoding; counters cleared, lower-case matching. Returns the
    // words taken.
    virtual int LoadWords(const char16_t (*words)[kWordSlotUnits], int count,
        CStyleTextHandler* output, CFStringEncoding encoding);
    // Writes one entry (length bytes; markup is stripped in place) as UTF-16 text in the font
    // code, ending in a carriage return. Where the loaded words occur (case, the kana of
    // Japanese dictionaries and the delimiters between the letters ignored) the text is in
    // style 2, elsewhere in style 1, with the words of the language (engine number; -1 none)
    // in the first-language colour when one is set. kWrittenWithMatches, kWrittenWithoutMatch
    // when no word occurs, kNotWritten for an empty entry or one that does not convert.
    virtual int AppendMatchedEntry(char* bytes, int64_t length, int16_t fontCode, int language);

    const char* Delimiters() const { return mDelimiters; }
    bool HasMarkup() const { return mMarkup; }
    bool IsHtmlText() const { return mHtmlText; }
    bool ExtractsHeadword() const { return mExtractHeadword; }
    CFStringEncoding EntryEncoding() const { return mEncoding; }
    int WordCount() const { return mWordCount; }
    const char16_t* WordAt(int index) const { return mWords[index]; }
    int MatchedEntries() const { return mMatchedEntries; }
    // "headwords" of the loaded word index.
    int IndexWords() const { return mIndexWords; }
    const std::vector<int32_t>& Offsets() const { return mOffsets; }
    void SetNormalization(int modes) { mNormalization = modes; }

protected:
    // Shortest total match that an entry needs to be written highlighted.
    int32_t mMinTotal = 0;
    // Entries written highlighted since LoadWords.
    int32_t mMatchedEntries = 0;
    int32_t mWordCount = 0;
    int32_t mNormalization = kMatchLowerCase;
    // Extra ASCII characters that matching steps over in entry text.
    char mDelimiters[kDelimitersSize] = {};
    // Records carry markup that is stripped before keys are taken.
    bool mMarkup = false;
    // Records are text with HTML character entities; with no record separator the record tag
    // is "text".
    bool mHtmlText = false;
    // Markup stripping takes the "<k>" headword out of the record text.
    bool mExtractHeadword = false;
    int32_t mIndexWords = 0;
    CFStringEncoding mEncoding = Encoding::UTF8;
    // Entry offsets of the last search.
    std::vector<int32_t> mOffsets;
    char16_t mWords[kMaxQueryWords][kWordSlotUnits] = {};
    CStyleTextHandler* mOutput = nullptr;

private:
    // Appends units [from, to) of the text in style 1, the language's words coloured.
    void AppendPlain(
        const char16_t* text, int64_t from, int64_t to, int16_t fontCode, int language) const;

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
    // Strips the markup in place (taking the "<k>" headword out when asked) and matches the
    // loaded words in the text.
    EntryMatch MatchEntry(char* bytes, int64_t length, bool extractHeadword) const;
};
