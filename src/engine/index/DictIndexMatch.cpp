// The work done for every entry a search finds: the line read and prepared for display, the
// word-type filter, the query's words found in the line, the match rated, the entry added to
// the scrap.

#include "engine/index/DictIndex.h"

#include "engine/dict/MatchRanges.h"
#include "japanese/EdictEntries.h"
#include "japanese/EdictFormat.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/MatchRating.h"

#include <cstring>

namespace {

// Counted in bytes of the coded key: one two-byte code or two one-byte codes. A lone matching
// letter is therefore treated as no match at all.
constexpr int kMinimumKeyMatch = 2;
// Three bytes, as many as "(P)", so prepareEdictEntry can write it over the mark without the text
// growing.
constexpr char kCommonWordMark[] = " \x81\x96";
constexpr uint16_t kStyleEntry = 1;
constexpr int32_t kEncodingMacJapanese = 1;

// Places outside the line count as separators, so a match at the very start or end of a line is
// bounded without a special case.
bool isSeparatorAt(const char* line, int64_t length, int64_t index)
{
    return index < 0 || index >= length || isSeparatorChar(static_cast<uint8_t>(line[index]));
}

// Hiragana right after the match's end (inclusive): a verb or adjective ending.
int16_t okuriganaFollows(const char* line, int64_t length, int64_t end)
{
    // Both bytes of the next character must lie inside the line. With length 10, an end of 7 lets
    // bytes 8 and 9 be tested, while an end of 8 leaves only one byte and answers 0.
    return end + 2 < length && isSJISHiragana(line + end + 1) ? 1 : 0;
}

} // namespace

// Start and end are byte offsets into the line, the end inclusive; a negative start stands for no
// match. Margins that the caller has already worked out are passed in to save computing them
// again, and null leaves that to rateMatchInEntry.
MatchRating rateEntryMatch(const char* line, int64_t length, int64_t start, int64_t end,
    int keyLength, bool common, int16_t partOfSpeech, const MatchMargins* margins)
{
    MatchRating rating;
    if (start >= 0 && end >= start) {
        const MatchQuality quality = margins
            ? rateMatchInEntry(line, line + start, end - start + 1, *margins)
            : rateMatchInEntry(line, line + start, end - start + 1);
        for (int i = kQualityBefore; i <= kQualityInParentheses; ++i)
            rating.quality[i] = qualityByte(quality, i);
        rating.okurigana = okuriganaFollows(line, length, end);
    } else {
        // Nothing of the key in the line: rated below every entry that holds some of it.
        rating.quality[kQualityBefore] = rating.quality[kQualityAfter] = 0x7F;
        rating.quality[kQualityWords] = rating.quality[kQualityCommas] = 0xFF;
        rating.quality[kQualityInParentheses] = 1;
    }
    rating.quality[kQualityCommonFlag] = common ? 1 : 0;
    rating.keyLength = static_cast<int16_t>(keyLength);
    rating.partOfSpeech = partOfSpeech;
    return rating;
}

// The part of a rating that needs only the margins. What it sets must agree with rateEntryMatch,
// and the fields left at their defaults (words, commas, parentheses, part of speech) must rank no
// worse than real values; otherwise MatchSingleKey would drop lines that belong among the best.
MatchRating boundOfEntryMatch(const char* line, int64_t length, int64_t end,
    const MatchMargins& margins, int keyLength, bool common)
{
    MatchRating bound;
    bound.quality[kQualityBefore] = static_cast<uint8_t>(margins.before);
    bound.quality[kQualityAfter] = static_cast<uint8_t>(margins.after);
    bound.okurigana = okuriganaFollows(line, length, end);
    bound.quality[kQualityCommonFlag] = common ? 1 : 0;
    bound.keyLength = static_cast<int16_t>(keyLength);
    return bound;
}

// Works on a copy of the line, from the end inwards: line end, entry id, common mark or closing
// slash, then a leading blank, and hands the rest to formatEdictEntry. The order matters because
// each step looks only at the last bytes left by the one before. The two optional results are
// reset first, so they are defined even when there is no room for output.
int64_t prepareEdictEntry(const char* line, int64_t length, char* output, int64_t capacity,
    int16_t* partOfSpeech, bool* common, bool dropId, const ResultFormat& format)
{
    if (partOfSpeech)
        *partOfSpeech = 0;
    if (common)
        *common = false;
    if (capacity < 1)
        return 0;
    // The limit leaves room for the terminating NUL, and a negative length becomes an empty line.
    length = std::clamp<int64_t>(length, 0, CDictIndex::kLineBufferSize - 1);
    char text[CDictIndex::kLineBufferSize + 4];
    std::memcpy(text, line, static_cast<size_t>(length));
    if (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        --length;
    // The id is cut off the end, so it has to go before the search for "(P)", which looks at the
    // last four bytes only.
    if (dropId)
        length = lengthWithoutEntryId(text, length);

    // The mark may be the last thing in the text or have one more byte behind it, normally the
    // closing slash.
    int64_t mark = -1;
    if (length >= 3 && std::memcmp(text + length - 3, "(P)", 3) == 0)
        mark = length - 3;
    else if (length >= 4 && std::memcmp(text + length - 4, "(P)", 3) == 0)
        mark = length - 4;
    if (mark >= 0) {
        // The slash before the mark is overwritten too, so no empty gloss remains. "/gloss/(P)/"
        // has 11 bytes with the mark at 7; it moves to 6, and the text becomes "/gloss" plus the
        // three bytes of the sign, 9 in all.
        if (mark > 0 && text[mark - 1] == '/')
            --mark;
        std::memcpy(text + mark, kCommonWordMark, 3);
        length = mark + 3;
        if (common)
            *common = true;
    } else if (length > 0 && text[length - 1] == '/') {
        --length;
    }
    text[length] = 0;
    const char* start = text;
    // Start and length move together, so the text still ends at the same NUL.
    if (length > 0 && *start == ' ') {
        ++start;
        --length;
    }
    int firstMark = -1;
    const int64_t prepared = formatEdictEntry(start, length, output, capacity, false,
        format.edictMarksHidden(), &firstMark, format.romajiShown());
    if (partOfSpeech)
        *partOfSpeech = static_cast<int16_t>(firstMark > 0 ? firstMark : 0);
    // When the text fills the buffer, the NUL takes the last byte: a prepared length of 100 with a
    // capacity of 100 puts it at 99.
    output[std::min(prepared, capacity - 1)] = 0;
    return prepared;
}

// A negative address reads with ReadLine instead of going to a given place. The text in memory is
// used only if it is already open; unlike OpenEntryLines, this does not load it.
int64_t CDictIndex::MatchLineAt(int64_t address, char* output, int64_t capacity,
    int16_t* partOfSpeech, bool* common, const ResultFormat& format)
{
    char line[kLineBufferSize];
    const int64_t length = address < 0 ? ReadLine(line, sizeof line)
        : mHeldText.isOpen()           ? mHeldText.readLineAt(line, sizeof line, address)
                                       : ReadLineAt(line, sizeof line, address);
    if (length < 0)
        return length;
    return EntryTextAt(line, length, output, capacity, partOfSpeech, common, format);
}

// Reads through the caller's reader instead of the dictionary's own file. Search opens one reader
// for each range it matches, so its threads do not move each other's file position.
int64_t CDictIndex::PreparedLineAt(EntryLineReader& lines, int64_t address, char* output,
    int64_t capacity, int16_t* partOfSpeech, bool* common, const ResultFormat& format)
{
    char line[kLineBufferSize];
    const int64_t length = lines.ReadLineAt(line, sizeof line, address);
    if (length < 0)
        return length;
    return EntryTextAt(line, length, output, capacity, partOfSpeech, common, format);
}

// For addresses that come from the index: a failed read there throws instead of quietly leaving
// the entry out. Callers thus get a negative length only for a negative address.
int64_t CDictIndex::ListedLineAt(EntryLineReader& lines, int64_t address, char* output,
    int64_t capacity, int16_t* partOfSpeech, bool* common, const ResultFormat& format)
{
    const int64_t length
        = PreparedLineAt(lines, address, output, capacity, partOfSpeech, common, format);
    if (length < 0 && address >= 0)
        throw DictReadError(GetPath());
    return length;
}

// Finds the longest run in the line that matches the key from its first byte, in one pass, and
// returns its length in key bytes, or 0 below the minimum. The key must be coded with the same
// folding as the line. Blanks and symbols are stepped over without ending a run: for the key
// "toolbox" in "to tool box", "to" gives 2, the second "t" begins again at 3, and the run goes on
// over the blank to the "x" at 10, so start is 3, end is 10 and whole is true. Start and end stay
// untouched when nothing is found.
int CDictIndex::FindKeyInLine(const char* line, int64_t length, const char* key, int keyLength,
    int minimum, int64_t* start, int64_t* end, bool* whole, bool fold) const
{
    const auto* k = reinterpret_cast<const uint8_t*>(key);
    int matched = 0; // bytes of the key matched so far
    int best = 0;
    int64_t matchStart = 0;
    if (whole)
        *whole = false;
    if (keyLength < 1)
        return 0;
    for (int64_t i = 0; i < length;) {
        // Inserted romaji is jumped over up to its bracket, so it cannot match the key, yet a run
        // may continue behind it. Without a closing bracket the scan ends with the best run so
        // far.
        if (line[i] == kRomajiMarker) {
            const void* close = std::memchr(line + i, ']', static_cast<size_t>(length - i));
            if (!close)
                break;
            i = static_cast<const char*>(close) - line + 1;
            continue;
        }
        int width = 1;
        uint16_t code;
        if (const auto first = static_cast<uint8_t>(line[i]); first < 0x80) {
            // Most of a line is single-byte gloss text: its classes and codes need no coder.
            if (!isASCIIAlnum(first)) {
                ++i;
                continue;
            }
            // Capitals are lowered whatever fold says, so Latin letters in the key must be lower
            // case.
            code = first >= 'A' && first <= 'Z' ? static_cast<uint16_t>(first - 'A' + 'a') : first;
        } else {
            const int charClass = sjisCharClass(line + i);
            code = mCoder.NormalizeCharOfClass(line + i, charClass, fold, &width);
            // A character cut off by the end of the line counts only the bytes that are there,
            // which keeps the scan and the reported end inside the line.
            width = static_cast<int>(std::min<int64_t>(width, length - i));
            if (charClass == kClassSymbol) {
                i += width;
                continue;
            }
        }
        // Codes up to 0x8000 take one byte in the key, larger ones two with the high byte first.
        if (code <= 0x8000) {
            const auto byte = static_cast<uint8_t>(code);
            if (matched < keyLength && byte == k[matched]) {
                if (matched == 0)
                    matchStart = i;
                ++matched;
            } else if (byte == k[0]) {
                matchStart = i;
                matched = 1;
            } else {
                matched = 0;
            }
        } else {
            const auto high = static_cast<uint8_t>(code >> 8);
            const auto low = static_cast<uint8_t>(code & 0xFF);
            // Both bytes are compared at once, so a run grows by the whole character and half of a
            // two-byte code does not count.
            if (matched + 1 < keyLength && high == k[matched] && low == k[matched + 1]) {
                if (matched == 0)
                    matchStart = i;
                matched += 2;
            } else if (keyLength >= 2 && high == k[0] && low == k[1]) {
                matchStart = i;
                matched = 2;
            } else {
                matched = 0;
            }
        }
        if (matched >= minimum) {
            if (start)
                *start = matchStart;
            if (end)
                *end = i + width - 1;
            best = matched;
            // From here on only a run at least this long replaces the result, so among equally
            // long partial runs the last one wins. A complete match ends the scan, so there the
            // first one wins.
            minimum = matched;
            if (matched == keyLength) {
                if (whole)
                    *whole = true;
                break;
            }
        }
        i += width;
    }
    return best;
}

namespace {

// Adds a rated entry with the matched ranges to the scrap.
void addRatedEntry(CTextScrap& scrap, const char* line, int64_t length, int matched,
    int rangeCount, const int64_t* starts, const int64_t* ends, const MatchRating& rating)
{
    scrap.AddMatch(
        line, length, matched, rangeCount, starts, ends, rating, kStyleEntry, kEncodingMacJapanese);
}

} // namespace

// Returns the key bytes matched. An entry stopped by the word-type filter gives 0 and is not
// added, but one that passes is added even if the key is not found in it, with the lowest rating.
// The flag is only ever set, not cleared, so the caller must start it off.
int CDictIndex::MatchSingleKey(EntryLineReader& lines, CTextScrap& scrap, int64_t address,
    const unsigned char* key, int32_t* flags, bool fold, const ResultFormat& format)
{
    char line[kLineBufferSize];
    int16_t partOfSpeech = 0;
    bool common = false;
    const int64_t length
        = ListedLineAt(lines, address, line, sizeof line, &partOfSpeech, &common, format);
    if (length < 0
        || !matchesPartOfSpeech(
            format.wordShown, line, static_cast<uint16_t>(partOfSpeech), common))
        return 0;
    char keyText[kPascalBufferSize + 1] = {};
    std::memcpy(keyText, key + 1, key[0]);
    int64_t start = -1;
    int64_t end = -1;
    bool whole = false;
    const int matched = FindKeyInLine(
        line, length, keyText, key[0], kMinimumKeyMatch, &start, &end, &whole, fold);
    if (whole && flags)
        *flags = 1;
    // Most hits of a short key rank below the best lines already kept: the cheap part of the
    // rating shows it, and the rest is only worked out for lines that may still enter.
    MatchMargins margins;
    if (matched > 0) {
        margins = matchWordMargins(line, line + start, end - start + 1);
        if (scrap.RanksBelowAllHeld(
                boundOfEntryMatch(line, length, end, margins, key[0], common), length)) {
            // The matched length is still returned, so the best match that Search works out does
            // not depend on whether the line was kept.
            scrap.AddDroppedMatch(matched);
            return matched;
        }
    }
    // Without a match the start of -1 selects the lowest rating, and the margins, still at their
    // defaults, are not read.
    const MatchRating rating = rateEntryMatch(
        line, length, matched > 0 ? start : -1, end, key[0], common, partOfSpeech, &margins);
    addRatedEntry(scrap, line, length, matched, matched > 0 ? 1 : 0, &start, &end, rating);
    return matched;
}

// The counterpart of MatchSingleKey for several words: the same reading and filter, then the line
// goes on to MatchCandidatesInLine.
int CDictIndex::MatchCandidatesAt(EntryLineReader& lines, CTextScrap& scrap, int64_t address,
    const QueryCandidates& candidates, int count, int32_t* flags, bool fold,
    const SearchSettings& settings)
{
    char line[kLineBufferSize];
    int16_t partOfSpeech = 0;
    bool common = false;
    const int64_t length = ListedLineAt(
        lines, address, line, sizeof line, &partOfSpeech, &common, settings.format);
    if (length < 0
        || !matchesPartOfSpeech(
            settings.format.wordShown, line, static_cast<uint16_t>(partOfSpeech), common))
        return 0;
    return MatchCandidatesInLine(
        scrap, line, length, candidates, count, flags, fold, common, partOfSpeech, settings.mode);
}

// Looks for the words in query order, each behind the one found before; a word that is missing is
// passed over and the position stays. The separate ranges go to the scrap with a single rating,
// taken from the first of them. Returns the bytes matched in those ranges together.
int CDictIndex::MatchCandidatesInLine(CTextScrap& scrap, const char* line, int64_t length,
    const QueryCandidates& candidates, int count, int32_t* flags, bool fold, bool common,
    int16_t partOfSpeech, SearchMode mode)
{
    count = std::clamp(count, 0, kMaxQueryCandidates);
    int64_t starts[kMaxMergedRanges] = {};
    int64_t ends[kMaxMergedRanges] = {};
    int ranges = 0;
    int64_t position = 0;
    int total = 0;
    bool rated = false;
    MatchRating rating;
    // Searches from an offset and turns the results back into offsets of the whole line. When it
    // returns 0, start and end mean nothing, so the count has to be checked first.
    const auto find = [&](const QueryCandidate& candidate, int64_t from, int64_t& start,
                          int64_t& end, bool& whole) {
        char key[kPascalBufferSize + 1] = {};
        std::memcpy(key, candidate.data() + 1, candidate[0]);
        const int matched = FindKeyInLine(line + from, length - from, key, candidate[0],
            kMinimumKeyMatch, &start, &end, &whole, fold);
        start += from;
        end += from;
        return matched;
    };
    for (int i = 0; i < count && position < length; ++i) {
        const QueryCandidate& candidate = candidates[static_cast<size_t>(i)];
        int64_t start = 0;
        int64_t end = 0;
        bool whole = false;
        int matched = find(candidate, position, start, end, whole);
        if (matched <= 0)
            continue;
        if (ranges > 0 && whole && start <= ends[ranges - 1]) {
            // It overlaps the word before: a later place may hold it as well.
            int64_t laterStart = 0;
            int64_t laterEnd = 0;
            bool laterWhole = false;
            const int later
                = find(candidate, ends[ranges - 1] + 1, laterStart, laterEnd, laterWhole);
            if (later >= matched) {
                matched = later;
                start = laterStart;
                end = laterEnd;
                whole = laterWhole;
            }
        }
        position = end + 1; // the next word is looked for behind this one
        starts[ranges] = start;
        ends[ranges] = end;
        const int merged = mergeMatchRange(starts, ends, ranges + 1, nullptr);
        // If the number of ranges did not grow, the word adds nothing to the total, so bytes in
        // one range are not counted for two words.
        if (merged <= ranges) {
            ranges = merged; // absorbed by a range found before
            continue;
        }
        ranges = merged;
        const bool firstRange = !rated;
        if (firstRange) {
            rating = rateEntryMatch(line, length, start, end, candidate[0], common, partOfSpeech);
            rated = true;
        }
        // Only a one-word query can be bounded: its whole key has to be found, with a separator or
        // the line's edge on both sides.
        const bool bounded = count == 1 && isSeparatorAt(line, length, start - 1)
            && isSeparatorAt(line, length, end + 1) && whole;
        if (firstRange && isWholeTextMode(mode) && flags) {
            // The first word uses bit value 2, apart from the 1 that MatchSingleKey sets. Once a
            // bounded match has set the bit, later entries without one return before being added,
            // so the result depends on the order of the entries and on the caller passing the same
            // flags along.
            const int32_t bit = int32_t(1) << (i + 1);
            if ((*flags & bit) && !bounded)
                return 0;
            if (bounded)
                *flags |= bit;
        }
        total += matched;
    }
    // No word was found: the entry is still added, with no ranges and the lowest rating, and 0 is
    // returned.
    if (!rated)
        rating = rateEntryMatch(line, length, -1, -1, 0, common, partOfSpeech);
    addRatedEntry(scrap, line, length, total, ranges, starts, ends, rating);
    return total;
}
