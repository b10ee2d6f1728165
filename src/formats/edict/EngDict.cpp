/*
 * Answers headword queries on an EDICT-style dictionary with a single summary row, and reads its
 * lines for display. A query is converted to a length-prefixed string in the dictionary's
 * encoding, split into coded candidates and looked up in the key index; the best key, decoded
 * again, becomes the row's headword. Reading the next line uses the dictionary's own position,
 * while reading at an offset opens a separate reader. The index has to be loaded before queries
 * are made.
 */
#include "formats/edict/EngDict.h"

#include "engine/dict/Results.h"
#include "engine/names/DictKinds.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"

#include <algorithm>
#include <cstring>

namespace {

// A row's fit counts at most this many query characters.
constexpr int kMaxFitCharacters = 64;

// Byte 0 of each candidate is its length, so lengths 4 and 6 give 10. FindEntries compares this
// sum with the matched length to see whether the whole query was found.
int summedLength(const QueryCandidates& candidates, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += candidates[static_cast<size_t>(i)][0];
    return sum;
}

// The query's first character after ASCII separators is katakana (the coded candidates no
// longer tell: their kana are folded).
bool firstWordIsKatakana(const unsigned char* key)
{
    // Zeroed and two bytes larger than a key, so the copy ends in NUL and the walk below stops
    // there.
    char text[kPascalBufferSize + 2] = {};
    std::memcpy(text, key + 1, key[0]);
    const char* walk = text;
    // The test for bytes below 0x80 keeps the lead byte of a double-byte character from being
    // taken for a separator.
    while (
        *walk && static_cast<uint8_t>(*walk) < 0x80 && isSeparatorChar(static_cast<uint8_t>(*walk)))
        ++walk;
    return isSJISKatakana(walk);
}

} // namespace

TEngDict::TEngDict(const char* path)
    : CDictIndex(path)
{
}

TEngDict::~TEngDict() = default;

int TEngDict::MakeIndex(CProgressT* progress)
{
    const bool valid = LoadIndex(progress);
    // Read after loading, whether or not the index proved valid.
    mEntryCount = GetHeader().fields[DictHeader::kLinesIndexed];
    return valid ? 1 : 0;
}

SearchResult TEngDict::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings& settings)
{
    unsigned char key[kPascalBufferSize] = {};
    fromUnicodeToPString(query, key, GetEncoding(), nullptr);
    QueryCandidates candidates {};
    const int count = BestCandidate(key, candidates, nullptr, nullptr, settings.mode);
    // The early returns here and after the lookup leave matched unwritten, so the caller needs a
    // value of its own in it.
    if (count < 1)
        return {};
    const bool katakanaQuery = firstWordIsKatakana(key);
    const int summed = summedLength(candidates, count);

    COffsetArray hits;
    unsigned char bestKey[kPascalBufferSize] = {};
    int16_t matchedLength = 0;
    const int32_t found
        = LookupCandidates(candidates, count, bestKey, &matchedLength, hits, settings.mode);
    if (found <= 0)
        return {};
    GetCoder().MapKeyClasses(bestKey, bestKey);
    if (!katakanaQuery)
        sjisKatakanaToHiragana(reinterpret_cast<char*>(bestKey + 1), bestKey[0]);

    Result row;
    std::memset(&row, 0, sizeof row);
    row.dictID = GetStamp();
    // The row's count has 16 bits: 40000 entries are shown as 32767.
    row.items = static_cast<int16_t>(std::min<int32_t>(found, INT16_MAX));
    row.root = true;
    const QString headword = createCFStringFromBytes(
        reinterpret_cast<const char*>(bestKey + 1), bestKey[0], GetEncoding())
                                 .value_or(QString());
    row.setUHeadword(headword);

    const int16_t queryCount = countFitCharacters(query, kMaxFitCharacters);
    int16_t fitCount = countFitCharacters(headword, kMaxFitCharacters);
    // When all coded bytes matched, the fit is the full query length, whatever the key's own
    // character count. Otherwise it is the key's count, capped at the query's: 5 query characters
    // against a key of 3 give a fit of 3, and the match is not whole.
    if (matchedLength == summed || fitCount > queryCount)
        fitCount = queryCount;
    row.fitLen = fitCount;
    SearchResult result = SearchResult::emptyList();
    result.wholeMatch = fitCount == queryCount;
    result.fit = fitCount;
    result.rows->SetLevel(fitCount);
    result.rows->AddRow(row);
    if (matched)
        *matched = fitCount;
    return result;
}

SearchResult TEngDict::LookupHeadword(
    const QString& query, CProgressT* progress, int16_t* matched, const SearchSettings& settings)
{
    return FindEntries(query, progress, matched, settings);
}

int64_t TEngDict::ReadNextEntry(char* text, int64_t size)
{
    return MatchLineAt(-1, text, size, nullptr, nullptr, currentSearchSettings().format);
}

int64_t TEngDict::ReadEntryAt(int64_t offset, char* text, int64_t size)
{
    if (!text || size < 1)
        return -1;
    // Through a reader of the call's own, never the dictionary's file: the viewer's search reads
    // entries on a worker while its page, or another search, reads others.
    EntryLineReader lines = OpenEntryLines(kLineBufferSize);
    if (!lines.IsReadable())
        return -1;
    return PreparedLineAt(
        lines, offset, text, size, nullptr, nullptr, currentSearchSettings().format);
}

int64_t TEngDict::ReadTextAt(int64_t offset, char* text, int64_t size)
{
    // The viewer shows the text plain, without the markers a result view styles it by.
    const int64_t length = ReadEntryAt(offset, text, size);
    // Lengths of 0 and below, read errors among them, pass through unchanged.
    return length > 0 ? formattedEdictAsPlainText(text, length) : length;
}

int32_t TEngDict::SearchWord(const unsigned char* query, CStyleTextHandler& output,
    CProgressT* progress, int16_t* fit, const SearchSettings& settings)
{
    return Search(query, output, progress, fit, nullptr, settings);
}

void TEngDict::InitTables() { }
