#pragma once

// The matcher half of a universal text dictionary: the settings that decide how entry text is
// read before it is matched (extra delimiters, markup, HTML text, headword extraction, the
// entry encoding) and the entry offsets that the last search found.

#include <cstdint>
#include <vector>

#include "japanese/EncodingTable.h"

class UMatcher {
public:
    static constexpr int kDelimitersSize = 32; // 31 characters and a NUL

    UMatcher() = default;
    virtual ~UMatcher() = default;
    UMatcher(const UMatcher&) = delete;
    UMatcher& operator=(const UMatcher&) = delete;

    const char* Delimiters() const { return mDelimiters; }
    bool HasMarkup() const { return mMarkup; }
    bool IsHtmlText() const { return mHtmlText; }
    bool ExtractsHeadword() const { return mExtractHeadword; }
    CFStringEncoding EntryEncoding() const { return mEncoding; }

protected:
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
    // Entry offsets of the last search.
    std::vector<int32_t> mOffsets;
};
