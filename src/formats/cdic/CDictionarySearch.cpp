// The two searches of a catalogued dictionary: the stretch of records around the key, each
// record matched against it, the records of the best match level kept.

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/names/DictNames.h"
#include "engine/index/KeyMatching.h"
#include "engine/index/MatchMode.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/cdic/CDictionary.h"
#include "japanese/Cyrillic.h"
#include "japanese/DictdLines.h"
#include "japanese/EdictEntries.h"
#include "japanese/EncodingConversion.h"
#include "japanese/SearchKeys.h"
#include "japanese/TextDecoding.h"
#include "util/process/Progress.h"
#include "util/text/CStrings.h"
#include "util/text/UniChars.h"
#include "util/text/Utf8Search.h"

namespace {

// Caps the read buffer, not the stretch searched: a longer range is still walked to its end.
constexpr int64_t kMaxReadAhead = 128000;
constexpr int64_t kRangeKeySize = 64;

// The first character of UTF-8 text, ASCII and Cyrillic letters lower-cased.
char32_t foldedFirstCharacter(const char* text, int64_t length)
{
    // Empty text gives 0, which sorts before every real character.
    if (length < 1)
        return 0;
    const auto byte = static_cast<unsigned char>(text[0]);
    char32_t c = byte;
    int extra = 0;
    if (byte >= 0xF0) {
        c = byte & 0x07;
        extra = 3;
    } else if (byte >= 0xE0) {
        c = byte & 0x0F;
        extra = 2;
    } else if (byte >= 0xC0) {
        c = byte & 0x1F;
        extra = 1;
    }
    // The bytes D0 90 give 0x10, then 0x10 << 6 | 0x10 = 0x410, which is folded to 0x430 below. A
    // sequence cut short is decoded from the bytes present.
    for (int i = 1; i <= extra && i < length; ++i)
        c = c << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    // This block lies 80 below its small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// A Windows Cyrillic byte folded as a query's key byte is: the capital letter made small, then
// the key's own Cyrillic fold.
uint8_t windowsCyrillicKeyByte(uint8_t byte)
{
    // The capitals 0xC0 to 0xDF sit 0x20 below their small forms, so 0xC0 becomes 0xE0; 0xA8 lies
    // outside that run and needs its own case.
    if (byte >= 0xC0 && byte <= 0xDF)
        byte = static_cast<uint8_t>(byte + 0x20);
    else if (byte == 0xA8) // Ё
        byte = 0xB8;
    return cyrToLower(byte);
}

// Counts UTF-16 units, so a character outside the basic plane counts as two.
int16_t countNonDelimiters(const QString& text)
{
    return static_cast<int16_t>(std::count_if(
        text.begin(), text.end(), [](QChar unit) { return !isUnicodeDelimiter(unit.unicode()); }));
}

} // namespace

// The encoding decides first, and the pair of languages only when the encoding settles nothing.
// Key making, matching, headword cutting and formatting all use this answer, so a change here
// touches each of them.
int16_t CDictionary::GetSearchLanguage() const
{
    switch (GetEncoding()) {
    case Encoding::MacJapanese:
    case Encoding::DOSJapanese:
    case Encoding::ShiftJISX0213:
    case Encoding::ShiftJIS:
        return DictLanguage::Japanese;
    case Encoding::MacCyrillic:
        return DictLanguage::Russian;
    case Encoding::JISX0212_90:
    case Encoding::EUCJP:
    case Encoding::UTF8:
        return DictLanguage::English;
    default:
        return PairLanguage();
    }
}

int16_t CDictionary::PairLanguage() const
{
    return chooseLanguageCode(mSourceLanguage, mTargetLanguage);
}

// Records of compressed files end with a zero byte, because their articles may span several lines;
// others are one line each. A negative length means that nothing more could be read.
int64_t CDictionary::ReadRecord(CZFile& file, char* text, int64_t size) const
{
    return IsCompressed() ? file.ReadUntil(text, size, 0) : file.ReadLine(text, size);
}

std::string CDictionary::SampleKeyOf(const Sample& sample) const
{
    // Folded as the query's key was.
    const bool cyrillic
        = mSourceLanguage == DictLanguage::Russian && GetEncoding() == Encoding::WindowsCyrillic;
    const bool lowerAscii
        = GetEncoding() != Encoding::UTF8 || mSourceLanguage == DictLanguage::English;
    // The length is bounded because a key that fills the whole field has no terminator.
    std::string key(sample.key, strnlen(sample.key, kSampleKeyBytes));
    for (char& c : key) {
        auto byte = static_cast<uint8_t>(c);
        if (cyrillic)
            byte = windowsCyrillicKeyByte(byte);
        // Limited to ASCII so that the bytes of multi-byte characters are not changed.
        if (lowerAscii && byte < 0x80)
            byte = static_cast<uint8_t>(std::tolower(byte));
        c = static_cast<char>(byte);
    }
    return key;
}

// Finds the stretch of the file where the key can occur. The start moves to each sample below the
// key and the end is set by the first one above it; equal samples move neither bound. For the key
// "do" and samples cat, dog, dot and fox, the range runs from cat's offset to fox's. This relies
// on the samples being in ascending order.
bool CDictionary::FindSampleRange(const char* key, int64_t keyLength, int64_t* start, int64_t* end,
    bool normalised, int64_t* firstRecord) const
{
    if (!mValid || !start || !end)
        return false;
    char ownKey[kRangeKeySize + 1];
    // A raw key has to be folded the way sample keys are, or the comparisons below would mislead.
    // OpenRange passes a key that MakeQuery has already folded.
    if (!normalised) {
        keyLength = makeSearchKey(
            key, keyLength, GetSearchLanguage(), mIgnoreChars, ownKey, kRangeKeySize, nullptr);
        key = ownKey;
    }
    // With no samples, or none that narrow the range, the whole data is searched.
    const int64_t dataEnd = mDictSize + mDataLength;
    *start = mDictSize;
    *end = dataEnd;
    int64_t recordNumber = 1;
    const bool utf8 = GetEncoding() == Encoding::UTF8;
    for (const Sample& sample : mSamples) {
        const std::string sampleKey = SampleKeyOf(sample);
        const auto sampleLength = static_cast<int64_t>(sampleKey.size());
        int order;
        if (utf8) {
            // For UTF-8 only the first characters are compared, so the range takes in all samples
            // that share the key's first letter.
            const char32_t a = foldedFirstCharacter(key, keyLength);
            const char32_t b = foldedFirstCharacter(sampleKey.data(), sampleLength);
            order = a < b ? -1 : a > b ? 1 : 0;
        } else {
            // Only the common length is compared, so a sample that begins with the key, or the
            // reverse, counts as equal and stays inside the range.
            order = std::memcmp(
                key, sampleKey.data(), static_cast<size_t>(std::min(sampleLength, keyLength)));
        }
        const int64_t candidate = sample.offset + mDictSize;
        if (order > 0) {
            *start = candidate;
            // Kept in step with the start, so the number belongs to the record there; it is 1 when
            // the range starts with the data.
            recordNumber = sample.recordNumber;
        } else if (order < 0) {
            *end = candidate;
            break;
        }
    }
    if (firstRecord)
        *firstRecord = recordNumber;
    // False for an empty range; WalkBestLevel divides by the range's length and depends on this.
    return *end > *start;
}

// The query is a Pascal string: its first byte is the length, so the text has at most 255 bytes.
// Both the plain text and the folded key are kept, as the callers convert fits between their
// lengths. A key under two bytes is refused.
bool CDictionary::MakeQuery(const unsigned char* query, Query& out) const
{
    if (!query)
        return false;
    out.textLength = query[0];
    std::memcpy(out.text, query + 1, static_cast<size_t>(out.textLength));
    out.text[out.textLength] = 0;
    out.keyLength = makeSearchKey(out.text, out.textLength, GetSearchLanguage(), mIgnoreChars,
        out.key, kSearchKeySize, nullptr);
    return out.keyLength >= 2;
}

// Returns 1 with the file open at the start of the range, 0 when there is nothing to search, and
// -2 when the file cannot be opened or positioned. After a 1 the caller must close it.
int CDictionary::OpenRange(CZFile& file, const char* key, int64_t keyLength, int64_t* start,
    int64_t* end, int64_t* firstRecord) const
{
    if (!FindSampleRange(key, keyLength, start, end, true, firstRecord))
        return 0;
    return OpenOwnReaderAt(file, *start, std::min(*end - *start, kMaxReadAhead)) ? 1 : -2;
}

// The file is open exactly when this returns true: a failed seek closes it again.
bool CDictionary::OpenOwnReaderAt(CZFile& file, int64_t offset, int64_t bufferSize) const
{
    file.SetPath(GetPath());
    if (file.OpenRead(bufferSize) < 0)
        return false;
    if (file.Seek(offset) < 0) {
        file.Close();
        return false;
    }
    return true;
}

// Walks the range once and keeps only the records of the best level met so far. reset runs
// whenever a better level appears, before its first keep, so callers must undo there all that keep
// has built up. Returns the best match length in bytes, 0 for no match, or OpenRange's negative
// code.
template <typename KeepRecord, typename OpenLevel>
int CDictionary::WalkBestLevel(const Query& query, SearchMode mode, int64_t minimum,
    CProgressT* progress, KeepRecord keep, OpenLevel reset)
{
    CZFile file;
    int64_t start = 0;
    int64_t end = 0;
    if (const int opened = OpenRange(file, query.key, query.keyLength, &start, &end); opened <= 0)
        return opened;
    const float base = progress ? progress->GetValue() : 1;
    // Spreads the data's size in KB over the range, so a narrow range advances the progress as far
    // as the whole file would.
    const float scale = static_cast<float>(GetDataSize() / 1024) / static_cast<float>(end - start);
    const bool utf8 = GetEncoding() == Encoding::UTF8;
    const int16_t language = GetSearchLanguage();
    const bool compressed = IsCompressed();
    auto record = std::make_unique<char[]>(kRecordSize);
    char sortKey[kSearchKeySize + 1];
    int64_t best = 0;
    bool levelAccepted = false;
    // The test is on where a record starts, so one that begins before the end is read whole.
    while (file.position() < end) {
        Match match;
        match.recordStart = file.position();
        const int64_t length = ReadRecord(file, record.get(), kRecordSize);
        if (length < 0)
            break;
        if (progress)
            progress->Update(0, base + static_cast<float>(file.position() - start) * scale);
        const char* text = record.get();
        // Until a line feed is found, the whole record counts as body.
        match.headword = text;
        match.body = text;
        match.bodyLength = length;
        if (compressed) {
            if (const char* lf
                = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(length)))) {
                match.headwordLength = lf - text;
                match.body = lf + 1;
                match.bodyLength = length - (match.headwordLength + 1);
            }
        }
        match.matched = text;
        if (IsOxford()) {
            // Cleared for each record, so that one without the attribute is not matched against
            // the sort key of the record before.
            sortKey[0] = 0;
            readSortKeyAttribute(text, sortKey, sizeof sortKey);
            match.matched = sortKey;
        }
        bool wordStart = false;
        bool wordEnd = false;
        if (utf8) {
            // On this path wordEnd stays false; the mode already takes part in the search itself.
            const char* found = findBySearchMode(match.matched, query.key, mode);
            if (!found)
                continue;
            match.from = found - match.matched;
            match.length = query.keyLength;
            // A match at the very start is tested first, as there is no byte before it to look at.
            wordStart = found == match.matched || isSeparatorChar(static_cast<uint8_t>(found[-1]));
        } else {
            uint64_t from = 0;
            uint64_t last = 0;
            match.length = matchKeyPrefix(
                match.matched, query.key, language, mIgnoreChars, &from, &last, &wordEnd);
            match.from = static_cast<int64_t>(from);
            wordStart = from == 0 || isSeparatorChar(static_cast<uint8_t>(match.matched[from - 1]));
        }
        // Drops matches under two bytes, shorter than the best so far, or below what the caller
        // already has from elsewhere.
        if (match.length < 2 || match.length < best || match.length < minimum)
            continue;
        const bool accepted = matchModeAccepts(wordStart, wordEnd, mode);
        // Length outranks the mode: a longer match starts a new level even if the mode does not
        // accept it. At equal length, the first accepted match throws out the unaccepted ones, and
        // later unaccepted ones are skipped.
        if (match.length > best || (accepted && !levelAccepted)) {
            best = match.length;
            levelAccepted = accepted;
            reset();
        } else if (!accepted && levelAccepted) {
            continue;
        }
        keep(record.get(), length, match);
    }
    file.Close();
    return static_cast<int>(best);
}

// Writes matches as the walk meets them and rolls the output back when a better level turns up.
// total receives all records of the best level, while the return value counts those written, at
// most maxEntries.
int32_t CDictionary::Search(const unsigned char* query, CStyleTextHandler& output,
    CProgressT* progress, int16_t* fit, int64_t* total, const SearchSettings& settings, bool*)
{
    if (total)
        *total = 0;
    if (!mValid)
        return 0;
    Query key;
    if (!MakeQuery(query, key))
        return 0;
    // fit is measured against the query's text and the walk against its key: a fit of 6 with 12
    // bytes of text and 8 of key asks for at least 6 * 8 / 12 = 4.
    const int64_t minimum = fit ? *fit * key.keyLength / std::max<int64_t>(key.textLength, 1) : 0;
    // This is the state that each reset returns to, so it must be saved before the walk.
    output.SaveState();
    int64_t count = 0;
    int32_t written = 0;
    const int best = WalkBestLevel(
        key, settings.mode, minimum, progress,
        [&](const char* record, int64_t length, const Match& match) {
            // Counts every match, even past maxEntries. It is zeroed on reset, so the opening tag
            // is written again after the rollback has removed it.
            if (count++ == 0 && IsOxford())
                AddHtml(output, kOxfordFontOpen);
            if (written < settings.maxEntries) {
                RenderEntry(record, length, match, output, settings);
                ++written;
            }
        },
        [&] {
            output.RestoreState();
            count = 0;
            written = 0;
        });
    if (best < 0)
        return best;
    // Closes the tag under the same condition that opened it, so the two stay paired.
    if (IsOxford() && count > 0)
        AddHtml(output, kOxfordFontClose);
    // The conversion the other way: a best of 4 with the same lengths gives 4 * 12 / 8 = 6.
    if (fit)
        *fit = static_cast<int16_t>(best * key.textLength / key.keyLength);
    if (total)
        *total = count;
    return written;
}

// Collects the matches as rows instead of writing them. A query with too short a key gives a
// default result, whereas an invalid dictionary or a failed opening gives an empty list.
SearchResult CDictionary::FindEntries(
    const QString& query, CProgressT* progress, int16_t* matched, const SearchSettings& settings)
{
    unsigned char pascal[256];
    // Converted to the dictionary's encoding first, because the walk compares bytes.
    fromUnicodeToPString(query, pascal, GetEncoding(), nullptr);
    const int16_t queryCharacters = countNonDelimiters(query);
    Query key;
    if (!MakeQuery(pascal, key))
        return {};
    SearchResult result = SearchResult::emptyList();
    CResults& rows = *result.rows;
    if (!mValid)
        return result;
    int32_t hits = 0;
    const int64_t minimum
        = matched ? *matched * key.keyLength / std::max<int64_t>(key.textLength, 1) : 0;
    int16_t largest = 0;
    char headword[kSearchKeySize + 1];
    const int best = WalkBestLevel(
        key, settings.mode, minimum, progress,
        [&](const char* record, int64_t length, const Match& match) {
            // Levels are counted in characters without delimiters, so byte lengths in different
            // encodings do not distort them. Text that cannot be decoded counts as 0.
            const auto matchedText
                = stringFromBytes(match.matched + match.from, match.length, GetEncoding());
            const int16_t characters = matchedText ? countNonDelimiters(*matchedText) : 0;
            largest = std::max(largest, characters);
            Result row;
            std::memset(&row, 0, sizeof row);
            row.dictID = GetStamp();
            // An offset in the whole file, the kind GetEntryTextAt seeks to.
            row.offset = static_cast<int32_t>(match.recordStart);
            row.fitLen = std::min<int16_t>(characters, 127);
            const int64_t headwordLength = ExtractHeadword(record, length, headword);
            // A record without a usable headword still gets a row and counts as a hit.
            if (headwordLength > 0) {
                if (const auto text = stringFromBytes(headword, headwordLength, GetEncoding()))
                    row.setUHeadword(*text);
            }
            rows.AddRow(row);
            ++hits;
        },
        [&] {
            // The largest count must go with the rows, or a dropped level would raise the reported
            // one.
            rows.Clear();
            largest = 0;
            hits = 0;
        });
    if (best < 0)
        return result;
    // The matched text may hold more characters than the query, so the level is capped at the
    // query's own count.
    const int16_t level = std::min(largest, queryCharacters);
    if (hits > 0) {
        // Added after the walk, because it carries the number of hits and a reset would have
        // cleared it.
        Result root;
        std::memset(&root, 0, sizeof root);
        root.dictID = GetStamp();
        root.items = static_cast<int16_t>(std::min<int32_t>(hits, INT16_MAX));
        root.root = true;
        root.fitLen = std::min<int16_t>(level, 127);
        root.setUHeadword(query);
        rows.InsertItems(1, 1, &root, sizeof root);
    }
    rows.SetLevel(level);
    result.fit = level;
    if (matched)
        *matched = level;
    return result;
}

// Copies the record's bare headword to out and returns its length, or 0 when there is none; a
// record starting with ";" has none.
int64_t CDictionary::ExtractHeadword(const char* record, int64_t length, char* out) const
{
    if (length < 1 || record[0] == ';')
        return 0;
    char text[256];
    const int64_t copied = std::min<int64_t>(length, sizeof text - 1);
    // Works on a copy because the cutting below writes zeros into the text, and the caller's
    // record must stay whole.
    std::memcpy(text, record, static_cast<size_t>(copied));
    text[copied] = 0;
    // The headword ends where the record's line or its article begins.
    text[std::strcspn(text, "\t\n\r")] = 0;
    char* key = text;
    while (*key && isSeparatorChar(static_cast<uint8_t>(*key)))
        ++key;
    int64_t keyLength;
    if (languagePairCode(*this) == ('r' << 8 | 'r')) {
        keyLength = dictdHeadwordKey(key);
    } else if (IsOxford()) {
        // Reads and writes the same buffer, so the size passed is what remains after the skipped
        // separators: 253 of 256 after three.
        readSortKeyAttribute(key, key, static_cast<int64_t>(sizeof text - (key - text)));
        keyLength = static_cast<int64_t>(std::strlen(key));
    } else {
        keyLength = cutHeadword(key, GetSearchLanguage());
    }
    // Digits at the end are removed, so "bank2" gives "bank". A headword of digits alone, such as
    // "1984", shrinks to nothing and returns 0 below.
    while (keyLength > 0 && key[keyLength - 1] >= '0' && key[keyLength - 1] <= '9')
        --keyLength;
    if (keyLength < 2)
        return 0;
    std::memmove(out, key, static_cast<size_t>(keyLength));
    out[keyLength] = 0;
    return keyLength;
}
