// Whether a word is an entry of an EDICT-family dictionary: its headword or reading, not a
// piece of a longer entry that the key index also files under the word's keys.

#include "formats/edict/EngDict.h"

#include "japanese/EdictKeyFields.h"
#include "japanese/EncodingConversion.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int64_t kEntryLineSize = 1024;
constexpr int64_t kLookupBuffer = 0x8000;

// The first piece of the Shift-JIS text as the key index cuts lines into words: every entry
// whose headword or reading is the text is filed under it.
std::string_view firstIndexedPiece(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const char* here = text.data() + at;
        const size_t width = isDoubleByteLead(here) && at + 1 < text.size() ? 2 : 1;
        if (at + width >= text.size())
            return text;
        if (isBreakBetween(here, sjisCharClass(here), sjisCharClass(here + width)))
            return text.substr(0, at + width);
        at += width;
    }
    return text;
}

// Where the byte stands at the start of a character at or after from; npos when nowhere.
// (']' is also the trail byte of ゾ.)
size_t findSjisChar(std::string_view text, size_t from, char byte)
{
    for (size_t at = from; at < text.size(); at += isDoubleByteLead(text.data() + at) ? 2 : 1) {
        if (text[at] == byte)
            return at;
    }
    return std::string_view::npos;
}

} // namespace

bool TEngDict::HasWord(const QString& word, const SearchSettings& settings)
{
    unsigned char key[kPascalBufferSize] = {};
    int64_t converted = 0;
    if (fromUnicodeToPString(word, key, GetEncoding(), &converted) == 0 || converted != word.size())
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(key + 1), key[0]);
    // A character the encoding lacks came out as '?': the bytes are another word.
    if (createCFStringFromBytes(bytes.data(), static_cast<int64_t>(bytes.size()), GetEncoding())
        != word)
        return false;
    const CDictCoder& coder = GetCoder();
    const int script = coder.KeyScript(key);
    // English is found in the glosses, which have no headwords: each of its words whole there
    // ("rai" is no word of "rain").
    if (script == kScriptLatin) {
        SearchSettings whole = settings;
        whole.mode = SearchMode::WholeWord;
        return CDictIndex::HasWord(word, whole);
    }

    const bool fold = script != kScriptKanji;
    const auto coded = [&](std::string_view text) {
        char buffer[kPascalBufferSize + 1] = {};
        char input[kPascalBufferSize + 1] = {};
        const size_t length = std::min(text.size(), sizeof input - 1);
        std::memcpy(input, text.data(), length);
        return std::string(buffer, coder.EncodeString(input, buffer, sizeof buffer, fold));
    };
    const std::string wanted = coded(bytes);
    if (wanted.empty())
        return false;

    const std::string_view piece = firstIndexedPiece(bytes);
    unsigned char pieceKey[kPascalBufferSize] = {};
    cToPascalString(std::string(piece).c_str(), pieceKey);
    COffsetArray offsets;
    if (LookUpWord(pieceKey, nullptr, offsets, SearchMode::WholeWord) <= 0)
        return false;
    EntryLineReader lines = OpenEntryLines(kLookupBuffer);
    if (!lines.IsReadable())
        return false;
    const auto isWord = [&](std::string_view form) { return coded(form) == wanted; };
    for (int32_t i = 1; i <= offsets.GetCount(); ++i) {
        char line[kEntryLineSize];
        const int64_t length = lines.ReadLineAt(line, sizeof line, offsets.OffsetAt(i));
        if (length <= 0)
            continue;
        const std::string_view text(line, static_cast<size_t>(length));
        if (anyEdictKeyForm(text, findSjisChar, isWord))
            return true;
    }
    return false;
}
