// The kanji dictionary's searches: kanji by themselves, by reading or meaning (the key table
// gives the candidates, their one-line entries are matched), by code, and summaries of a kanji.

#include "kanji/KanjiDict.h"

#include "engine/dict/Results.h"
#include "engine/index/DictIndex.h"
#include "engine/index/KeyMatching.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "engine/styled/TextScrap.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiEntryPrefs.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjidicFields.h"
#include "kanji/KanjidicFormat.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/PascalStrings.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Lower scores are better. This is the ceiling before the first hit: in whole-word mode a whole
// match scoring above it is skipped.
constexpr uint16_t kStartScore = 7777;
// Minimum match lengths are in bytes, so 2 is one double-byte character and 4 is two kana or four
// letters.
constexpr int16_t kLongestDefaultMinimum = 4;
constexpr int16_t kKanjiKeyMinimum = 2;
constexpr int kIndexLineSize = 2048;
constexpr int16_t kWholeWordMode = 5;
constexpr int16_t kWholeTextMode = 4;

// The entry is a reference to a string the search reuses for the next candidate, so a handler must
// copy what it keeps. Offset and length count bytes.
struct ReadingHit {
    int32_t kanji;
    const std::string& entry; // the one-line entry
    size_t offset;
    size_t length;
};

// What a front-end does with the hits of the core.
struct HitHandling {
    std::function<void()> discard;
    std::function<bool(const ReadingHit&)> deliver; // false ends the search
};

// hits counts what was delivered since the last discard. best is a length in bytes that starts at
// the minimum, so without hits it still holds that minimum rather than 0.
struct CoreResult {
    int32_t hits = 0;
    int16_t best = 0;
    bool wholeMatch = false; // an entry held the whole key
};

bool isKanjiKey(const unsigned char* key)
{
    return key[0] >= 2 && isSJISKanji(reinterpret_cast<const char*>(key) + 1);
}

// The key without its length byte, ASCII letters lowered.
std::string loweredKey(const unsigned char* key)
{
    std::string text(reinterpret_cast<const char*>(key) + 1, key[0]);
    text.resize(std::strlen(text.c_str()));
    lowerASCIIInSJIS(text.data());
    return text;
}

// Packs the first two bytes into the code that selects a run of the key table. A one-letter key
// such as "a" gives 0x6100, an empty one 0.
uint16_t keyCode(const std::string& key)
{
    const auto first = static_cast<uint8_t>(key.empty() ? 0 : key[0]);
    const auto second = static_cast<uint8_t>(key.size() < 2 ? 0 : key[1]);
    return static_cast<uint16_t>((first << 8) | second);
}

// The candidates of the key: its run of the key table, or every kanji when the run is as long.
template <typename Visit> void forEachCandidate(const TKanjiDict& dict, uint16_t code, Visit visit)
{
    // The visitor returns true to go on, even for a candidate it rejects; false ends the walk.
    const BigEndianInt32s run = dict.CodeTableEntries(code);
    if (static_cast<int32_t>(run.size()) >= dict.kanjiCount()) {
        for (int32_t k = 0; k < dict.kanjiCount(); ++k)
            if (!visit(k))
                return;
        return;
    }
    for (const int32_t k : run)
        if (!visit(k))
            return;
}

// The boundary class a search mode asks for: a word start, a word end, a whole word, or (any
// other mode) anywhere.
int boundaryWanted(int16_t mode)
{
    switch (searchModeFromNumber(mode)) {
    case SearchMode::BeginsWith:
        return kAtWordStart;
    case SearchMode::EndsWith:
        return kAtWordEnd;
    case SearchMode::WholeText:
    case SearchMode::WholeWord:
        return kWholeWord;
    default:
        return kInsideWord;
    }
}

// The reading and meaning search shared by Search, FindEntries and SearchToString.
CoreResult searchReadings(TKanjiDict& dict, const unsigned char* key, int16_t minimum, int16_t mode,
    const HitHandling& handling)
{
    // Works on a copy because the second pass rewrites the key in place and the caller's key is
    // const.
    unsigned char passKey[kPascalBufferSize] = {};
    std::memcpy(passKey, key, static_cast<size_t>(key[0]) + 1);
    const auto keyLength = static_cast<int64_t>(key[0]);
    const bool byteKey = key[0] >= 1 && static_cast<uint8_t>(key[1]) < 0x80;
    CoreResult result;
    // Starting best at the minimum makes one test, length < best, serve both as the entry
    // threshold and as the rule that only the longest matches stay.
    result.best = minimum;
    uint16_t bestScore = kStartScore;
    std::string entry;
    bool stopped = false;
    // The first pass takes the key as given, the second with its kana toggled. Both share the
    // result, so the second pass adds equally long matches or replaces shorter ones.
    for (int pass = 0; pass < 2 && !stopped; ++pass) {
        if (pass == 1 && toggleKanaPString(passKey) == 0)
            break;
        const std::string lowered = loweredKey(passKey);
        forEachCandidate(dict, keyCode(lowered), [&](int32_t k) {
            if (dict.FormatLine(k, entry, false) < 0)
                return true;
            // Matching uses a lowered copy while the handler gets the entry in its own case.
            // Lowering happens in place, so an offset found in one fits the other.
            std::string lowEntry = entry;
            lowerASCIIInSJIS(lowEntry.data());
            int64_t length = 0;
            const char* found = findLongestMatchSJIS(lowEntry.c_str(), lowered.c_str(), &length);
            // The match may cover only part of the key. With a minimum of 4 and a 6-byte key,
            // entries matching 4 bytes are kept until one matches all 6, and shorter matches are
            // refused from then on.
            if (!found || length < result.best)
                return true;
            const int64_t offset = found - lowEntry.c_str();
            if (!matchesBoundary(lowEntry.c_str(), offset, length, keyLength, boundaryWanted(mode)))
                return true;
            // Keys that begin with ASCII use senseMatchScore; others count the entry's double-byte
            // characters, so in whole-word mode the entries with the fewest win.
            const uint16_t score = byteKey
                ? senseMatchScore(
                    lowEntry.c_str(), static_cast<int64_t>(lowEntry.size()), found, length)
                : static_cast<uint16_t>(
                    countDoubleByteChars(lowEntry.c_str(), static_cast<int64_t>(lowEntry.size())));
            const bool whole = length == keyLength;
            // Among whole matches, whole-word mode keeps those tied for the lowest score. If four
            // arrive scoring 3, 5, 1 and 1, the first is delivered, the second skipped, the third
            // discards the first, and the fourth joins it, leaving two hits.
            if (whole && mode == kWholeWordMode && score > bestScore)
                return true;
            const bool better = whole && mode == kWholeWordMode && score < bestScore;
            if (whole)
                result.wholeMatch = true;
            if ((better || length > result.best) && result.hits > 0) {
                handling.discard();
                result.hits = 0;
                result.best = static_cast<int16_t>(length);
                bestScore = score;
            }
            result.best = static_cast<int16_t>(std::max<int64_t>(result.best, length));
            if (better)
                bestScore = score;
            if (result.hits >= kMaxKanji - 1) {
                // Returning false ends only this pass's walk; the flag also keeps the second pass
                // from starting.
                stopped = true;
                return false;
            }
            ++result.hits;
            if (!handling.deliver(
                    { k, entry, static_cast<size_t>(offset), static_cast<size_t>(length) })) {
                stopped = true;
                return false;
            }
            return true;
        });
    }
    return result;
}

// A kanji key needs one matching character whatever the caller asks for. Otherwise a positive
// request wins, and without one the minimum is the key length up to 4: "ki" must match 2 bytes,
// "mountain" 4.
int16_t defaultMinimum(const unsigned char* key, int16_t given)
{
    if (isKanjiKey(key))
        return kKanjiKeyMinimum;
    return given > 0 ? given : std::min<int16_t>(key[0], kLongestDefaultMinimum);
}

// Characters among the first bytes of the key: a double-byte character once, separators not.
int16_t charactersIn(const unsigned char* key, int16_t bytes)
{
    int16_t count = 0;
    for (int16_t i = 1; i <= std::min<int16_t>(bytes, key[0]);) {
        const auto byte = key[i];
        if (byte > 0x80) {
            ++count;
            i += 2;
            continue;
        }
        if (!isSeparatorChar(byte))
            ++count;
        ++i;
    }
    return count;
}

long numberOfKey(const unsigned char* key, int base)
{
    // The copy gives strtol a terminated string. Text without a leading number gives 0, which the
    // modes of FindByCode that need n >= 1 refuse.
    const std::string text(reinterpret_cast<const char*>(key) + 1, key[0]);
    return std::strtol(text.c_str(), nullptr, base);
}

} // namespace

// Looks up each character of an all-kanji key and returns the number of entries found; a null
// output only counts. A kanji that stands twice in the key is counted twice.
int32_t TKanjiDict::FindKanjiOfText(const unsigned char* key, CStyleTextHandler* output)
{
    // Kanji take two bytes each, so an odd length cannot be all kanji. One other character makes
    // the result 0, which sends Search and FindEntries on to the reading search.
    if (!key || key[0] < 2 || key[0] % 2 != 0)
        return 0;
    for (int i = 1; i < key[0]; i += 2)
        if (!isSJISKanji(reinterpret_cast<const char*>(key) + i))
            return 0;
    int32_t hits = 0;
    std::string entry;
    for (int i = 1; i < key[0]; i += 2) {
        const auto code = static_cast<uint16_t>((key[i] << 8) | key[i + 1]);
        for (const int32_t k : CodeTableEntries(code)) {
            if (hits >= kMaxKanji)
                return hits;
            if (FormatLine(k, entry, false) < 0)
                continue;
            entry += '\r';
            ++hits;
            if (output
                && !output->AddPairByKind(
                    entry.data(), static_cast<int64_t>(entry.size()), 0, 2, 1))
                return hits;
        }
    }
    return hits;
}

// A key of kanji alone is looked up directly; if that finds nothing, the key goes through the
// reading search. fit works both ways: it brings in the minimum match length and takes out the
// length reached, in bytes.
int32_t TKanjiDict::Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
    int16_t* fit, int64_t* total, const SearchSettings& settings, bool* wholeMatch)
{
    if (!query || query[0] == 0)
        return 0;
    if (isKanjiKey(query)) {
        const int32_t hits = FindKanjiOfText(query, &output);
        if (hits > 0) {
            if (total)
                *total = hits;
            if (fit)
                *fit = kKanjiKeyMinimum;
            return hits;
        }
    }
    // The state saved here is the output before any hit, which a discard goes back to, so it must
    // be saved before the search starts.
    output.SaveState();
    const HitHandling handling { [&output] { output.RestoreState(); },
        [&output](const ReadingHit& hit) {
            const std::string line = hit.entry + '\r';
            // The range ends on the last matched byte: offset 4 and length 6 give 4 to 9.
            return output.AddPairByKind(line.data(), static_cast<int64_t>(line.size()),
                static_cast<int64_t>(hit.offset), static_cast<int64_t>(hit.offset + hit.length) - 1,
                1);
        } };
    const CoreResult result = searchReadings(*this, query, defaultMinimum(query, fit ? *fit : 0),
        static_cast<int16_t>(settings.mode), handling);
    if (total)
        *total = result.hits;
    if (fit)
        *fit = result.best;
    if (wholeMatch)
        *wholeMatch = result.wholeMatch;
    return result.hits;
}

// Produces one summary row for the whole dictionary instead of the entries: the row carries the
// hit count and the match length, and no hit gives an empty result.
SearchResult TKanjiDict::FindEntries(
    const QString& query, CProgressT*, int16_t* matched, const SearchSettings& settings)
{
    unsigned char key[kPascalBufferSize] = {};
    fromUnicodeToPString(query, key, GetEncoding(), nullptr);
    if (key[0] == 0)
        return {};
    SearchResult found = SearchResult::emptyList();
    Result row;
    std::memset(&row, 0, sizeof row);
    row.dictID = GetStamp();
    row.root = true;
    row.setUHeadword(query.left(64));
    const int32_t kanjiHits = isKanjiKey(key) ? FindKanjiOfText(key, nullptr) : 0;
    if (kanjiHits > 0) {
        // Each kanji found stands for two matched bytes, so 3 hits report 6.
        if (matched)
            *matched = static_cast<int16_t>(2 * kanjiHits);
        found.wholeMatch = true;
        found.fit = static_cast<int16_t>(2 * kanjiHits);
        row.items = static_cast<int16_t>(kanjiHits);
        row.fitLen = Result::kWholeKeyFit;
        found.rows->AddRow(row);
        return found;
    }
    const HitHandling handling { [] {}, [](const ReadingHit&) { return true; } };
    // The minimum is fixed at 2 bytes, lower than the up to 4 that Search uses by default.
    const CoreResult result = searchReadings(
        *this, key, kKanjiKeyMinimum, static_cast<int16_t>(settings.mode), handling);
    if (matched)
        *matched = result.best;
    // The row's length is in characters while fit stays in bytes: three matched kana give 3 and 6.
    const int16_t fitLength = charactersIn(key, result.best);
    row.fitLen = fitLength;
    row.items = static_cast<int16_t>(result.hits);
    if (result.hits == 0)
        return {};
    found.rows->SetLevel(fitLength);
    found.rows->AddRow(row);
    found.fit = result.best;
    found.wholeMatch = result.wholeMatch;
    return found;
}

bool TKanjiDict::HasWord(const QString& word, const SearchSettings& settings)
{
    if (word.size() == 1 && isKanjiChar(word.front().unicode())) {
        // Found as the search finds kanji: by their code in the dictionary's encoding.
        unsigned char key[kPascalBufferSize] = {};
        fromUnicodeToPString(word, key, GetEncoding(), nullptr);
        return key[0] == 2 && FindKanjiOfText(key, nullptr) > 0;
    }
    const bool japanese = std::ranges::any_of(word, [](QChar unit) {
        return isKanjiChar(unit.unicode()) || isHiraganaChar(unit.unicode())
            || isKatakanaChar(unit.unicode());
    });
    // Other words holding Japanese characters are refused outright; only the rest, such as English
    // meanings, reach the base class search.
    if (japanese)
        return false;
    // A meaning's words whole: "rai" is no word of "rain".
    SearchSettings whole = settings;
    whole.mode = SearchMode::WholeWord;
    return TDict::HasWord(word, whole);
}

std::string TKanjiDict::SearchToString(const char* query, int16_t* fit, int16_t* count, CProgressT*)
{
    unsigned char key[kPascalBufferSize] = {};
    const size_t length = query ? std::min<size_t>(std::strlen(query), kPascalBufferSize - 1) : 0;
    key[0] = static_cast<unsigned char>(length);
    std::memcpy(key + 1, query, length);
    if (length == 0)
        return {};
    CTextScrap scrap;
    const HitHandling handling { [&scrap] { scrap.Clear(); },
        [&scrap](const ReadingHit& hit) {
            const std::string line = hit.entry + '\r';
            return scrap.SetLine(line.data(), static_cast<int64_t>(line.size()),
                       static_cast<int64_t>(hit.offset), static_cast<int16_t>(hit.length))
                >= 0;
        } };
    SearchSettings settings = currentSearchSettings();
    const CoreResult result = searchReadings(*this, key, defaultMinimum(key, fit ? *fit : 0),
        static_cast<int16_t>(settings.mode), handling);
    if (fit)
        *fit = result.best;
    if (count)
        *count = static_cast<int16_t>(result.hits);
    return scrap.FormatResultsAsShiftJIS(settings);
}

// Returns kanji numbers only, ranked like searchReadings by match length but without scores. The
// second pass toggles the caller's key itself, so a caller must not count on its content
// afterwards.
std::vector<int32_t> TKanjiDict::FindByReading(unsigned char* key)
{
    std::vector<int32_t> hits;
    if (!key || key[0] == 0)
        return hits;
    const auto keyLength = static_cast<int64_t>(key[0]);
    int64_t best = isKanjiKey(key) ? kKanjiKeyMinimum : std::min<int64_t>(keyLength, 4);
    const auto mode = static_cast<int16_t>(currentSearchSettings().mode);
    std::string entry;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && toggleKanaPString(key) == 0)
            break;
        const std::string lowered = loweredKey(key);
        bool full = false;
        forEachCandidate(*this, keyCode(lowered), [&](int32_t k) {
            if (FormatLine(k, entry, false) < 0)
                return true;
            lowerASCIIInSJIS(entry.data());
            int64_t length = 0;
            const char* found = findLongestMatchSJIS(entry.c_str(), lowered.c_str(), &length);
            if (!found || length < best)
                return true;
            const char* after = found + length;
            // A match of a single kana must stand alone between separators whatever the mode,
            // since one kana turns up inside a great many readings.
            const bool kana = length == 2 && isSJISKana(found);
            const int16_t wanted = kana ? kWholeTextMode : mode;
            const bool atStart
                = found == entry.c_str() || isSeparatorChar(static_cast<uint8_t>(found[-1]));
            const bool atEnd = isSeparatorChar(static_cast<uint8_t>(*after));
            // Mode 2 asks for a word start, 3 for a word end, 4 and 5 for both; other modes take a
            // match anywhere.
            const bool accepted = wanted == 2                          ? atStart
                : wanted == 3                                          ? atEnd
                : wanted == kWholeTextMode || wanted == kWholeWordMode ? atStart && atEnd
                                                                       : true;
            if (!accepted)
                return true;
            if (length > best) {
                hits.clear();
                best = length;
            }
            if (hits.size() >= kMaxKanji - 1) {
                full = true;
                return false;
            }
            hits.push_back(k);
            return true;
        });
        if (full)
            break;
    }
    return hits;
}

// Takes candidates by the code of the first character, then keeps those whose full dictionary line
// holds the whole key, compared byte for byte without lowering.
int32_t TKanjiDict::FindByCharacter(TextSearchStep& search)
{
    search.found.clear();
    const std::string key(reinterpret_cast<const char*>(search.query) + 1, search.query[0]);
    if (key.size() < 2)
        return 0;
    const auto code
        = static_cast<uint16_t>((static_cast<uint8_t>(key[0]) << 8) | static_cast<uint8_t>(key[1]));
    KanjiLineBuffer line;
    for (const int32_t k : CodeTableEntries(code)) {
        if (ReadKanjiLine(k, line.data(), kKanjiLineBufferSize) < 0)
            continue;
        if (std::string_view(line.data()).find(key) == std::string_view::npos)
            continue;
        if (search.found.size() >= kMaxKanji)
            break;
        search.found.push_back(k);
    }
    return static_cast<int32_t>(search.found.size());
}

int32_t TKanjiDict::TryMatch(TextSearchStep& search)
{
    return FindByCharacter(search);
}

TDict::TextSearchStep TKanjiDict::StartSearch(int16_t type, const unsigned char* query)
{
    return FindByCode(type, query);
}

TDict::TextSearchStep TKanjiDict::FindByCode(int16_t mode, const unsigned char* key)
{
    // The base class is named explicitly: a plain StartSearch would call this class's own, which
    // comes back here without end.
    TextSearchStep search = TDict::StartSearch(mode, key);
    unsigned char* query = search.query;
    // Replaces the query with a label that shows the number, so the number must be read from the
    // query first.
    const auto setQueryText = [query](const char* format, long number) {
        char text[kPascalBufferSize];
        const int length = std::snprintf(text, sizeof text, format, number);
        // The cap of 254 leaves index 255 for the closing NUL, and the lower bound turns a failed
        // snprintf into an empty text.
        query[0] = static_cast<unsigned char>(std::clamp(length, 0, 254));
        std::memcpy(query + 1, text, query[0]);
        query[query[0] + 1] = 0;
    };
    const auto addHit = [&search](int32_t k) {
        if (search.found.size() < kMaxKanji)
            search.found.push_back(k);
    };
    switch (mode) {
    // List position n - 1 holds the kanji with number n; a gap holds -1, which isKanjiTableIndex
    // refuses.
    case -10: {
        const long n = numberOfKey(query, 10);
        setQueryText(" radical #%ld", n);
        if (n >= 1 && n < mEntryCount && isKanjiTableIndex(kByGakken[static_cast<size_t>(n - 1)]))
            addHit(kByGakken[static_cast<size_t>(n - 1)]);
        break;
    }
    // The key is a hexadecimal Shift-JIS code: "889F" is found at position 0 of the code table, so
    // kanji 0 is the hit.
    case -9: {
        const auto code = static_cast<uint16_t>(numberOfKey(query, 16));
        const auto end = kSjisCode.begin() + mEntryCount;
        const auto found = std::find(kSjisCode.begin(), end, code);
        if (found != end)
            addHit(static_cast<int32_t>(found - kSjisCode.begin()));
        break;
    }
    case -8: {
        const long n = numberOfKey(query, 10);
        if (n >= 1 && n <= mRadicalCount)
            for (int32_t k = 0; k < mEntryCount; ++k)
                if (kRadical[static_cast<size_t>(k)] == n)
                    addHit(k);
        setQueryText(" radical #%ld", n);
        break;
    }
    // Compares the main stroke count only; the alternative count is not consulted.
    case -7: {
        const long n = numberOfKey(query, 10);
        if (n >= 1 && n <= mMaxStrokes)
            for (int32_t k = 0; k < mEntryCount; ++k)
                if (kStrokes[static_cast<size_t>(k)] == n)
                    addHit(k);
        setQueryText(" strokes #%ld", n);
        break;
    }
    default:
        FindLongestPrefix(search);
        break;
    }
    return search;
}

std::string TKanjiDict::IndexLine(int32_t kanji)
{
    std::string entry;
    if (FormatLine(kanji, entry, false) < 0)
        return {};
    const auto k = static_cast<size_t>(kanji);
    char part[96];
    std::string text = entry;
    // The kanji number starts a new line and counts from 1, so kanji 0 shows as "#1"; without it
    // the stroke count follows the entry directly.
    if (gShowKNum) {
        std::snprintf(
            part, sizeof part, "\r#%ld. Strokes %d. ", static_cast<long>(kanji) + 1, kStrokes[k]);
    } else {
        std::snprintf(part, sizeof part, "Strokes %d. ", kStrokes[k]);
    }
    text += part;
    if (gShowRadical) {
        const RadicalPair radical = radicalPair(kRadical[k], kNelsonRadical[k]);
        if (radical.classical == radical.nelson)
            std::snprintf(part, sizeof part, "Bushu %ld. ", static_cast<long>(radical.classical));
        else
            std::snprintf(part, sizeof part, "Bushu %ld (%ld). ",
                static_cast<long>(radical.classical), static_cast<long>(radical.nelson));
        text += part;
    }
    // A 0 in a number table means the field is absent, so it is left out even when its preference
    // is on.
    const auto addNumber = [&](int16_t shown, long value, const char* format) {
        if (!shown || value == 0)
            return;
        std::snprintf(part, sizeof part, format, value);
        text += part;
    };
    for (const KanjiIndexNumber& number : kKanjiIndexNumbers)
        addNumber(*number.shown, (*number.table)[k], number.indexFormat);
    addNumber(gShowUnicode, kUnicode[k], "Unicode %lx. ");
    addNumber(gShowGrade, kGrade[k], "Grade %ld. ");
    text += '\r';
    // The limit applies to the finished text, so an overlong line loses its end, including the
    // closing '\r'.
    text.resize(sjisPrefixLength(text, kIndexLineSize - 1));
    return text;
}

uint16_t TKanjiDict::ShortInfo(int32_t kanji, std::string& output)
{
    output.clear();
    if (kanji < 0 || kanji >= mEntryCount)
        return 0;
    const auto k = static_cast<size_t>(kanji);
    const int radical = kRadical[k];
    // A radical number outside 1..300 would index outside the arrays, so such a kanji gets no
    // first kanji and 0 members.
    const bool known = radical >= 1 && radical <= kMaxRadicals;
    const int32_t first = known ? firstOfRadical[static_cast<size_t>(radical - 1)] : -1;
    // 0x2020 is two ASCII spaces, which keep the parentheses filled when there is no kanji to
    // show.
    const uint16_t radicalCode = isKanjiTableIndex(first) ? kSjisCode[static_cast<size_t>(first)]
                                                          : static_cast<uint16_t>(0x2020);
    const long members = known ? radMembers[static_cast<size_t>(radical - 1)] : 0;
    const char high = static_cast<char>(radicalCode >> 8);
    const char low = static_cast<char>(radicalCode & 0xFF);
    char text[256];
    if (kGakken[k] != 0) {
        std::snprintf(text, sizeof text,
            "Strokes %ld %s Rad %ld (%c%c) Rate %ld  Gakken %ld Halpern %ld Nelson %ld.",
            static_cast<long>(kStrokes[k]), altStrokesSuffix(kanji).c_str(), static_cast<long>(radical),
            high, low, members, static_cast<long>(kGakken[k]), static_cast<long>(kHalpern[k]),
            static_cast<long>(kNelson[k]));
    } else {
        std::snprintf(text, sizeof text, "Strokes %ld %s Rad %ld (%c%c) Rate %3ld.",
            static_cast<long>(kStrokes[k]), altStrokesSuffix(kanji).c_str(), static_cast<long>(radical),
            high, low, members);
    }
    output = text;
    return kSjisCode[k];
}
