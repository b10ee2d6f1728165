/*
 * Supplies the behaviour dictionaries share: language and encoding bookkeeping, locking around
 * searches, names, stamps, index files, and a plain text scan. A Unicode query is packed into a
 * length-prefixed byte string and passed to Search, and the styled result is converted back to
 * UTF-16. The scan runs query and data through the same character decoder, keeps the lines with
 * the longest matching run and hands each to a formatter that marks the matched span. Searches
 * take the search mutex shared or alone, while changes take it alone. Several methods here are
 * plain defaults that return an empty result.
 */
#include "engine/dict/Dict.h"

#include "engine/dict/CFileBlock.h"
#include "engine/names/DictNames.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/Cyrillic.h"
#include "japanese/EdictFormat.h"
#include "japanese/EncodingConversion.h"
#include "japanese/LanguageEncoding.h"
#include "japanese/TextBuffers.h"
#include "util/files/CZFile.h"
#include "util/files/FilePaths.h"
#include "util/process/CancelToken.h"
#include "util/process/Defaults.h"
#include "util/process/Progress.h"
#include "util/text/AttributedText.h"
#include "util/text/CStrings.h"
#include "util/text/CharClasses.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QUrl>

namespace {

constexpr int64_t kScanLineCapacity = 8192;
// The query travels behind a one-byte length, so it has to stay within 255 bytes.
constexpr int64_t kMaxUnicodeQueryBytes = 254;
// A query's length byte allows at most 255 bytes and a character takes at least one, so a scan
// pattern stays below this bound.
constexpr size_t kMaxPatternLength = 256;
constexpr int64_t kMaxHeadwordLength = 254;
constexpr const char* kCustomNameFolder = "/Dicts/";

// Copies at most size - 1 bytes of the text and a NUL; the length copied.
int64_t copyText(char* text, int64_t size, const char* source, int64_t length)
{
    // With no room even for the NUL, nothing is written.
    if (!text || size < 1)
        return 0;
    // A negative length counts as 0, and a long text is cut to leave room for the NUL: length 9
    // with size 5 copies 4 bytes.
    const int64_t copied = std::clamp<int64_t>(length, 0, size - 1);
    if (copied > 0)
        std::memcpy(text, source, static_cast<size_t>(copied));
    text[copied] = '\0';
    return copied;
}

// NUL counts as a line end too, so a zero byte inside the data splits a line just as a newline
// does.
bool isLineEndChar(uint32_t character)
{
    return character == '\r' || character == '\n' || character == 0;
}

bool isSkippedChar(uint32_t character)
{
    // The range test has to come first: a two-byte code such as 0x8320 would otherwise be narrowed
    // to 0x20 and mistaken for a space.
    return character < 0x80 && isSeparatorChar(static_cast<uint8_t>(character));
}

// Removes a file; a file that is not there counts as removed.
bool removeFile(const char* path)
{
    return ::unlink(path) == 0 || errno == ENOENT;
}

// Overwrites the tail of the path with an extension of the same length, so "a.idxn" with "idxl"
// gives "a.idxl". The path must be at least as long as the extension, and the old extension must
// have the same length as the new one.
std::string replaceExtension(const char* indexPath, const char* extension)
{
    std::string path(indexPath);
    path.replace(path.size() - std::strlen(extension), std::strlen(extension), extension);
    return path;
}

// The longest proper prefix of the pattern that is also a suffix of its first i + 1 characters,
// for every i: how far a run can fall back on a mismatch without missing a later match.
std::vector<size_t> fallbackTable(const std::vector<uint32_t>& pattern)
{
    // For "abab" the table becomes 0, 0, 1, 2: after all four characters match, the last two
    // already form the start of another match.
    std::vector<size_t> table(pattern.size(), 0);
    size_t k = 0;
    for (size_t i = 1; i < pattern.size(); ++i) {
        // Steps down through ever shorter prefixes until one can be extended by this character or
        // none is left.
        while (k > 0 && pattern[i] != pattern[k])
            k = table[k - 1];
        if (pattern[i] == pattern[k])
            ++k;
        table[i] = k;
    }
    return table;
}

} // namespace

// The second code is consulted only when the first is 0. An Unset result becomes English, so
// callers get a usable language for choosing an encoding or a decoder.
int16_t chooseLanguageCode(int16_t first, int16_t second)
{
    const int16_t chosen = first != 0 ? first : second;
    return chosen == DictLanguage::Unset ? DictLanguage::English : chosen;
}

int64_t cfStringToUTF8(const QString& string, char* text, int64_t size)
{
    if (!text || size < 1)
        return 0;
    int64_t bytes = 0;
    cfStringToBytes(string, text, size - 1, Encoding::UTF8, &bytes);
    // Keeps the terminator inside the buffer whatever count the converter reports.
    bytes = std::clamp<int64_t>(bytes, 0, size - 1);
    text[bytes] = '\0';
    return bytes;
}

// Yields one case-folded character and its width in bytes. The width is at least 1 even when there
// is no input, so a loop that advances by it makes progress. It is 2 only when two bytes are
// available, so a caller never steps past the end of its data.
uint32_t decodeChar(const char* text, int64_t available, int language, int* length)
{
    int width = 1;
    uint32_t value = 0;
    if (text && available > 0) {
        const auto byte = static_cast<uint8_t>(text[0]);
        if (byte < 0x80) {
            value = asciiToLower(byte);
        } else if (language == DictLanguage::Japanese && available >= 2
            && !isLineEndChar(static_cast<uint8_t>(text[1]))) {
            // A lead byte right before a line end is a broken character, not the line's end.
            width = 2;
            // Folding hiragana to katakana lets a query in either script match text in the other.
            // Symbols become a space, which goes through the callers' separator test like an ASCII
            // character.
            value = isSJISSymbol(text) ? ' ' : sjisHiraganaToKatakanaCode(text);
        } else if (language == DictLanguage::Russian) {
            value = cyrToLower(byte);
        } else {
            // Also reached by a Japanese high byte that is the last one available or stands before
            // a line end; it is then taken as a single byte.
            value = asciiToLower(byte);
        }
    }
    if (length)
        *length = width;
    return value;
}

int64_t formatEntryCount(
    int64_t count, int64_t total, const char* name, char* text, int64_t size, const char* suffix)
{
    if (!text || size < 1)
        return 0;
    std::string upper = name ? name : "";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A file name may be any bytes; the heading stays one readable line.
    upper = printableName(upper);
    const char* tail = suffix ? suffix : "";
    const auto room = static_cast<size_t>(size);
    int written;
    // The singular is tested first, so one hit out of five reads "(1 entry)". Three out of ten
    // reads "(3 of 10 found entries)", and ten out of ten drops the total.
    if (count == 1)
        written = std::snprintf(text, room, "%s (1 entry)%s", upper.c_str(), tail);
    else if (count == total)
        written
            = std::snprintf(text, room, "%s (%" PRId64 " entries)%s", upper.c_str(), count, tail);
    else
        written = std::snprintf(text, room, "%s (%" PRId64 " of %" PRId64 " found entries)%s",
            upper.c_str(), count, total, tail);
    // snprintf reports the length the full text would have had. If 40 characters were needed in a
    // buffer of 20, the stored length is 19.
    return std::clamp<int64_t>(written, 0, size - 1);
}

// --- DictLanguages ---

DictLanguages::DictLanguages(int16_t source, int16_t target)
    : mSourceLanguage(source)
    , mTargetLanguage(target)
{
}

DictLanguages::~DictLanguages() = default;

int16_t DictLanguages::GetSourceLanguage() const
{
    return mSourceLanguage;
}

int16_t DictLanguages::GetTargetLanguage() const
{
    return mTargetLanguage;
}

int16_t DictLanguages::GetMainLanguage() const
{
    return chooseLanguageCode(mSourceLanguage, mTargetLanguage);
}

CFStringEncoding DictLanguages::GetSourceEncoding() const
{
    return encodingOfLanguage(mSourceLanguage);
}

CFStringEncoding DictLanguages::GetTargetEncoding() const
{
    return encodingOfLanguage(mTargetLanguage);
}

// A request for Russian is also met by a Ukrainian or RussianGroup dictionary. The reverse does
// not hold: asking for Ukrainian needs that exact code.
bool DictLanguages::HasLanguage(int16_t language) const
{
    if (language == mSourceLanguage || language == mTargetLanguage)
        return true;
    const auto russianLike
        = [](int16_t l) { return l == DictLanguage::Ukrainian || l == DictLanguage::RussianGroup; };
    return language == DictLanguage::Russian
        && (russianLike(mSourceLanguage) || russianLike(mTargetLanguage));
}

// German is 'd', and every code without a case of its own, not just English, gives 'e'.
char DictLanguages::LanguageLetter(int16_t language) const
{
    switch (language) {
    case DictLanguage::Japanese:
        return 'j';
    case DictLanguage::Russian:
        return 'r';
    case DictLanguage::French:
        return 'f';
    case DictLanguage::German:
        return 'd';
    case DictLanguage::Ukrainian:
        return 'u';
    default:
        return 'e';
    }
}

uint16_t DictLanguages::LanguageCode(int16_t language) const
{
    // The first letter goes in the high byte, so 'j' and 'p' give 0x6A70.
    const auto code = [](char a, char b) {
        return static_cast<uint16_t>((static_cast<uint8_t>(a) << 8) | static_cast<uint8_t>(b));
    };
    switch (language) {
    case DictLanguage::Japanese:
        return code('j', 'p');
    case DictLanguage::Russian:
        return code('r', 'u');
    case DictLanguage::French:
        return code('f', 'r');
    case DictLanguage::German:
        return code('d', 'e');
    case DictLanguage::Ukrainian:
        return code('u', 'k');
    default:
        return code('e', 'n');
    }
}

uint32_t DictLanguages::LanguagePairCode() const
{
    // Widened before the shift, because a 16-bit value is promoted to signed int and a high first
    // letter could reach the sign bit. Japanese to English gives 0x6A70656E.
    return static_cast<uint32_t>(LanguageCode(mSourceLanguage)) << 16
        | LanguageCode(mTargetLanguage);
}

bool DictLanguages::IsJapanese() const
{
    return mSourceLanguage == DictLanguage::Japanese || mTargetLanguage == DictLanguage::Japanese;
}

// Leaves the encoding kept by CDictKind as it was, since that is derived from the languages at
// construction; a caller that needs another one sets it through SetEncoding.
void DictLanguages::SetLanguages(int16_t source, int16_t target)
{
    mSourceLanguage = source;
    mTargetLanguage = target;
}

// Fills in only negative codes. A code of 0 counts as already set here, although
// chooseLanguageCode passes over it.
void DictLanguages::CompleteLanguages(int16_t source, int16_t target)
{
    if (mSourceLanguage < 0)
        mSourceLanguage = source;
    if (mTargetLanguage < 0)
        mTargetLanguage = target;
}

// --- CDictKind ---

CDictKind::CDictKind(int16_t source, int16_t target, DictKindCode kindCode)
    : DictLanguages(source, target)
    , mKindCode(kindCode)
    , mEncoding(encodingOfLanguage(chooseLanguageCode(source, target)))
{
}

CDictKind::~CDictKind() = default;

int64_t CDictKind::GetKindData() const
{
    return mKindData;
}

CFStringEncoding CDictKind::GetEncoding() const
{
    return mEncoding;
}

void CDictKind::SetEncoding(CFStringEncoding encoding)
{
    mEncoding = encoding;
}

// --- CDict ---

CDict::CDict(int16_t source, int16_t target, DictKindCode kindCode)
    : CDictKind(source, target, kindCode)
    , mDictKind(DictKind::Default)
{
}

CDict::~CDict() = default;

// Waits as long as it takes, without looking at withdrawal or cancellation, and returns the hold
// already locked.
SearchHold CDict::HoldForSearch() const
{
    SearchHold hold(
        mSearchMutex, SearchesAtOnce() ? SearchHold::Mode::Shared : SearchHold::Mode::Alone);
    hold.lock();
    return hold;
}

// The returned hold is locked only on success. After a withdrawal or a cancelled job it comes back
// unlocked, so the caller must check it before searching.
SearchHold CDict::HoldForSearchUnlessWithdrawn() const
{
    // Tried in short turns, so that a removal or a cancel met while another search holds it ends
    // the wait. (Not a timed lock: ThreadSanitizer does not see the clock-based lock it takes.)
    constexpr auto kTurn = std::chrono::milliseconds(1);
    SearchHold hold(
        mSearchMutex, SearchesAtOnce() ? SearchHold::Mode::Shared : SearchHold::Mode::Alone);
    while (!IsWithdrawn() && !isJobCancelled()) {
        if (!hold.tryLock()) {
            std::this_thread::sleep_for(kTurn);
            continue;
        }
        // The dictionary may have been withdrawn between the loop's test and the moment the lock
        // was obtained, so the question is asked again while holding it.
        if (!IsWithdrawn())
            return hold;
        hold.unlock();
    }
    return hold;
}

// Exclusive even when searches may share the lock, so a change waits for running searches to
// finish and keeps new ones out.
SearchHold CDict::HoldForChange() const
{
    SearchHold hold(mSearchMutex, SearchHold::Mode::Alone);
    hold.lock();
    return hold;
}

void CDict::Prepare() { }

int32_t CDict::GetEntryCount() const
{
    return mEntryCount;
}

int32_t CDict::GetReserved() const
{
    return 0;
}

SearchResult CDict::FindEntries(const QString&, CProgressT*, int16_t*, const SearchSettings&)
{
    return {};
}

bool CDict::HasWord(const QString& word, const SearchSettings& settings)
{
    int16_t fit = 1;
    return FindEntries(word, nullptr, &fit, settings).wholeMatch;
}

int64_t CDict::GetPosition()
{
    return 0;
}

// Runs the byte-based Search for a QString query. The output is replaced only when Search returns
// a positive result; otherwise its earlier content stays.
int32_t CDict::SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
    int16_t* length, const SearchSettings& settings)
{
    // One length byte, up to 254 bytes of text and a zero after them, so the text is also
    // terminated for code that reads it as a C string.
    unsigned char pascal[kMaxUnicodeQueryBytes + 2] = {};
    char utf8[kMaxUnicodeQueryBytes + 1];
    const int64_t bytes = cfStringToUTF8(query, utf8, kMaxUnicodeQueryBytes + 1);
    pascal[0] = static_cast<unsigned char>(bytes);
    std::memcpy(pascal + 1, utf8, static_cast<size_t>(bytes));

    CStyleTextHandler styled(0x20000, 10000);
    int64_t total = 0;
    const int32_t result = Search(pascal, styled, progress, length, &total, settings);
    if (result > 0) {
        // One unit beyond half the output's capacity leaves a place for the terminator that is
        // stripped below.
        std::vector<char16_t> units(static_cast<size_t>(output.GetCapacity() / 2 + 1));
        int64_t count = cStringToUniChars(styled.GetText(), styled.GetLength(), GetEncoding(),
            units.data(), static_cast<int64_t>(units.size()));
        // The converter adds a 0 unit when there is room; the buffer keeps no terminator.
        while (count > 0 && units[static_cast<size_t>(count - 1)] == 0)
            --count;
        output.Clear();
        output.AppendUniChars(units.data(), count);
    }
    return result;
}

// Reads one line, cut at size - 1 bytes if it is longer. Returns -1 when the file cannot be opened
// or the offset reached, and 0 for an empty line. Once the arguments pass the first check, the
// text is terminated on every path.
int64_t CDict::ReadTextAt(int64_t offset, char* text, int64_t size)
{
    if (!text || size < 1)
        return -1;
    text[0] = '\0';
    CZFile file(GetPath());
    if (file.OpenRead(0) < 0)
        return -1;
    if (file.Seek(offset) < 0) {
        file.Close();
        return -1;
    }
    // A failed read counts as zero bytes, so it gives an empty line rather than -1.
    const int64_t got = std::max<int64_t>(file.ReadBlock(text, size - 1), 0);
    file.Close();
    int64_t length = 0;
    while (length < got && text[length] != '\0' && text[length] != '\n' && text[length] != '\r')
        ++length;
    text[length] = '\0';
    return length;
}

// The buffer keeps the whole line; only the returned length tells where the headword ends.
int64_t CDict::ReadHeadwordAt(int64_t offset, char* text, int64_t size)
{
    if (ReadTextAt(offset, text, size) < 0)
        return -1;
    return HeadwordLength(text);
}

int64_t CDict::HeadwordLength(const char* text) const
{
    return text ? static_cast<int64_t>(std::strlen(text)) : 0;
}

// Builds the settings key from the part of the path after the first "/Dicts/", so the name does
// not depend on where that folder lies. A path outside such a folder, or one ending right after
// it, has no key.
QString customNameKey(const char* path)
{
    const char* folder = path ? std::strstr(path, kCustomNameFolder) : nullptr;
    if (!folder)
        return {};
    const char* key = folder + std::strlen(kCustomNameFolder);
    if (*key == '\0')
        return {};
    // Percent-encoding also escapes slashes, so a subfolder does not add a level to the key:
    // "/x/Dicts/a b/c.txt" gives "dictNames/a%20b%2Fc.txt". The encoded form is pure ASCII, which
    // makes the Latin-1 conversion lossless.
    return QStringLiteral("dictNames/")
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(key)));
}

// A null path means the dictionary's own. When no custom name is stored, mName is left untouched
// and the caller can fall back to another.
bool CDict::LoadCustomName(const char* path)
{
    const QString key = customNameKey(path ? path : GetPath());
    if (key.isEmpty())
        return false;
    const QString name = defaultsObjectForKey(key).toString();
    if (name.isEmpty())
        return false;
    cfStringToUTF8(name, mName, kNameSize);
    return true;
}

int32_t CDict::SearchInto(const unsigned char* query, int64_t* total, CStyleTextHandler& output,
    const SearchSettings& settings)
{
    output.Reset();
    int16_t fit = 255;
    return Search(query, output, nullptr, &fit, total, settings);
}

int32_t CDict::GetBookNumber() const
{
    return 0;
}

std::optional<AttributedText> CDict::ContentForResult(const std::optional<QString>&, const Result&)
{
    return std::nullopt;
}

std::optional<AttributedText> CDict::EntryAtLocation(int32_t, int32_t)
{
    return std::nullopt;
}

std::optional<QByteArray> CDict::SoundBetween(int32_t, int32_t, int32_t, int32_t)
{
    return std::nullopt;
}

int32_t CDict::ExportForMdict()
{
    return 0;
}

QString CDict::MdictExportPath() const
{
    return {};
}

bool CDict::ReadsViewerRanges() const
{
    return false;
}

LineIndexDict CDict::LineIndexFacts()
{
    LineIndexDict about;
    about.kind = GetKind();
    about.name = GetName();
    about.encoding = GetEncoding();
    return about;
}

CFStringEncoding CDict::ViewerRangeEncoding() const
{
    return Encoding::UTF8;
}

std::optional<int64_t> CDict::ReadViewerRange(
    const CFileBlock&, int64_t, int64_t, bool, char*, int64_t)
{
    return std::nullopt;
}

bool CDict::SavesHeadwordRows() const
{
    return false;
}

std::optional<QString> CDict::ArticleForLink(const QString&)
{
    return std::nullopt;
}

std::string CDict::InformationFilePath() const
{
    return {};
}

// Derives a number from the data size and the file date and caches it. Zero stands for "not worked
// out yet", so a sum that happens to be 0 is computed again on each call.
int32_t CDict::GetStamp()
{
    // Two first searches on two threads may ask at once: both work out the same number.
    const std::atomic_ref<int32_t> known(mStamp);
    if (const int32_t stamp = known.load(std::memory_order_relaxed); stamp != 0)
        return stamp;
    int64_t stamp = GetDataSize() + fileDateString(GetPath(), nullptr);
    // The same file opened as Kanjidic gets a stamp one higher than under another kind.
    if (mDictKind == DictKind::Kanjidic)
        stamp += 1;
    const auto computed = static_cast<int32_t>(stamp);
    // Relaxed order is enough because no other data is published along with the number.
    known.store(computed, std::memory_order_relaxed);
    return computed;
}

// Storing 0 clears the cache, and the next GetStamp works the number out afresh.
void CDict::SetStamp(int32_t stamp)
{
    std::atomic_ref<int32_t>(mStamp).store(stamp, std::memory_order_relaxed);
}

const char* CDict::GetName() const
{
    return mName;
}

const char* CDict::GetKindName(char* text, int64_t size) const
{
    return CopyKindName(text, size, "CZDict");
}

const char* CDict::CopyKindName(char* text, int64_t size, std::string_view name)
{
    if (!text)
        return nullptr;
    // A string_view need not end in a NUL, so its length is passed along.
    copyText(text, size, name.data(), static_cast<int64_t>(name.size()));
    return text;
}

const char* CDict::GetInfo(char* text, int64_t size)
{
    if (!text || size < 1)
        return text;
    text[0] = '\0';
    std::string info;
    // A part goes in only while the text, the part and a margin stay below size - 1.
    const auto append = [&](const std::string& part, int64_t margin) {
        if (static_cast<int64_t>(info.size() + part.size()) + margin < size - 1)
            info += part;
    };
    append(mName, 10);
    if (mTitle[0] != '\0' && std::strcmp(mTitle, mName) != 0)
        append(std::string("\r") + mTitle, 10);

    const int64_t dataSize = GetDataSize();
    char sizeText[kNumberTextSize];
    char bytesText[kNumberTextSize];
    formatByteSize(dataSize, sizeText, 0);
    formatThousands(dataSize, bytesText);
    append(std::string("\rLength: ") + sizeText + " (" + bytesText + " bytes)", 20);

    int64_t count = GetCount();
    // Example dictionaries count two items for each entry shown.
    if (mDictKind == DictKind::Examples)
        count /= 2;
    char countText[kNumberTextSize];
    if (count < 1)
        std::strcpy(countText, "-");
    else
        formatThousands(count, countText);
    append(std::string("\rEntries:  ") + countText, 16);

    // Zeroed first, so the line still ends properly if no date is written.
    char date[kTitleSize] = {};
    GetCreationDate(date, sizeof date);
    append(std::string("\rCreated:  ") + date, 16);

    copyText(text, size, info.data(), static_cast<int64_t>(info.size()));
    return text;
}

const char* CDict::GetTitle() const
{
    return mTitle;
}

DictKindCode CDict::GetKind() const
{
    return mDictKind;
}

int32_t CDict::GetCount() const
{
    return mEntryCount;
}

// Finds where the headword ends, first by the dictionary's own separator and then by common
// delimiters. Returns 0 with an empty text when the length falls outside 1 to 254.
int64_t CDict::GetHeadword(const char* line, char* text, int64_t size) const
{
    if (!line || !text || size < 1)
        return 0;
    int64_t length = 0;
    if (mSeparator && *mSeparator) {
        if (const char* found = std::strstr(line, mSeparator)) {
            length = found - line;
            // A separator this far along is not taken as the headword's end; 0 sends the line to
            // the general delimiters below.
            if (length > 255)
                length = 0;
            // A control byte such as a tab ends the headword before the separator does. If it is
            // the first byte, the length becomes 0 and the fallback applies.
            for (int64_t i = 0; i < length; ++i) {
                const auto byte = static_cast<uint8_t>(line[i]);
                if (byte >= 1 && byte <= 31) {
                    length = i;
                    break;
                }
            }
        }
    }
    if (length == 0) {
        // Tried from the most specific to the least: a tab, a colon with a space, then any space.
        // A space tried earlier would cut a headword of several words short.
        const char* end = std::strchr(line, '\t');
        if (!end)
            end = std::strstr(line, ": ");
        if (!end)
            end = std::strchr(line, ' ');
        length = end ? end - line : static_cast<int64_t>(std::strlen(line));
    }
    if (length < 1 || length > kMaxHeadwordLength) {
        text[0] = '\0';
        return 0;
    }
    // Drops one trailing mark: "cat, n." breaks at the space after "cat," and yields "cat". A lone
    // "." ends up empty.
    if (line[length - 1] == ',' || line[length - 1] == '.')
        --length;
    return copyText(text, size, line, length);
}

const char* CDict::GetSeparator() const
{
    return mSeparator;
}

void CDict::SetDefaultName(const char* path)
{
    mName[0] = '\0';
    // The null check matters because LoadCustomName would read a null path as the dictionary's
    // own.
    if (path && !LoadCustomName(path))
        nameFromPath(path, mName, kNameSize);
}

char* CDict::GetIndexPath(char* text, int64_t size) const
{
    const char* path = GetPath();
    if (!text || !path || *path == '\0')
        return nullptr;
    const std::string indexPath = std::string(path) + ".idxn";
    // The NUL needs a place as well: a 10-byte path makes 15 bytes and needs a size of at least
    // 16. A path that does not fit gives null, never a shortened one that could name another file.
    if (static_cast<int64_t>(indexPath.size()) >= size)
        return nullptr;
    std::memcpy(text, indexPath.c_str(), indexPath.size() + 1);
    return text;
}

bool CDict::IsActive() const
{
    return mActive;
}

// Goes by the current name, so a custom name can change the answer.
bool CDict::IsWiki() const
{
    return startsWithNoCase(mName, "wiki");
}

bool CDict::IsIndexed() const
{
    return mIndexed;
}

// Returns false only when the index path cannot be formed or the old index cannot be removed. True
// does not promise a new index; IsIndexed tells that.
bool CDict::RebuildIndex(CProgressT* progress)
{
    char indexPath[2048];
    if (!GetIndexPath(indexPath, sizeof indexPath) || !removeFile(indexPath))
        return false;
    // Unlike the main index, the two companion files do not stop the rebuild if they cannot be
    // removed.
    removeFile(replaceExtension(indexPath, "idxl").c_str());
    removeFile(dictLineIndexPath(GetPath(), GetName()).c_str());
    const bool wasActive = IsActive();
    // Inactive while the index is being made, and active again afterwards only if it was before
    // and an index now exists.
    SetActive(false);
    MakeIndex(progress);
    if (IsIndexed())
        SetActive(wasActive);
    return true;
}

int CDict::RemoveIndexFiles()
{
    char indexPath[2048];
    if (!GetIndexPath(indexPath, sizeof indexPath))
        return 0;
    // The flag falls only when this call really deleted the file; a failed removal leaves it as it
    // was.
    if (::unlink(indexPath) == 0)
        mIndexed = false;
    ::unlink(replaceExtension(indexPath, "idxl").c_str());
    // The file viewer keeps its line index under the dictionary's name.
    ::unlink(dictLineIndexPath(GetPath(), GetName()).c_str());
    return 0;
}

void CDict::ClearIndexed()
{
    mIndexed = false;
}

// Finds the lines holding the longest run of consecutive query characters, ignoring separators and
// case, in one pass over the data. Returns the number of lines kept. With invalid arguments or a
// query of nothing but separators it returns 0 and leaves the output and the fit untouched.
int32_t CDict::ScanText(const char* data, int64_t dataLength, const unsigned char* query,
    CStyleTextHandler& output, CProgressT* progress, int16_t* fit, const SearchSettings& settings)
{
    if (!data || dataLength < 0 || !query)
        return 0;
    const int language = GetMainLanguage();
    const int64_t queryLength = query[0];
    const auto* queryBytes = reinterpret_cast<const char*>(query + 1);
    std::vector<uint32_t> pattern;
    for (int64_t i = 0; i < queryLength && pattern.size() < kMaxPatternLength;) {
        int width = 1;
        const uint32_t character = decodeChar(queryBytes + i, queryLength - i, language, &width);
        if (!isSkippedChar(character))
            pattern.push_back(character);
        i += width;
    }
    if (pattern.empty())
        return 0;
    const std::vector<size_t> fallback = fallbackTable(pattern);
    const auto patternLength = static_cast<int64_t>(pattern.size());

    const float base = progress ? progress->GetValue() : 0;
    // The bar a line must reach: a seven-character pattern needs a run of at least 4, a
    // two-character one must match whole. It rises as longer runs turn up.
    int64_t bestRun = std::min<int64_t>(patternLength, 4);
    int64_t lineRun = 0; // longest run in the current line
    int64_t lineRunStart = 0;
    int64_t lineRunEnd = 0;
    // Start offsets of the characters of the current run (j of them).
    std::vector<int64_t> runOffsets(pattern.size());
    size_t j = 0;
    int64_t lineStart = 0;
    int64_t lines = 0;
    int32_t hits = 0;
    // On a mismatch the run shrinks to its longest end that begins the pattern again, so that a
    // run starting inside a failed one ("ab" in "aab") is not missed.
    const auto fallBack = [&] {
        // Needs j > 0. With pattern "aab" and text "aaab", the third 'a' fails against 'b'; one
        // character is kept, its offset 1 moves to the front, and the match then completes as
        // bytes 1 to 4.
        const size_t kept = fallback[j - 1];
        std::copy(runOffsets.begin() + static_cast<std::ptrdiff_t>(j - kept),
            runOffsets.begin() + static_cast<std::ptrdiff_t>(j), runOffsets.begin());
        j = kept;
    };

    // Runs one turn past the data so that an unterminated last line is closed by the same code as
    // the others.
    for (int64_t offset = 0; offset <= dataLength;) {
        const bool atEnd = offset == dataLength;
        int width = 1;
        const uint32_t character
            = atEnd ? 0 : decodeChar(data + offset, dataLength - offset, language, &width);
        if (atEnd || isLineEndChar(character)) {
            // A last line without a line end is a line too.
            if (!atEnd || offset > lineStart) {
                // A CR LF pair counts as an extra empty line, which affects nothing but how often
                // progress is reported.
                ++lines;
                if (progress && lines % 10000 == 1)
                    progress->Update(0, base + static_cast<float>(offset) / 1024.0f);
                if (lineRun > 0 && lineRun >= bestRun) {
                    // A longer run makes all earlier hits obsolete. After three lines with runs of
                    // 4, a line with 6 clears the output and starts again at one hit, and later
                    // runs of 4 or 5 are passed over.
                    if (lineRun > bestRun) {
                        output.Reset();
                        hits = 0;
                    }
                    bestRun = lineRun;
                    ++hits;
                    // The span is given relative to the line, with its end just past the last
                    // matched character.
                    AddScanHit(data + lineStart, offset - lineStart, lineRunStart - lineStart,
                        lineRunEnd - lineStart, output, settings.format);
                }
            }
            lineStart = offset + width;
            // A run never continues across a line end.
            j = 0;
            lineRun = 0;
            offset += width;
            continue;
        }
        // Separators neither extend nor break a run, so a phrase still matches when it is spaced
        // differently in the data.
        if (!isSkippedChar(character)) {
            while (j > 0 && character != pattern[j])
                fallBack();
            if (character == pattern[j]) {
                runOffsets[j] = offset;
                ++j;
                // Strictly longer, so among equal runs in a line the first one is marked.
                if (static_cast<int64_t>(j) > lineRun) {
                    lineRun = static_cast<int64_t>(j);
                    lineRunStart = runOffsets[0];
                    lineRunEnd = offset + width;
                }
                // After a full match j would point past the pattern, and the next comparison would
                // read outside it.
                if (j == pattern.size())
                    fallBack();
            }
        }
        offset += width;
    }
    if (fit)
        *fit = static_cast<int16_t>(queryLength * bestRun / patternLength);
    return hits;
}

void CDict::SetCount(int32_t count)
{
    mEntryCount = count;
}

void CDict::SetActive(bool active)
{
    mActive = active;
}

void CDict::SetKind(DictKindCode kind)
{
    mDictKind = kind;
}

void CDict::SetTitle(const char* title)
{
    if (!title)
        title = "";
    copyText(mTitle, kTitleSize, title, static_cast<int64_t>(std::strlen(title)));
}

// Formats one matching line and appends it with its span marked. The span's ends are local copies,
// which the formatter moves to where the matched text lands in its result.
void CDict::AddScanHit(const char* line, int64_t length, int64_t from, int64_t to,
    CStyleTextHandler& output, const ResultFormat& format) const
{
    // The line is a slice of the data without a NUL of its own, and the formatter is given a C
    // string.
    const std::string source(line, static_cast<size_t>(length));
    std::string shown;
    if (mDictKind == DictKind::Kanjd212) {
        // This kind's lines are not EDICT lines: shown as they stand.
        shown = source;
    } else {
        std::vector<char> formatted(kScanLineCapacity);
        const int64_t formattedLength = formatEdictLineKeepSelection(source.c_str(), length,
            formatted.data(), kScanLineCapacity, &from, &to, 0, format.romajiShown());
        shown.assign(formatted.data(), static_cast<size_t>(std::max<int64_t>(formattedLength, 0)));
    }
    // Gives each hit a closing carriage return, so consecutive hits do not run together.
    if (shown.empty() || shown.back() != '\r')
        shown += '\r';
    const auto shownLength = static_cast<int64_t>(shown.size());
    // The end is exclusive up to here, while the output takes the last byte itself. It is also
    // held within the shown text: an end of 9 in 7 bytes gives 6.
    const int64_t last = std::min(to, shownLength) - 1; // the span's last byte
    const CFStringEncoding encoding = GetEncoding();
    // Text outside the two Mac encodings is passed with its encoding; Mac text is passed with the
    // main language instead.
    if (encoding != Encoding::MacRoman && encoding != Encoding::MacJapanese)
        output.AddEncodedWithSpan(shown.data(), shownLength, from, last, encoding);
    else
        output.AddPairByKind(shown.data(), shownLength, from, last, GetMainLanguage());
}
