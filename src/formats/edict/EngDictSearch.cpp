// The searches of the EDICT family beyond the key index's own: the entries holding the
// query's longest known prefix as one text, and the phrase lookup word after word.

#include "formats/edict/EngDict.h"

#include "engine/names/DictKinds.h"
#include "engine/index/KeyMatching.h"
#include "japanese/EdictEntries.h"
#include "japanese/EncodingTable.h"
#include "util/process/Progress.h"
#include "util/process/UserInput.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"
#include "util/text/MatchRating.h"
#include "util/text/PascalStrings.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kMinimumKeyMatch = 2;
constexpr uint16_t kStyleEntry = 1;
// The phrase lookup hands each step this share of what is left of its progress range, for
// every 4 query bytes.
constexpr double kPhraseWindow = 0.7;
constexpr double kPhraseStepBytes = 4.0;

// The bytes after a match that a phrase step also consumes: full-width characters that are
// neither kana nor kanji, the long-vowel mark, ASCII separators.
int skippedAfterMatch(const unsigned char* text, int at, int remaining)
{
    // The result is an offset from the start of text, not a count of skipped bytes: with at 4, one
    // full-width punctuation mark and one ASCII separator after it give 7.
    int step = at;
    bool stepped = true;
    while (stepped && step < remaining) {
        stepped = false;
        const auto* here = reinterpret_cast<const char*>(text + step);
        const auto byte = static_cast<uint8_t>(here[0]);
        if (byte >= 0x80) {
            // Looks at the second byte before the length test, so one byte past remaining must be
            // readable. SearchPhrase provides it with the spare bytes in rest.
            const bool longVowel = byte == 0x81 && static_cast<uint8_t>(here[1]) == 0x5B;
            if (step + 2 <= remaining && (isSJISOtherChar(here) || longVowel)) {
                step += 2;
                stepped = true;
            }
        } else if (isSeparatorChar(byte)) {
            step += 1;
            stepped = true;
        }
    }
    return step;
}

} // namespace

// Finds the longest prefix the index knows, fetches the offsets of its key, then compares each
// entry line with the whole coded query. The early returns set count to 0 but leave fit as the
// caller passed it.
std::string TEngDict::SearchToString(
    const char* query, int16_t* fit, int16_t* count, CProgressT* progress)
{
    if (count)
        *count = 0;
    if (!query)
        return {};
    const SearchSettings settings = currentSearchSettings();
    unsigned char key[kPascalBufferSize];
    cToPascalString(query, key);
    unsigned char prefix[kPascalBufferSize];
    if (LongestKnownPrefix(key, prefix, nullptr, settings.mode) < 2)
        return {};

    const CDictCoder& coder = GetCoder();
    const int script = coder.KeyScript(prefix);
    // The query, the index key and the comparison in each line must all use the same folding, or
    // equal kana would not compare equal.
    const bool fold = script != kScriptKanji;
    char codedQuery[kPascalBufferSize] = {};
    const int codedLength = coder.EncodeString(query, codedQuery, sizeof codedQuery, fold);
    unsigned char normalised[kPascalBufferSize];
    coder.NormalizeKey(prefix, normalised, fold);
    // A single Latin letter is too short a key to look up.
    if (normalised[0] == 0 || (script == kScriptLatin && normalised[0] < 2))
        return {};

    int64_t first = 0;
    int64_t last = 0;
    GetScriptRange(script, &first, &last);
    int16_t bestKeyLength = 0;
    const std::unique_ptr<COffsetArray> offsets
        = IndexPart().FindString(normalised, first, last, &bestKeyLength, progress, settings.mode);
    if (!offsets || offsets->GetCount() == 0)
        return {};

    // Outside EDICT itself only the headword filters apply.
    const bool edict = GetKind() == DictKind::Edict;
    // Values below 7 are dropped for the other kinds: 3 becomes 0 there, while 7 stays 7.
    const int filter = edict || settings.format.wordShown >= 7 ? settings.format.wordShown : 0;
    const bool partOfSpeechCounts
        = settings.format.partOfSpeechMarksWritten() && strcasecmp(GetName(), "edict") == 0;
    EntryLineReader lines = OpenEntryLines(offsets->GetSpan() + kLineBufferSize);
    if (!lines.IsReadable())
        return {};

    CTextScrap scrap;
    // The longest match so far in coded bytes; lines with a shorter one are passed over.
    int best = 0;
    int16_t found = 0;
    bool aborted = false;
    const float base = progress ? progress->GetValue() : 0;
    const double sizeKB = static_cast<double>(DataFileSize()) / 1024;
    // Offsets count from 1 to GetCount inclusive.
    for (int32_t i = 1; i <= offsets->GetCount(); ++i) {
        if (progress)
            progress->Update(0, static_cast<float>(base + sizeKB * i / offsets->GetCount()));
        if (isUserAbort()) {
            // Entries collected so far are still returned; the caller learns of the abort through
            // fit.
            aborted = true;
            break;
        }
        char line[kLineBufferSize];
        int16_t partOfSpeech = 0;
        bool common = false;
        const int64_t length = PreparedLineAt(lines, offsets->OffsetAt(i), line, sizeof line,
            &partOfSpeech, &common, settings.format);
        if (length < 2)
            continue;
        int64_t start = -1;
        int64_t end = -1;
        bool whole = false;
        const int matched = FindKeyInLine(
            line, length, codedQuery, codedLength, kMinimumKeyMatch, &start, &end, &whole, fold);
        if (matched < best || matched <= 0)
            continue;
        if (!partOfSpeechCounts)
            partOfSpeech = 0;
        const MatchQuality quality = rateMatchInEntry(line, line + start, end - start + 1);
        // Checked before best is raised. Otherwise a long match that the filters reject would hide
        // shorter ones that they accept.
        if (!byteMatchModeAccepts(quality, settings.mode)
            || !matchesPartOfSpeech(filter, line, static_cast<uint16_t>(partOfSpeech), common))
            continue;
        // A longer match starts the count again: matches of 4, 4, 6 and 6 bytes leave found at 2
        // if each line is added.
        if (matched > best) {
            best = matched;
            found = 0;
        }
        const MatchRating rating
            = rateEntryMatch(line, length, start, end, codedLength, common, partOfSpeech);
        const int added = scrap.AddStyledLine(line, length, start, static_cast<int16_t>(matched),
            kStyleEntry, rating, Encoding::ShiftJISX0213);
        // Other results leave found alone, and a 0 for a line that matched whole ends the search
        // early.
        if (added == 1)
            ++found;
        else if (added == 0 && whole)
            break;
    }
    // Moves the reporter to the end of its share even when the loop stopped early.
    if (progress)
        progress->Update(0, static_cast<float>(base + sizeKB));
    // The query's bytes less the coded bytes that did not match: 8 query bytes coded as 8, with a
    // best match of 6, give 6.
    if (fit)
        *fit = aborted ? int16_t(-1) : static_cast<int16_t>(key[0] - (codedLength - best));
    if (count)
        *count = found;
    return found > 0 ? scrap.FormatResultsAsShiftJIS(settings) : std::string();
}

// Searches at the start of rest, cuts off what the match and the skipped characters consumed, and
// repeats. The caller's query is left as it is.
int32_t TEngDict::SearchPhrase(const unsigned char* query, CStyleTextHandler& output,
    CProgressT* progress, int16_t* fit, const SearchSettings& settings)
{
    unsigned char rest[kPascalBufferSize + 2] = {};
    copyPascalString(rest, query);
    const int length = query[0];
    int remaining = length;
    int32_t total = 0;
    // The value in fit is also an input, handed to the first search, so it must be initialised.
    int16_t step = fit ? *fit : 0;
    const ProgressCallback range = progress ? progress->GetCallback() : ProgressCallback {};
    int64_t position = range.callback;
    // Based on the full query length, not on what is left. For 8 bytes it is 0.5, so over a range
    // of 0 to 100 the first step ends at 35 and the second at 57. Queries of 4 bytes or fewer get
    // the full 0.7 per step.
    const double share = length > 0 ? std::min(kPhraseStepBytes / length, 1.0) : 1.0;
    while (remaining > 0) {
        if (progress) {
            const auto next = static_cast<int64_t>(
                position + static_cast<double>(range.data - position) * kPhraseWindow * share);
            progress->SetCallback(position, next);
            position = next;
        }
        total += SearchWord(rest, output, progress, &step, settings);
        if (step < 0 || isUserAbort()) {
            if (fit)
                *fit = -1;
            // The entries written before the abort still count.
            return total;
        }
        if (!settings.splitPhrase) {
            // Clamped, since the step comes from the search and must not push remaining below 0.
            remaining -= std::clamp<int>(step, 0, remaining);
            break;
        }
        const bool doubleByte = rest[1] >= 0x80;
        if (doubleByte)
            step = static_cast<int16_t>(step & ~1);
        // A step that matched nothing still consumes one character, so the lookup ends.
        if (step <= 0)
            step = doubleByte ? 2 : 1;
        const int consumed = std::min(skippedAfterMatch(rest + 1, step, remaining), remaining);
        remaining -= consumed;
        // Source and target overlap, which memmove allows and memcpy does not. The length byte is
        // then set to match the shortened text.
        std::memmove(rest + 1, rest + 1 + consumed, static_cast<size_t>(remaining));
        rest[0] = static_cast<unsigned char>(remaining);
        step = static_cast<int16_t>(consumed);
        // With nothing left both limits end the loop, so the stale byte in rest[1] does no harm.
        if (remaining < (rest[1] >= 0x80 ? 2 : 3))
            break;
    }
    // Bytes too few for another search are not counted as consumed: a 10-byte query that stops
    // with 2 left reports 8.
    if (fit)
        *fit = static_cast<int16_t>(length - remaining);
    return total;
}
