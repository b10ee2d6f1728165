// A catalogued dictionary as text: the buffer search behind the Unicode search, the record of
// the longest common prefix, headwords read one by one, the entry count and the whole file.

#include <cstring>
#include <memory>

#include "engine/index/KeyMatching.h"
#include "engine/styled/TextScrap.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/LatinPieces.h"
#include "japanese/EncodingConversion.h"
#include "japanese/LanguageEncoding.h"
#include "japanese/SearchKeys.h"
#include "japanese/TextBuffers.h"
#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

namespace {

constexpr int64_t kMaxTextCapacity = 64000;
constexpr int64_t kUnicodeSearchBuffer = 8000;
constexpr int64_t kHeadwordLineSize = 255;
constexpr size_t kTailBytes = 20;

} // namespace

// Keeps the lines sharing the longest prefix with the normalised key: a longer match discards what
// was written before, an equal one is appended. Returns that length scaled to the raw key, or
// OpenRange's zero or negative value. A key under two normalised bytes finds nothing.
int64_t CDictionary::SearchText(const char* key, char* buffer, int64_t capacity, int64_t minimum,
    int flags, BufferHits* hits, const ResultFormat& format)
{
    BufferHits kept;
    if (hits)
        *hits = kept;
    if (!mValid || !key || !buffer || capacity < 1)
        return 0;
    buffer[0] = 0;
    capacity = std::min(capacity, kMaxTextCapacity);
    const int16_t language = BufferKeyLanguage();
    const auto keyLength = static_cast<int64_t>(std::strlen(key));
    char normalised[kSearchKeySize + 1];
    const int64_t normalisedLength = makeSearchKey(
        key, keyLength, language, mIgnoreChars, normalised, kSearchKeySize, nullptr);
    if (normalisedLength < 2)
        return 0;
    CZFile file;
    int64_t start = 0;
    int64_t end = 0;
    if (const int opened = OpenRange(file, normalised, normalisedLength, &start, &end); opened <= 0)
        return opened;

    const bool whole = (flags & kWholeWordsOnly) != 0;
    const bool stopAfterWhole = mDictKind == fourcc('k', 'a', 'k', 'a');
    auto line = std::make_unique<char[]>(static_cast<size_t>(capacity) + 1);
    char scratch[kSearchKeySize + 1];
    int64_t written = 0;
    int64_t best = 0;
    while (file.position() < end) {
        const int64_t length = file.ReadLine(line.get(), capacity);
        if (length < 0)
            break;
        uint64_t from = 0;
        uint64_t last = 0;
        bool boundary = false;
        const int64_t matched = matchKeyPrefix(BufferMatchText(line.get(), scratch, sizeof scratch),
            normalised, language, mIgnoreChars, &from, &last, &boundary);
        const bool wholeKey = matched == normalisedLength && boundary;
        // Lines that miss the whole key are skipped under kWholeWordsOnly. Without that flag they
        // end the search of a kaka dictionary once a whole match was seen, and otherwise compete
        // by prefix length.
        if (wholeKey)
            kept.exact = true;
        else if (whole)
            continue;
        else if (kept.exact && stopAfterWhole)
            break;
        if (matched < 2 || matched < best || matched < minimum)
            continue;
        // With matches of 3, 5, 4 and 5 bytes that all fit, the 3 is dropped for the first 5, the
        // 4 is skipped and the second 5 is appended, leaving a count of 2.
        if (matched > best) {
            best = matched;
            kept.count = 0;
            written = 0;
        }
        const std::string entry = BufferEntry(line.get(), length, static_cast<int64_t>(from),
            matched, (flags & kCopyAsIs) != 0, format);
        const auto entryLength = static_cast<int64_t>(entry.size());
        // Room for the final zero is kept: with a capacity of 100 and 60 bytes written, an entry
        // of 38 fits and one of 39 does not. The search goes on after a misfit, so a later,
        // shorter entry may still get in.
        if (entryLength > 0 && entryLength + written + 1 < capacity) {
            std::memcpy(buffer + written, entry.data(), entry.size());
            written += entryLength;
            ++kept.count;
            if (wholeKey && (flags & kStopAtWholeMatch))
                break;
        }
    }
    buffer[written] = 0;
    file.Close();
    if (hits)
        *hits = kept;
    // Normalising can shorten the key: if 6 raw bytes became 4, a best of 4 returns 6 and a best
    // of 2 returns 3.
    return best * keyLength / normalisedLength;
}

int16_t CDictionary::BufferKeyLanguage() const
{
    return mSourceLanguage;
}

// Here the match is sought in the line itself, so its positions count bytes of the line and
// scratch stays unused; COxford fills scratch with the sort key instead.
const char* CDictionary::BufferMatchText(const char* line, char*, int64_t) const
{
    return line;
}

// The line is laid out by FormatByLanguage first. With asIs those bytes are the result; otherwise
// the match is highlighted as HTML and encoded back to bytes. SearchText leaves out an empty
// result.
std::string CDictionary::BufferEntry(const char* line, int64_t length, int64_t from,
    int64_t matched, bool asIs, const ResultFormat& format) const
{
    auto formatted = std::make_unique<char[]>(kFormatSize + 2);
    const int64_t formattedLength
        = FormatByLanguage(line, length, PairLanguage(), formatted.get(), format.romajiShown());
    if (asIs)
        return std::string(formatted.get(), static_cast<size_t>(formattedLength));
    const CFStringEncoding encoding
        = GetEncoding() != 0 ? GetEncoding() : encodingOfLanguage(PairLanguage());
    const bool gcide = std::strstr(GetName(), "gcide") != nullptr;
    const QString html = highlightTermsHtml(
        formatted.get(), formattedLength, from, from + matched - 1, false, gcide, encoding);
    std::string entry(static_cast<size_t>(html.size()) * 4 + 1, '\0');
    int64_t bytes = 0;
    cfStringToBytes(html, entry.data(), static_cast<int64_t>(entry.size()), encoding, &bytes);
    entry.resize(static_cast<size_t>(bytes));
    return entry;
}

// fit works both ways: it brings in the least match length to accept and takes out the best one.
// When nothing is found, the result is 0 and fit, exact and output stay as they were.
int32_t CDictionary::SearchUnicodeText(
    const QString& query, int16_t* fit, bool* exact, CUniBuffer& output, const ResultFormat& format)
{
    if (query.isEmpty())
        return 0;
    char key[kSearchKeySize];
    int64_t keyLength = 0;
    if (cfStringToBytes(query, key, sizeof key, GetEncoding(), &keyLength) < 1 || keyLength < 1)
        return 0;
    key[std::min<int64_t>(keyLength, sizeof key - 1)] = 0;
    auto text = std::make_unique<char[]>(kUnicodeSearchBuffer);
    BufferHits hits;
    const int64_t best
        = SearchText(key, text.get(), kUnicodeSearchBuffer, fit ? *fit : 0, 0, &hits, format);
    // The count can be 0 with a good best, when the entries of the longest match did not fit the
    // buffer. A negative value from OpenRange also ends here.
    if (best < 2 || hits.count == 0)
        return 0;
    if (exact)
        *exact = hits.exact;
    const auto length = static_cast<int64_t>(std::strlen(text.get()));
    const int16_t language = GetSearchLanguage();
    // This case must precede the encoding test: its text mixes two languages and is split, Latin
    // pieces going out as French and the rest as Russian.
    if (mIsSokr && HasLanguage(DictLanguage::French)) {
        forEachLatinPiece(text.get(), length, [&](const char* piece, int64_t size, bool latin) {
            output.AppendText(latin ? DictLanguage::French : DictLanguage::Russian, piece, size);
        });
    } else if (GetEncoding() != 0) {
        output.AppendTextWithEncoding(text.get(), length, GetEncoding());
    } else if (language == DictLanguage::Russian || language == DictLanguage::Ukrainian) {
        output.AppendText(DictLanguage::Russian, text.get(), length);
    } else {
        output.AppendText(language, text.get(), length);
    }
    if (fit)
        *fit = static_cast<int16_t>(best);
    return hits.count;
}

int32_t CDictionary::SearchUnicode(const QString& query, CProgressT*, CUniBuffer& output,
    int16_t* length, const SearchSettings& settings)
{
    return SearchUnicodeText(query, length, nullptr, output, settings.format);
}

// Returns the number of the record whose key shares the longest prefix with the normalised key;
// ties go to the earliest. For cat against car, cat and cats the lengths are 2, 3 and 3, so index
// 1 wins, and a firstRecord of 40 gives 41.
int64_t CDictionary::FindBestLine(const char* key, int64_t* best, std::string* tail) const
{
    if (!mValid || !key)
        return 0;
    const int16_t language = mSourceLanguage;
    char normalised[kSearchKeySize + 1];
    const int64_t normalisedLength = makeSearchKey(key, static_cast<int64_t>(std::strlen(key)),
        language, mIgnoreChars, normalised, kSearchKeySize, nullptr);
    CZFile file;
    int64_t start = 0;
    int64_t end = 0;
    int64_t firstRecord = 0;
    if (const int opened
        = OpenRange(file, normalised, normalisedLength, &start, &end, &firstRecord);
        opened <= 0)
        return opened;
    auto record = std::make_unique<char[]>(kRecordSize);
    char lineKey[kSearchKeySize + 1];
    // Starting at -1 lets the first record win even without a common byte, so tail is set from it.
    int64_t longest = -1;
    int64_t winner = 0;
    for (int64_t index = 0; file.position() < end; ++index) {
        const int64_t length = ReadRecord(file, record.get(), kRecordSize);
        if (length < 0)
            break;
        const int64_t lineKeyLength = makeSearchKey(
            record.get(), length, language, mIgnoreChars, lineKey, kSearchKeySize, nullptr);
        int64_t common = 0;
        while (common < lineKeyLength && common < normalisedLength
            && lineKey[common] == normalised[common])
            ++common;
        if (common <= longest)
            continue;
        longest = common;
        winner = index;
        // The tail follows the current winner: up to 20 bytes after the first byte of value 1 in
        // its key, or empty if there is none.
        if (tail) {
            const void* colon = std::memchr(lineKey, 1, static_cast<size_t>(lineKeyLength));
            tail->clear();
            if (colon) {
                const char* after = static_cast<const char*>(colon) + 1;
                tail->assign(after,
                    std::min<size_t>(
                        kTailBytes, static_cast<size_t>(lineKey + lineKeyLength - after)));
            }
        }
    }
    file.Close();
    if (best)
        *best = std::max<int64_t>(longest, 0);
    return firstRecord + winner;
}

// -1 means no line could be read, 0 a line without a headword, after which reading can go on. out
// has no size parameter and must have room for the headword.
int CDictionary::ReadNextHeadword(CZFile& file, char* out) const
{
    char line[kHeadwordLineSize + 1];
    const int64_t length = file.ReadLine(line, sizeof line);
    if (length < 0)
        return -1;
    return ExtractHeadword(line, length, out) > 0 ? 1 : 0;
}

// A positive mEntryCount is returned as it stands; otherwise the non-empty records from mDictSize
// on are counted once. The lock is held throughout, so a second thread waits and reuses the stored
// count.
int32_t CDictionary::GetEntryCount() const
{
    if (mEntryCount > 0 || !mValid)
        return mEntryCount;
    const std::lock_guard lock(mCountLock);
    if (mCountedEntries)
        return *mCountedEntries;
    CZFile file;
    int32_t count = 0;
    if (OpenOwnReaderAt(file, mDictSize, kRecordSize)) {
        auto record = std::make_unique<char[]>(kRecordSize);
        for (;;) {
            const int64_t length = ReadRecord(file, record.get(), kRecordSize);
            if (length < 0)
                break;
            count += length > 0;
        }
    }
    file.Close();
    mCountedEntries = count;
    return count;
}

const char* CDictionary::GetText(int64_t& length)
{
    // The file's size as it is now, not as it was when the dictionary was opened.
    const int64_t size = fileSize(GetPath());
    const std::lock_guard lock(mWholeTextLock);
    if (!mWholeText || mWholeTextDataSize != size) {
        // Pointers returned by earlier calls must stay valid, so the old text is retired instead
        // of freed.
        if (mWholeText)
            mRetiredTexts.push_back(std::move(mWholeText));
        mWholeText = readWholeContent(GetPath(), mWholeTextLength);
        // The file's size is kept apart from the content's length, because only the size is
        // compared on the next call.
        mWholeTextDataSize = mWholeText ? size : -1;
    }
    length = mWholeText ? mWholeTextLength : 0;
    return mWholeText.get();
}
