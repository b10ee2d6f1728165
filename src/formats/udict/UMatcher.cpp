/*
 * Finds the query words in a record and writes the record into styled output with the matches in a
 * style of their own. The search runs on a normalised copy, while the text that is written keeps
 * its original letters; the ranges found in the one are used as positions in the other. MatchEntry
 * fills an EntryMatch without touching the matcher's state, and WriteEntry turns it into output
 * runs and counts it. AppendMatchedEntry does both in one call; MatchPlainEntry and WriteEntry
 * offer them apart, and the writing calls decide the order of the output.
 */
#include "formats/udict/UMatcher.h"

#include "engine/prefs/EngineGlobals.h"
#include "engine/dict/MatchRanges.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/WordIndexKeys.h"
#include "formats/udict/WordMatch.h"
#include "japanese/EncodingConversion.h"
#include "japanese/ScriptClasses.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kPlainStyle = 1;
constexpr int kMatchStyle = 2;

// The entry's units, entities decoded for HTML text.
std::u16string entryUnits(const QString& string, bool htmlText)
{
    std::u16string units = string.toStdU16String();
    // The decoding works in place and returns the new length; the resize drops the units left over
    // behind it.
    if (htmlText)
        units.resize(static_cast<size_t>(
            decodeHtmlEntities(units.data(), static_cast<int64_t>(units.size()))));
    return units;
}

void appendUnits(CStyleTextHandler& output, const char16_t* units, int64_t count, int16_t fontCode,
    int style, const RGBColor* color)
{
    // The output takes a length in bytes, hence twice the units. Empty runs are skipped, so
    // callers may pass the gap before a match at the very start.
    if (count > 0)
        output.AddTextWithColor(
            reinterpret_cast<const char*>(units), 2 * count, fontCode, style, color);
}

} // namespace

bool hasFirstLanguageColor()
{
    return gHasFirstLanguageColor;
}

RGBColor firstLanguageColor()
{
    return gFirstLanguageColor;
}

UMatcher::UMatcher(const UMatchSettings& settings, const char16_t (*words)[kWordSlotUnits],
    int count, CStyleTextHandler& output)
    : mSettings(settings)
    , mOutput(output)
    , mWordCount(words ? std::clamp(count, 0, kMaxQueryWords) : 0)
    , mExtractHeadword(settings.ExtractsHeadword())
{
    for (int i = 0; i < mWordCount; ++i) {
        // The words are copied, so the caller's slots need not outlive the constructor. A longer
        // word is cut to kMaxWordUnits, which leaves room for the NUL.
        const int64_t length = std::min<int64_t>(uniStrLen(words[i]), kMaxWordUnits);
        std::copy(words[i], words[i] + length, mWords[i]);
        mWords[i][length] = 0;
    }
}

UMatcher::EntryMatch UMatcher::MatchEntry(char* bytes, int64_t length, bool extractHeadword) const
{
    EntryMatch match;
    if (mSettings.HasMarkup()) {
        // The headword put here is not used: handing over a buffer is what makes the stripping
        // take it out of the text.
        char headword[kRecordKeySize] = {};
        length = stripRecordMarkup(bytes, length, extractHeadword ? headword : nullptr);
        if (length <= 0)
            return match;
    }
    const std::optional<QString> string
        = createCFStringFromBytes(bytes, length, mSettings.EntryEncoding());
    // Returning here leaves converted false, which WriteEntry reports as kNotWritten.
    if (!string || string->isEmpty())
        return match;

    // Matching runs on the normalised text; the positions carry over, unit for unit.
    const bool htmlText = mSettings.IsHtmlText();
    const char* delimiters = mSettings.Delimiters();
    const std::u16string normalised = entryUnits(normaliseKey(*string, mNormalization), htmlText);
    const auto n = static_cast<int64_t>(normalised.size());
    int64_t* starts = match.starts.data();
    int64_t* ends = match.ends.data();
    int ranges = 0;
    int64_t total = 0;
    // Each new range is first written to slot [ranges], behind those already held, so the loop
    // must stop once the arrays are full.
    for (int w = 0; w < mWordCount && ranges < kMaxMergedRanges; ++w) {
        const char16_t* word = mWords[w];
        const int64_t wordLength = uniStrLen(word);
        int64_t matched = matchWordInText(
            normalised.data(), n, word, wordLength, delimiters, &starts[ranges], &ends[ranges]);
        if (matched == 0)
            continue;
        int64_t covered = 0;
        int count = mergeMatchRange(starts, ends, ranges + 1, &covered);
        // A full match inside an earlier word's range: look for the word again after it.
        if (ranges > 0 && matched == wordLength && starts[ranges] < ends[ranges - 1]) {
            const int64_t from = ends[ranges - 1];
            int64_t start = 0;
            int64_t end = 0;
            // The second search sees only the text from that point, so its positions are relative:
            // with from 4, a start of 2 means unit 6 of the entry. It replaces the first find only
            // when it matched at least as much.
            const int64_t again = from < n ? matchWordInText(normalised.data() + from, n - from,
                                      word, wordLength, delimiters, &start, &end)
                                           : 0;
            if (again > 0 && again >= matched) {
                matched = again;
                starts[ranges] = start + from;
                ends[ranges] = end + from;
                count = mergeMatchRange(starts, ends, ranges + 1, &covered);
            }
        }
        // A word adds to the total only when the merge leaves more ranges than before, so one
        // absorbed by an earlier range is not counted twice.
        if (count > ranges)
            total += matched;
        ranges = count;
    }
    match.converted = true;
    match.text = entryUnits(*string, htmlText);
    match.ranges = ranges;
    match.total = total;
    return match;
}

int UMatcher::AppendMatchedEntry(char* bytes, int64_t length, int16_t fontCode, int language)
{
    if (!bytes || length <= 0)
        return kNotWritten;
    // The headword comes out only when the rest of the entry still holds the words: an entry
    // is never written without the word it was found by.
    const bool extract = mSettings.HasMarkup() && mExtractHeadword;
    // Stripping rewrites the bytes in place, so a second attempt with the headword kept needs this
    // copy. It is made only when a headword may be taken out.
    const std::string whole
        = extract ? std::string(bytes, static_cast<size_t>(length)) : std::string();
    EntryMatch match = MatchEntry(bytes, length, extract);
    if (extract && !Counts(match)) {
        std::memcpy(bytes, whole.data(), whole.size());
        match = MatchEntry(bytes, length, false);
    }
    return WriteEntry(std::move(match), fontCode, language);
}

UMatcher::EntryMatch UMatcher::MatchPlainEntry(char* bytes, int64_t length) const
{
    // Markup is refused because stripping it would change the caller's bytes; the empty result
    // makes WriteEntry return kNotWritten.
    if (!bytes || length <= 0 || mSettings.HasMarkup())
        return {};
    return MatchEntry(bytes, length, false);
}

int UMatcher::WriteEntry(EntryMatch match, int16_t fontCode, int language)
{
    if (!match.converted)
        return kNotWritten;

    std::u16string& text = match.text;
    // Both "cat\n" and "cat" become the four units "cat\r". The size is taken afterwards so that
    // the return is written too.
    if (!text.empty() && text.back() == u'\n')
        text.back() = u'\r';
    else
        text.push_back(u'\r');
    const auto size = static_cast<int64_t>(text.size());

    // An entry without a counting match goes out as one plain run, without the first-language
    // colour, and leaves mMatchedEntries as it was.
    if (!Counts(match)) {
        appendUnits(mOutput, text.data(), size, fontCode, kPlainStyle, nullptr);
        return kWrittenWithoutMatch;
    }
    int64_t position = 0;
    for (int r = 0; r < match.ranges; ++r) {
        // The stored ends are inclusive, hence the + 1. For "a Cat\r" with start 2 and end 4 the
        // runs are [0, 2) plain, [2, 5) matched and [5, 6) plain. Clamping to position keeps a
        // range from repeating text already written, and clamping to size keeps it inside the
        // text.
        const int64_t start = std::clamp<int64_t>(match.starts[r], position, size);
        const int64_t end = std::clamp<int64_t>(match.ends[r] + 1, start, size);
        AppendPlain(text.data(), position, start, fontCode, language);
        appendUnits(mOutput, text.data() + start, end - start, fontCode, kMatchStyle, nullptr);
        position = end;
    }
    AppendPlain(text.data(), position, size, fontCode, language);
    ++mMatchedEntries;
    return kWrittenWithMatches;
}

void UMatcher::AppendPlain(
    const char16_t* text, int64_t from, int64_t to, int16_t fontCode, int language) const
{
    if (from >= to)
        return;
    if (language == -1 || !hasFirstLanguageColor()) {
        appendUnits(mOutput, text + from, to - from, fontCode, kPlainStyle, nullptr);
        return;
    }
    // Runs of one language flag; a delimiter stays with the run before it.
    const RGBColor color = firstLanguageColor();
    int64_t runStart = from;
    bool inLanguage = isLetterForLanguage(text[from], language);
    // Runs one step past the last unit so that the final run is written as well. The test i == to
    // comes first, so text[to] is not read.
    for (int64_t i = from + 1; i <= to; ++i) {
        const bool ends = i == to
            || (isLetterForLanguage(text[i], language) != inLanguage
                && !isAsciiDelimiterChar(text[i]));
        if (!ends)
            continue;
        appendUnits(mOutput, text + runStart, i - runStart, fontCode, kPlainStyle,
            inLanguage ? &color : nullptr);
        runStart = i;
        if (i < to)
            inLanguage = isLetterForLanguage(text[i], language);
    }
}
