// Opening a catalogued dictionary: the catalog lines, the sample index and the settings the
// file's name implies.

#include <charconv>
#include <cstring>

#include "engine/names/DictNames.h"
#include "formats/cdic/CDictionary.h"
#include "formats/cdic/CDictionaryLogging.h"
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"

namespace {

// Lines read before the hunt for an "index" key is given up; lines without "=" count towards it
// too.
constexpr int kCatalogLines = 100;
constexpr int64_t kCatalogBuffer = 16000;
// The producer takes one sample per stretch; the table never holds more than one per 30,000
// bytes of file.
constexpr int64_t kBytesPerSample = 30000;

// The encoding of a catalog's name: an IANA name, else a display name, else Mac Roman.
CFStringEncoding encodingOfCatalogName(const char* name)
{
    // Trimmed, because both lookups below compare the whole text and a stray blank at either end
    // would make a known name miss.
    const QString text = QString::fromLatin1(name).trimmed();
    const CFStringEncoding iana = encodingOfIANAName(text);
    if (iana != Encoding::Undetermined)
        return iana;
    for (const EncodingInfo& row : encodingTable()) {
        if (displayNameOfEncoding(row.value).compare(text, Qt::CaseInsensitive) == 0)
            return row.value;
    }
    return Encoding::MacRoman;
}

// A decimal number at text (leading blanks skipped); false when there is none.
bool readNumber(const char*& text, const char* end, int64_t& value)
{
    // std::from_chars skips no blanks itself, so they are passed over here. It takes a leading
    // minus, so callers must check the sign, and a number too large for int64_t makes this return
    // false with value unchanged.
    while (text < end && *text == ' ')
        ++text;
    const auto [next, error] = std::from_chars(text, end, value);
    if (error != std::errc())
        return false;
    // Moving text past the digits lets the next call read the number that follows.
    text = next;
    return true;
}

} // namespace

// Packs the two language letters into one number, source in the high byte: 'r' and 'r' give
// 0x7272, the pair ExtractHeadword tests for. The cast to uint8_t keeps a letter above 0x7F from
// spreading its sign over the other byte.
uint16_t languagePairCode(const DictLanguages& languages)
{
    const auto letter = [&](int16_t language) {
        return static_cast<uint8_t>(languages.LanguageLetter(language));
    };
    return static_cast<uint16_t>(
        letter(languages.GetSourceLanguage()) << 8 | letter(languages.GetTargetLanguage()));
}

// A constructor cannot return Open's result, so success has to be read from mValid, which the
// searches test before they do anything.
CDictionary::CDictionary(const char* path)
    : CZDict(nullptr)
{
    mKindCode = DictKind::Dictd;
    mDictKind = DictKind::Dictd;
    if (path)
        Open(path);
}

CDictionary::~CDictionary() = default;

// Lets one thread at a time into the base's GetStamp; FindEntries calls this for each row it adds.
int32_t CDictionary::GetStamp()
{
    const std::lock_guard lock(mStampLock);
    return CZDict::GetStamp();
}

// Decides how records are laid out as well as how the file is named: ReadRecord, RenderEntry and
// PlainRecord all branch on it. The test is case-sensitive, and a path that is nothing but ".dz"
// does not count.
bool CDictionary::IsCompressed() const
{
    const char* path = GetPath();
    const size_t length = path ? std::strlen(path) : 0;
    return length > 3 && std::strcmp(path + length - 3, ".dz") == 0;
}

// Clears what an earlier file left, then applies settings in rising order of authority: the name's
// languages and kind, the catalog's lines, and last the fixed settings for certain names and for
// compressed files. A null path returns false after the clearing, so the object ends up closed.
bool CDictionary::Open(const char* path)
{
    mDictSize = 0;
    mDataLength = 0;
    mIgnoreChars[0] = 0;
    mDictKind = DictKind::Dictd;
    SetLanguages(DictLanguage::Unset, DictLanguage::Unset);
    SetSeparator(" ");
    FreeSamples();
    SetCount(0);
    {
        // The cached count belongs to the previous file; it is dropped under the lock that guards
        // it.
        const std::lock_guard lock(mCountLock);
        mCountedEntries.reset();
    }
    mValid = false;
    SetIndexed(false);
    if (!path)
        return false;
    CZDict::SetPath(path);

    int16_t source = DictLanguage::Unset;
    int16_t target = DictLanguage::Unset;
    DictKindCode kind = 0;
    // Done before ReadCatalog, so that a language line in the catalog replaces what the name
    // suggests.
    dictKindFromName(GetName(), &source, &target, &kind);
    SetLanguages(source, target);
    if (kind != 0)
        mDictKind = kind;
    mIsSokr = strcasestrWrapper(GetName(), "sokr") != nullptr;

    // True means an index line was found and could be reached, not that any sample was kept. With
    // no samples, FindSampleRange falls back to the whole data.
    mValid = ReadCatalog();
    if (!mValid)
        FreeSamples();
    SetIndexed(mValid);

    // Must follow ReadCatalog, since it overrides the languages and encoding that the catalog may
    // have set.
    if (std::strstr(GetName(), "amer")) {
        SetLanguages(DictLanguage::English, DictLanguage::English);
        SetEncoding(Encoding::ISOLatin1);
    }
    // Comes last, so a compressed file is read as UTF-8 even when its catalog or the "amer" rule
    // above said otherwise.
    if (IsCompressed()) {
        SetEncoding(Encoding::UTF8);
        if (std::strstr(GetName(), "wiki"))
            SetLanguages(DictLanguage::English, DictLanguage::English);
    }
    return mValid;
}

int CDictionary::MakeIndex(CProgressT*)
{
    // Copied because Open passes the path to SetPath, which may replace the storage GetPath points
    // into.
    const std::string path = GetPath() ? GetPath() : "";
    return Open(path.empty() ? nullptr : path.c_str()) ? 1 : 0;
}

std::vector<std::string> CDictionary::ExportFiles()
{
    return PresentDataFiles({ "" });
}

const char* CDictionary::GetKindName(char* text, int64_t size) const
{
    return CopyKindName(text, size, "Dictd");
}

// Reads "key=value" lines until the index line, noting where the sample table starts, then closes
// the file and lets ReadSamples reopen it there. Keys after the index line are not seen, so
// dict-size has to come before it.
bool CDictionary::ReadCatalog()
{
    if (OpenRead(kCatalogBuffer) < 0)
        return false;
    const int64_t fileSize = Size();
    // A file of 3,000,000 bytes may keep 100 samples; one under 30,000 bytes keeps none.
    mSampleCapacity = fileSize > 0 ? fileSize / kBytesPerSample : 0;
    int64_t indexStart = -1;
    char line[256];
    for (int i = 0; i < kCatalogLines && indexStart < 0; ++i) {
        // Taken before the line is read, because the index value's place in the file is worked out
        // from the start of its line.
        const int64_t lineOffset = position();
        const int64_t length = ReadLine(line, sizeof line);
        if (length < 0)
            break;
        if (!std::strchr(line, '='))
            continue;
        if (const char* value = catalogValueAfterKey(line, "search-ignore-chars")) {
            std::snprintf(mIgnoreChars, sizeof mIgnoreChars, "%s", value);
        } else if (catalogValueAfterKey(line, "separator")) {
            // accepted; records are split by their own rules
        } else if (const char* value = catalogValueAfterKey(line, "dict-lines")) {
            // Text without digits gives a count of 0.
            SetCount(static_cast<int32_t>(std::strtol(value, nullptr, 10)));
        } else if (const char* value = catalogValueAfterKey(line, "encoding")) {
            SetEncoding(encodingOfCatalogName(value));
        } else if (const char* value = catalogValueAfterKey(line, "language")
                ? catalogValueAfterKey(line, "language")
                : catalogValueAfterKey(line, "id")) {
            // The first two characters are skipped when looking for the delimiter. For "en-ru" the
            // search starts at "-ru", finds the "-", and takes the target from "ru". A value of
            // two characters or fewer names a source only.
            const int16_t source = languageCodeFromWord(value);
            const size_t valueLength = std::strlen(value);
            const char* delimiter = valueLength > 2 ? std::strpbrk(value + 2, " -_,/") : nullptr;
            const int16_t target = delimiter ? languageCodeFromWord(delimiter + 1) : -1;
            // A word that gives a negative code leaves the language already set, perhaps by the
            // file's name, in place.
            SetLanguages(
                source >= 0 ? source : mSourceLanguage, target >= 0 ? target : mTargetLanguage);
        } else if (const char* value = catalogValueAfterKey(line, "dict-size")) {
            const int64_t size = std::strtoll(value, nullptr, 10);
            // A catalog from outside must not claim more data than the file holds.
            if (size < 0 || size > fileSize) {
                qCWarning(lcCDictionary) << "Dictionary" << GetPath() << "claims" << size
                                         << "bytes of data in a file of" << fileSize;
                Close();
                return false;
            }
            // The data is the tail of the file, so mDictSize is the offset where it starts:
            // 800,000 bytes of data in a file of 1,000,000 give 200,000. Sample offsets are
            // relative to that point.
            mDataLength = size;
            mDictSize = fileSize - size;
        } else if (const char* value = catalogValueAfterKey(line, "index")) {
            // A value starting 6 characters into a line at offset 120 gives 126.
            indexStart = lineOffset + (value - line);
        }
    }
    Close();
    if (indexStart < 0)
        qCWarning(lcCDictionary) << "Dictionary" << GetPath() << "has no sample index";
    return ReadSamples(indexStart);
}

bool CDictionary::ReadSamples(int64_t offset)
{
    // The text "index=" is six characters long, so no value can start earlier; the -1 of a missing
    // index line is refused by the same test.
    if (offset < 6 || OpenRead(kCatalogBuffer) < 0)
        return false;
    if (Seek(offset) < 0) {
        Close();
        return false;
    }
    ReadSampleRecords(*this, mSampleCapacity, true);
    Close();
    return true;
}

// Each piece holds a word, the marker ESC n, then the offset and record number in decimal.
// "Apple", the marker and "1200 35" give the key "apple", offset 1200 and record 35. The table
// ends at the first piece that lacks the marker or fails a check; samples read before it stay.
void CDictionary::ReadSampleRecords(CZFile& file, int64_t limit, bool foldKeys)
{
    mSamples.clear();
    int64_t previousOffset = 0;
    char piece[256];
    for (;;) {
        const int64_t length = file.ReadToString(piece, sizeof piece,
            "\x1B"
            "0");
        if (length < 0)
            break;
        if (length == 0)
            continue;
        const char* marker = std::strstr(piece, "\x1Bn");
        if (!marker)
            break;
        const char* word = piece;
        while (word < marker && *word == ' ')
            ++word;
        const char* wordEnd = word;
        while (wordEnd < marker && *wordEnd != ' ')
            ++wordEnd;
        const char* numbers = marker + 2;
        const char* end = piece + length;
        // Zero-filled, so that a short key is followed by zeros, which SampleKeyOf uses to find
        // its length. A key of full size has no terminator.
        Sample sample {};
        if (!readNumber(numbers, end, sample.offset)
            || !readNumber(numbers, end, sample.recordNumber))
            break;
        // Samples from outside must lie inside the data and go forward.
        if (sample.offset < previousOffset || sample.offset > mDataLength
            || sample.recordNumber < 0)
            break;
        previousOffset = sample.offset;
        // Samples past the limit are still read and checked, but not stored.
        if (static_cast<int64_t>(mSamples.size()) >= limit)
            continue;
        int keyLength = 0;
        for (const char* p = word; p < wordEnd && keyLength < kSampleKeyBytes; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            if (!foldKeys) {
                sample.key[keyLength++] = *p;
            } else if (byte & 0x80) {
                // A byte with the top bit set is copied together with the next one, unfolded, so a
                // second byte that looks like a capital letter is not altered. A pair that does
                // not fit whole ends the key.
                if (keyLength + 2 > kSampleKeyBytes || p + 1 >= wordEnd)
                    break;
                sample.key[keyLength++] = *p++;
                sample.key[keyLength++] = *p;
            } else {
                sample.key[keyLength++] = static_cast<char>(std::tolower(byte));
            }
        }
        mSamples.push_back(sample);
    }
}
