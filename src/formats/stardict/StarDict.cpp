/*
 * Opens a StarDict dictionary and finds and reads the parts of its index and data that a search
 * needs. The constructor settles paths, index size and names and leaves early when a check fails;
 * MakeIndex then counts the entries, loads or builds the catalog and fills in the languages. The
 * catalog samples headwords with their places in the index: RangesFor turns a key into byte ranges
 * through it, ReadIdxRange reads them, and the offset and size of a record lead to its text
 * through readTextEntry or a DataRun. Searches may run side by side, so MakeIndex fills the shared
 * state beforehand, and the data file is handed out under mDataLock.
 */
#include "formats/stardict/StarDict.h"

#include <algorithm>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "engine/names/DictNames.h"
#include "formats/udict/UDictNames.h"
#include "japanese/ScriptClasses.h"
#include "util/files/PosixIO.h"
#include "util/text/CStrings.h"
#include "util/text/Utf8Search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

Q_LOGGING_CATEGORY(lcStarDict, "yomira.stardict")

namespace {

// Headword bytes kept in a catalog point. The key field has 8, so a key built here ends in at
// least two zero bytes.
constexpr int kKeyBytes = 6;
// A stored catalog with fewer points is not accepted, so a very small index has its catalog built
// anew instead of read.
constexpr int kMinStoredPoints = 10;
// Counts the whole line with its key: a bookname may have 255 - 9 = 246 bytes. A longer one is
// left out, not cut.
constexpr size_t kMaxIfoTextBytes = 255;
constexpr size_t kMaxIfoLineBytes = 1000;
constexpr CFStringEncoding kUtf8Encoding = 0x08000100;

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

bool endsWithNoCase(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

bool fileExists(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A missing file and an empty one both give 0.
int64_t fileSize(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// Bytes from 0x80 up belong to UTF-8 sequences, so a character outside ASCII counts as a letter
// whatever it is.
bool isLetterOrDigitByte(uint8_t byte)
{
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
        || (byte >= 'a' && byte <= 'z');
}

// True when the first character equals its own lower-case form. Letters of scripts without case,
// such as kana, pass as well; digits do not, since they lie below '@'.
bool startsFromLower(const char* text)
{
    const auto first = static_cast<uint8_t>(text[0]);
    if (!isLetterOrDigitByte(first) || first <= '@')
        return false;
    const int length = utf8SequenceLength(first);
    // A sequence cut off by the end of the text would make fromUtf8 read past the terminator.
    if (static_cast<int>(strnlen(text, length)) < length)
        return false;
    const QString character = QString::fromUtf8(text, length);
    if (character.isEmpty() || character.contains(QChar::ReplacementCharacter)) {
        qCDebug(lcStarDict, "startFromLower NULL Char [%s] strLen =%d", text,
            static_cast<int>(std::strlen(text)));
        return false;
    }
    return character == character.toLower();
}

// Goes from the last byte to the first, so the first ends up lowest: 18 01 with width 2 gives
// 0x118.
uint32_t readLittleEndian(const unsigned char* bytes, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void putLittleEndian(std::string& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t bigEndian32(const char* bytes)
{
    // Read as unsigned bytes: a plain char from 0x80 up may be negative and would spread its sign
    // over the higher bits.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (uint32_t { b[0] } << 24) | (uint32_t { b[1] } << 16) | (uint32_t { b[2] } << 8) | b[3];
}

// Looks at the first 6 bytes at most, so longer headwords that share them count as equal.
int compareKeys(const char* a, const char* b)
{
    return utf8CompareNoCaseN(a, b, kKeyBytes);
}

} // namespace

// Yields the record at the current place and steps past it. The headword points into the caller's
// buffer, which must outlive the record. At the end, or at a record that is cut off, it returns
// nothing and does not move.
std::optional<IdxRecord> IdxRecordWalker::next()
{
    if (mAt >= mEnd)
        return std::nullopt;
    const auto* nul = static_cast<const char*>(std::memchr(mAt, '\0', mEnd - mAt));
    // The distance includes the zero byte itself: 1 + 4 + 4 bytes must still be there.
    if (!nul || mEnd - nul < 9)
        return std::nullopt;
    IdxRecord record { mAt, bigEndian32(nul + 1), bigEndian32(nul + 5) };
    mAt = nul + 9;
    return record;
}

// Keys are matched in either case, and a later line replaces an earlier one. A file that cannot be
// opened gives the default values, which callers treat like an .ifo that states nothing.
StarDictInfo readStarDictIfo(const char* path)
{
    StarDictInfo info;
    CZFile file(path);
    // Lines are read whole whatever the buffer: a small one suits the few lines of an .ifo.
    if (file.OpenRead(kMaxIfoLineBytes) < 0)
        return info;
    char line[kMaxIfoLineBytes + 1];
    int64_t length = 0;
    while ((length = file.ReadLine(line, sizeof line)) >= 0) {
        const std::string text(line, static_cast<size_t>(length));
        const auto valueOf = [&](const char* key) { return text.substr(std::strlen(key)); };
        if (startsWithNoCase(text, "bookname=")) {
            if (text.size() <= kMaxIfoTextBytes)
                info.bookName = valueOf("bookname=");
        } else if (startsWithNoCase(text, "description=")) {
            if (text.size() <= kMaxIfoTextBytes)
                info.description = valueOf("description=");
        } else if (startsWithNoCase(text, "wordcount=")) {
            // 10 is the length of "wordcount=". Text that is no number reads as 0, which makes
            // CountEntries count the records.
            info.wordCount = std::strtoll(text.c_str() + 10, nullptr, 10);
        } else if (startsWithNoCase(text, "idxfilesize=")) {
            info.idxFileSize = std::strtoll(text.c_str() + 12, nullptr, 10);
            // A size that is absent, zero, negative or unreadable counts as not given, and
            // CheckedIndexSize then has no claim to compare with.
            info.idxFileSizeGiven = info.idxFileSize > 0;
        } else if (startsWithNoCase(text, "idxoffsetbits=")) {
            // 64-bit offsets are not read: such an index is unusable here.
            if (std::strtoll(text.c_str() + 14, nullptr, 10) != 32)
                info.idxOffsetBits64 = true;
        } else if (text.size() == std::strlen(kStarDictDataInIndexOrder)
            && startsWithNoCase(text, kStarDictDataInIndexOrder)) {
            // The line must match in full, not just begin with the text.
            info.dataInIndexOrder = true;
        }
    }
    return info;
}

// Takes the file name apart from the outside in: "stardict-comn_sdict05_abc-2.4.2.tar.bz2" loses
// ".tar.bz2", then "stardict-", then "comn_sdict05_", then "-2.4.2", and "abc" is left.
std::string stripStarDictNameAffixes(const std::string& path)
{
    std::string name
        = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (const size_t tar = name.find(".tar.bz2"); tar != std::string::npos)
        name.erase(tar);
    // Must come before the list below, whose prefixes are matched at the very start of the name.
    if (name.starts_with("stardict-"))
        name.erase(0, 9);
    for (const char* prefix : { "comn_sdict05_", "atla02_", "comn_sdict_axm05_", "comn_dls03_",
             "comn_dictd04_", "user_", "comn_sdict02_", "lingvo-", "comn_stardict01_" }) {
        if (name.starts_with(prefix)) {
            name.erase(0, std::strlen(prefix));
            break;
        }
    }
    for (size_t at; (at = name.find("-2.4.2")) != std::string::npos;)
        name.erase(at, 6);
    return name;
}

// Puts "_" before an ASCII capital that does not follow a separator: "EnglishRussian" becomes
// "English_Russian", and "ABC" becomes "A_B_C". The result never exceeds maxBytes, added
// characters included.
std::string separateCapitalisedWords(const std::string& name, size_t maxBytes)
{
    std::string out;
    for (size_t i = 0; i < name.size() && out.size() < maxBytes; ++i) {
        const char c = name[i];
        if (i > 0 && c >= 'A' && c <= 'Z' && !isSeparatorChar(static_cast<uint8_t>(name[i - 1])))
            out.push_back('_');
        if (out.size() < maxBytes)
            out.push_back(c);
    }
    return out;
}

// Splits at the first "-", or at the first "_" when there is no "-". With a second separator the
// leading part is dropped: "freedict-jpn-rus" is looked up as "jpn" and "rus", "jpn-rus" as its
// two halves. Unless both halves are known languages the answer is -1 for both.
std::pair<int16_t, int16_t> starDictLanguagesFromName(const char* name)
{
    const std::string text = name ? name : "";
    const auto split = [](const std::string& s) -> std::optional<size_t> {
        size_t at = s.find('-');
        if (at == std::string::npos)
            at = s.find('_');
        return at == std::string::npos ? std::nullopt : std::optional<size_t>(at);
    };
    const auto first = split(text);
    if (!first)
        return { -1, -1 };
    const std::string head = text.substr(0, *first);
    const std::string rest = text.substr(*first + 1);
    std::string source;
    std::string target;
    if (const auto second = split(rest)) {
        source = rest.substr(0, *second);
        target = rest.substr(*second + 1);
    } else {
        source = head;
        target = rest;
    }
    const int16_t from = languageCodeFromName(source.c_str());
    const int16_t to = languageCodeFromName(target.c_str());
    if (from >= 0 && to >= 0)
        return { from, to };
    return { -1, -1 };
}

// One list for the whole process, empty at first. Dictionaries read it while they are constructed,
// so later additions do not change names already made.
std::vector<std::string>& starDictAuthorKeywords()
{
    static std::vector<std::string> keywords;
    return keywords;
}

// Walks the index once and takes a point at the first record, then about every `step` bytes. A
// point needs a key that sorts after the one before it, so a run of equal 6-byte keys is never
// entered in the middle. When the order starts again early in the index, the points after the
// first are dropped and sampling begins anew there. An index without records leaves items at 0.
StarCatalog buildStarCatalog(const char* index, int64_t indexSize)
{
    StarCatalog catalog;
    // One slot fewer than there are, which leaves room for the point at the index end.
    const auto step = static_cast<uint32_t>(indexSize) / (kStarCatalogItems - 1);
    uint32_t lastTaken = 0;
    // Stays set until a record qualifies, so a long run of equal keys delays the point instead of
    // losing it.
    bool take = true;
    char previousKey[8] = {};
    const char* previousHeadword = "";
    uint32_t n = 0;
    IdxRecordWalker walker(index, indexSize);
    for (;;) {
        // Taken before next(), which moves the walker past the record.
        const auto offset = static_cast<uint32_t>(walker.position() - index);
        const auto record = walker.next();
        if (!record)
            break;
        char key[8] = {};
        // Copies the terminator of a headword shorter than 6 bytes; a longer one is cut, and the
        // zeros already in the array end it.
        std::memcpy(key, record->headword, std::min<size_t>(std::strlen(record->headword) + 1, 6));
        const bool early = offset < indexSize / 10;
        // The keys' order counts early on (a restart) and where a point may be taken.
        int cmp = early || take || offset - lastTaken > step ? compareKeys(key, previousKey) : 0;
        // A letter or digit after a headword that starts with something else, such as a sign. The
        // empty headword before the first record counts as such, so an index that begins with a
        // letter restarts at record 0 and its first point goes to slot 1.
        const bool restartA = early && isLetterOrDigitByte(record->headword[0])
            && !isLetterOrDigitByte(previousHeadword[0]);
        // The order steps back and lower case follows another kind: "Zebra" and then "apple" is
        // the start of a second sorted run.
        const bool restartB = cmp < 0 && early && startsFromLower(record->headword)
            && !startsFromLower(previousHeadword);
        if (restartA || restartB) {
            // Slot 0 stays, so that the section before the restart can still be searched, and slot
            // 1 is filled next. Setting cmp to 1 lets this record in although its key may sort
            // before the last one.
            catalog.items = 1;
            catalog.restarted = 1;
            take = true;
            cmp = 1;
        }
        previousHeadword = record->headword;
        if (offset - lastTaken > step)
            take = true;
        // The items test admits the first record even when its key equals the zeroed previousKey.
        if (take && (cmp > 0 || catalog.items == 0)) {
            StarCatItem& point = catalog.catItems[catalog.items++];
            std::memcpy(point.key, key, 8);
            point.entry = n;
            point.offset = offset;
            // A full catalog ends here and has no point at the index end; findIdxRanges and
            // starCatalogSpan then use the index size.
            if (catalog.items == kStarCatalogItems)
                break;
            take = false;
            lastTaken = offset;
        }
        std::memcpy(previousKey, key, 8);
        ++n;
    }
    // Closes the last interval: the key and number of the last record, but the offset of the index
    // end. starCatalogFits looks for this point.
    if (catalog.items < kStarCatalogItems && catalog.items > 0) {
        StarCatItem& last = catalog.catItems[catalog.items++];
        std::memcpy(last.key, previousKey, 8);
        last.entry = n > 0 ? n - 1 : 0;
        last.offset = static_cast<uint32_t>(indexSize);
    }
    return catalog;
}

// Whether a stored catalog can belong to an index of this size. Offsets and entry numbers must not
// fall from point to point, or the ranges made from them would be inverted, and they must stay
// within the index.
bool starCatalogFits(const StarCatalog& catalog, int64_t indexSize)
{
    if (catalog.items < kMinStoredPoints || catalog.items > kStarCatalogItems)
        return false;
    uint32_t previous = 0;
    uint32_t previousEntry = 0;
    for (int i = 0; i < catalog.items; ++i) {
        const StarCatItem& point = catalog.catItems[i];
        if (point.offset < previous || point.offset > indexSize || point.entry < previousEntry)
            return false;
        previous = point.offset;
        previousEntry = point.entry;
    }
    // Unless it is full, the catalog must end exactly at the index end. This turns away one made
    // for an index of another length.
    return catalog.items == kStarCatalogItems || previous == indexSize;
}

// Two bytes of count, the restart flag and a zero, then 16 bytes per slot: key 8, entry 4, offset
// 4. Unused slots are written too, so the file has a fixed size.
std::string starCatalogBytes(const StarCatalog& catalog)
{
    std::string bytes;
    bytes.reserve(kStarCatalogFileSize);
    putLittleEndian(bytes, static_cast<uint16_t>(catalog.items), 2);
    bytes.push_back(static_cast<char>(catalog.restarted));
    bytes.push_back(0);
    for (const StarCatItem& item : catalog.catItems) {
        bytes.append(item.key, 8);
        putLittleEndian(bytes, item.entry, 4);
        putLittleEndian(bytes, item.offset, 4);
    }
    return bytes;
}

std::optional<StarCatalog> starCatalogFromBytes(const std::string& bytes)
{
    // A file cut short or with something appended fails here.
    if (static_cast<int64_t>(bytes.size()) != kStarCatalogFileSize)
        return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    StarCatalog catalog;
    // A count from 0x8000 up turns negative, and starCatalogFits then refuses it.
    catalog.items = static_cast<int16_t>(readLittleEndian(b, 2));
    catalog.restarted = b[2];
    for (int i = 0; i < kStarCatalogItems; ++i) {
        const unsigned char* item = b + 4 + 16 * i;
        std::memcpy(catalog.catItems[i].key, item, 8);
        // The bytes come from a file; this guarantees the terminator that key comparisons rely on.
        catalog.catItems[i].key[7] = 0;
        catalog.catItems[i].entry = readLittleEndian(item + 8, 4);
        catalog.catItems[i].offset = readLittleEndian(item + 12, 4);
    }
    return catalog;
}

// Byte ranges of the index where headwords beginning with the key may lie, at most two. With
// points "apple" at 0, "cat" at 500 and "dog" at 900, "cow" sorts after "cat" and before "dog",
// giving 500 to 900. "ca" equals "cat" over its two bytes, so the range opens at "apple", 0 to
// 900, and takes in a "cab" that stands before "cat".
std::vector<IdxRange> findIdxRanges(const StarCatalog& catalog, const char* key, int64_t indexSize)
{
    std::vector<IdxRange> ranges;
    const int items = catalog.items;
    const StarCatItem* points = catalog.catItems;
    if (items < 1)
        return ranges;
    // The section before a restart is out of order with the rest, so it is searched whatever the
    // key. It is empty when the restart was at record 0.
    if (catalog.restarted && items > 1 && points[1].offset > points[0].offset)
        ranges.push_back({ points[0].offset, points[1].offset });
    // Points are compared over the key's own length (at most their 6 bytes), so that every
    // headword that begins with the key lies in one range: from the last point that sorts
    // before the key up to the first point that sorts after it. A run of equal points is never
    // split, and a full catalog, which has no point at the index end, runs to the index size.
    const int64_t length = std::min<int64_t>(static_cast<int64_t>(std::strlen(key)), kKeyBytes);
    // Slot 0 belongs to the section before the restart and must not take part in the ordered
    // comparison.
    const int first = catalog.restarted && items > 1 ? 1 : 0;
    int before = -1;
    int after = -1;
    for (int i = first; i < items; ++i) {
        const int order = utf8CompareNoCaseN(key, points[i].key, length);
        if (order > 0)
            before = i;
        else if (order < 0) {
            after = i;
            break;
        }
    }
    if (before == items - 1 && items < kStarCatalogItems)
        return ranges; // after the final point, which is the index end
    if (after == first)
        return ranges; // before the first point
    const int64_t start = before < 0 ? points[first].offset : points[before].offset;
    const int64_t end = after < 0 ? indexSize : points[after].offset;
    if (end > start) {
        // Ranges that touch are joined, so a record is not searched twice: 0 to 200 and 200 to 900
        // become 0 to 900.
        if (!ranges.empty() && start <= ranges.back().end)
            ranges.back().end = std::max(ranges.back().end, end);
        else
            ranges.push_back({ start, end });
    }
    return ranges;
}

IdxSpan starCatalogSpan(
    const StarCatalog& catalog, uint32_t first, uint32_t count, int64_t indexSize)
{
    // Without usable points the span is the whole index, counted from entry 0. With points at
    // entries 0, 40 and 90 and offsets 0, 500 and 1100, ten records from 50 on give bytes 500 to
    // 1100 with firstEntry 40.
    IdxSpan span { 0, indexSize, 0 };
    const int items = std::clamp<int>(catalog.items, 0, kStarCatalogItems);
    const StarCatItem* points = catalog.catItems;
    // From the last point at a record (the final point sits at the index end) that is not past
    // the first record asked for...
    int from = -1;
    for (int i = 0; i < items && points[i].offset < indexSize && points[i].entry <= first; ++i)
        from = i;
    if (from >= 0) {
        span.start = points[from].offset;
        span.firstEntry = points[from].entry;
    }
    // ...up to the first point at or after the record past the run; none (a full catalog has no
    // point at the index end): to the index end.
    const uint64_t pastRun = uint64_t { first } + count;
    // pastRun is summed in 64 bits, so a large count cannot wrap it. Requiring an offset beyond
    // the start keeps the span from coming out empty.
    for (int i = from + 1; i < items; ++i) {
        if (points[i].entry >= pastRun && points[i].offset > span.start) {
            span.end = std::min<int64_t>(points[i].offset, indexSize);
            break;
        }
    }
    return span;
}

// The path without ".dict.dz" (8 characters) or ".dict" (5). It must end in one of them, which the
// constructor checks before it sets mDataPath.
static std::string basePathOf(const std::string& dataPath)
{
    return dataPath.substr(0, dataPath.size() - (endsWithNoCase(dataPath, ".dict.dz") ? 8 : 5));
}

// The name to list the dictionary under, cut to fit mName with its terminator. A bookname keeps
// its spelling; a file name loses its affixes and has its capitalised words separated. The first
// keyword found in the path but not in the name is put in front.
std::string StarDict::ShownName(const std::string& given, bool bookName) const
{
    const std::string cut(utf8Prefix(given, kNameSize - 1));
    std::string name = bookName ? cut : stripStarDictNameAffixes(cut);
    for (const std::string& keyword : starDictAuthorKeywords()) {
        if (!keyword.empty() && name.find(keyword) == std::string::npos
            && mDataPath.find(keyword) != std::string::npos) {
            name = keyword + "-" + name;
            break;
        }
    }
    // Stripping can leave next to nothing; the name as given is used then.
    if (name.size() <= 2)
        name = cut;
    // Cut again, as the keyword may have made the name longer.
    return bookName ? std::string(utf8Prefix(name, kNameSize - 1))
                    : separateCapitalisedWords(name, kNameSize - 1);
}

// A return before mValid is set marks a path that is no usable dictionary; MakeIndex then does
// nothing and returns 0.
StarDict::StarDict(const char* path)
    : CZDict(nullptr)
{
    mKindCode = DictKind::StarDict;
    SetKind(DictKind::StarDict);
    std::string chosen = path ? path : "";
    if (QFileInfo(QFile::decodeName(chosen.c_str())).isDir()) {
        const QStringList names = QDir(QFile::decodeName(chosen.c_str()))
                                      .entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        std::string found;
        for (const QString& name : names) {
            const std::string full = chosen + "/" + QFile::encodeName(name).toStdString();
            // Files come in name order, so with both "x.dict" and "x.dict.dz" in the folder the
            // plain one is used. Hidden files are passed over.
            if (!name.startsWith(QLatin1Char('.')) && full.find(".dict") != std::string::npos) {
                found = full;
                break;
            }
        }
        if (found.empty())
            return;
        chosen = found;
    }
    if (!endsWithNoCase(chosen, ".dict.dz") && !endsWithNoCase(chosen, ".dict"))
        return;
    mDataPath = chosen;
    mPlainIdxPath = basePathOf(mDataPath) + ".idx";
    mGzIdxPath = mPlainIdxPath + ".gz";
    SetPath(chosen.c_str());
    IdxPath(); // settles which index, if any, lies beside the data
    // Still negative: neither the plain nor the compressed index exists.
    if (mIdxState < 0)
        return;
    const StarDictInfo info = readStarDictIfo(IfoPath().c_str());
    if (info.idxOffsetBits64)
        return;
    // A negative count becomes 0 and so has the records counted; one too large for 32 bits is
    // capped.
    mEntryCount = static_cast<int32_t>(std::clamp<int64_t>(info.wordCount, 0, INT32_MAX));
    mIndexSize = CheckedIndexSize(info);
    mDescription = info.description;
    if (mTitle[0] == 0)
        SetTitle(!info.bookName.empty() ? info.bookName.c_str() : info.description.c_str());
    if (mIndexSize <= 0) {
        if (mIdxState != 0)
            return; // a compressed index of unknown size cannot be read in ranges
        mIndexSize = fileSize(IdxPath());
    }
    // Offsets in the catalog are 32-bit.
    if (mIndexSize > UINT32_MAX)
        return;

    // The short name is the user's name for the dictionary, else the .ifo's bookname as its
    // maker wrote it, else the data file's name without the affixes of its package.
    const bool customName = LoadCustomName(chosen.c_str());
    const bool bookName = !customName && !info.bookName.empty();
    const std::string fileName = chosen.substr(chosen.find_last_of('/') + 1);
    std::string given = fileName;
    if (customName)
        given = mName;
    else if (bookName)
        given = info.bookName;
    const std::string name = ShownName(given, bookName);
    // ShownName returns at most kNameSize - 1 bytes, so the terminator copied along still fits.
    std::memcpy(mName, name.c_str(), name.size() + 1);
    // The name it was listed under before booknames were read, for choices saved under it.
    if (bookName)
        mFormerName = ShownName(fileName, false);
    for (const std::string& keyword : starDictAuthorKeywords())
        mCleansSpans
            = mCleansSpans || (!keyword.empty() && name.find(keyword) != std::string::npos);

    mValid = true;
    SetEncoding(kUtf8Encoding);
    const size_t slash = mDataPath.find_last_of('/');
    // Searched from the last slash on, so that a folder with the same name does not count.
    mNameInFileName
        = mDataPath.find(name, slash == std::string::npos ? 0 : slash) != std::string::npos;
}

StarDict::~StarDict() = default;

std::string StarDict::DataPath() const
{
    return mDataPath;
}

// With the name in the file name, the whole folder is given; otherwise the single files, of which
// data and index must exist while the .ifo and .ctl are added when present.
std::vector<std::string> StarDict::ExportFiles()
{
    const std::string data = GetDataPath();
    if (NameInFileName())
        return { QFile::encodeName(QFileInfo(QFile::decodeName(data.c_str())).absolutePath())
                     .toStdString() };
    const std::string index = IdxPath();
    if (data.empty() || !fileExists(index))
        return {};
    std::vector<std::string> files { data, index };
    for (const std::string& extra : { IfoPath(), CtlPath() }) {
        if (fileExists(extra))
            files.push_back(extra);
    }
    return files;
}

std::string StarDict::IfoPath() const
{
    return basePathOf(mDataPath) + ".ifo";
}

std::string StarDict::InformationFilePath() const
{
    return IfoPath();
}

std::string StarDict::CtlPath() const
{
    return basePathOf(mDataPath) + ".ctl";
}

// The index file to read. mIdxState is negative until one is found, then 0 for the plain file or 1
// for the compressed one, the plain one being preferred. With neither, the state stays negative
// and the next call looks again. Code that tests mIdxState must have called this first.
const std::string& StarDict::IdxPath()
{
    if (mIdxState == 0)
        return mPlainIdxPath;
    if (mIdxState == 1)
        return mGzIdxPath;
    if (fileExists(mPlainIdxPath)) {
        mIdxState = 0;
        return mPlainIdxPath;
    }
    if (fileExists(mGzIdxPath))
        mIdxState = 1;
    return mGzIdxPath;
}

// Copies the path cut to size - 1 bytes and terminated. A size below 1 leaves the buffer
// untouched.
char* StarDict::GetIndexFile(char* text, int64_t size)
{
    if (!text)
        return nullptr;
    const std::string& path = IdxPath();
    if (size < 1)
        return text;
    const size_t length = std::min<size_t>(path.size(), static_cast<size_t>(size - 1));
    std::memcpy(text, path.data(), length);
    text[length] = 0;
    return text;
}

namespace {

// The size field of a gzip trailer: the inflated size modulo 2^32; -1 when unreadable.
int64_t gzipTrailerSize(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    unsigned char trailer[4];
    const off_t length = ::lseek(descriptor, 0, SEEK_END);
    // A gzip header has at least 10 bytes and the trailer 8, so a shorter file holds no size
    // field.
    const bool read = length >= 18 && ::pread(descriptor, trailer, 4, length - 4) == 4;
    ::close(descriptor);
    if (!read)
        return -1;
    // Built in 64 bits: in 32 a size from 2 GiB up would turn negative and look like the error
    // value.
    return int64_t { trailer[0] } | int64_t { trailer[1] } << 8 | int64_t { trailer[2] } << 16
        | int64_t { trailer[3] } << 24;
}

// What a gzip file inflates to, counted in blocks; -1 when it cannot be read to its end.
int64_t gzipInflatedSize(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::string block(1 << 16, '\0');
    int64_t total = 0;
    int got = 0;
    while ((got = gzread(file, block.data(), static_cast<unsigned>(block.size()))) > 0)
        total += got;
    int error = Z_OK;
    // gzread also stops without a negative result at a file that is cut off; the stream's error
    // tells that from a proper end. It must be asked before gzclose frees the stream.
    gzerror(file, &error);
    gzclose(file);
    return got < 0 || error != Z_OK ? -1 : total;
}

// Stops at the first record that is cut off, so a damaged tail is not counted.
int32_t countIdxRecords(const std::string& index)
{
    IdxRecordWalker walker(index.data(), static_cast<int64_t>(index.size()));
    int32_t count = 0;
    while (walker.next())
        ++count;
    return count;
}

} // namespace

// The index's true inflated size, which wins over the .ifo's claim; 0 when it is unknown or
// unreadable. A compressed index without a claimed size is not measured, and the constructor then
// gives the dictionary up.
int64_t StarDict::CheckedIndexSize(const StarDictInfo& info)
{
    const std::string& path = IdxPath();
    int64_t real = 0;
    if (mIdxState == 0) {
        real = fileSize(path.c_str());
    } else {
        if (!info.idxFileSizeGiven)
            return 0;
        // The trailer settles the common case without inflating the whole index.
        real = gzipTrailerSize(path) == info.idxFileSize ? info.idxFileSize
                                                         : gzipInflatedSize(path);
    }
    if (real < 0) {
        qCWarning(lcStarDict).noquote() << "StarDict index" << QFile::decodeName(path.c_str())
                                        << "cannot be read to its end";
        return 0;
    }
    if (info.idxFileSizeGiven && info.idxFileSize != real)
        qCWarning(lcStarDict).noquote()
            << "StarDict" << QFile::decodeName(IfoPath().c_str()) << "claims idxfilesize"
            << info.idxFileSize << "but the index holds" << real << "bytes; the real size is used";
    return real;
}

StarDict::IdxReads::~IdxReads()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
}

// Opens the index on first use and keeps it until the object goes, so one search over several
// ranges opens it once. A failed open is tried again at the next call.
int StarDict::IdxReads::descriptor(const std::string& path)
{
    if (mDescriptor < 0)
        mDescriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return mDescriptor;
}

std::optional<std::string> StarDict::ReadIdxRange(int64_t start, int64_t end, IdxReads* reads)
{
    std::string bytes;
    if (!ReadIdxRange(start, end, bytes, reads))
        return std::nullopt;
    return bytes;
}

// Fills `bytes` with the index from start up to end, cut at the index size. False means there is
// no index or it cannot be opened; a read that stops early still returns true with fewer bytes, so
// callers must go by the length.
bool StarDict::ReadIdxRange(int64_t start, int64_t end, std::string& bytes, IdxReads* reads)
{
    // Searches read here side by side: nothing of the dictionary changes (an empty index has
    // already made it invalid when it was indexed).
    if (mIndexSize <= 0)
        return false;
    // A range that is empty or inverted is read from the beginning of the index: 500 to 300
    // becomes 0 to 300.
    if (start >= end)
        start = 0;
    end = std::min(end, mIndexSize);
    if (start >= end) {
        bytes.clear();
        return true;
    }
    bytes.resize(static_cast<size_t>(end - start));
    int64_t read = 0;
    const std::string& path = IdxPath();
    if (mIdxState == 0) {
        IdxReads once;
        // Without a caller's IdxReads the local one opens the file and closes it at the end of
        // this branch.
        const int descriptor = (reads ? *reads : once).descriptor(path);
        if (descriptor < 0)
            return false;
        // pread may deliver less than asked for. It takes its position as an argument, so searches
        // do not disturb each other's reads.
        while (read < end - start) {
            const ssize_t got
                = ::pread(descriptor, bytes.data() + read, end - start - read, start + read);
            if (got <= 0)
                break;
            read += got;
        }
    } else {
        gzFile file = gzopen(path.c_str(), "rb");
        if (!file)
            return false;
        // A compressed file has no direct access: zlib inflates from the beginning up to start, so
        // later ranges cost more.
        if (gzseek(file, start, SEEK_SET) == start) {
            while (read < end - start) {
                // gzread returns its count as an int; pieces of at most 2^30 bytes stay within
                // that.
                const int got = gzread(file, bytes.data() + read,
                    static_cast<unsigned>(std::min<int64_t>(end - start - read, 1 << 30)));
                if (got <= 0)
                    break;
                read += got;
            }
        }
        gzclose(file);
    }
    // Drops the part that was not read, whose zero bytes a walker would take for empty headwords.
    bytes.resize(static_cast<size_t>(read));
    return true;
}

std::optional<std::string> StarDict::readTextEntry(DZFile& data, uint32_t offset, uint32_t size)
{
    std::string text;
    if (!readTextEntry(data, offset, size, text))
        return std::nullopt;
    return text;
}

// Reads one text into the caller's buffer, which can be reused from entry to entry. An entry above
// kMaxEntrySize or reaching past the data is refused before the buffer is touched.
bool StarDict::readTextEntry(DZFile& data, uint32_t offset, uint32_t size, std::string& text)
{
    if (size > kMaxEntrySize) {
        qCWarning(lcStarDict, "readTextEntry: entry size exceed 1MB. Aborted");
        return false;
    }
    // Added in 64 bits: offset 4294967290 with size 10 would wrap to 4 in 32 bits and pass.
    if (int64_t { offset } + size > data.Size())
        return false;
    text.resize(size);
    return size == 0 || data.positionalRead(offset, text.data(), size) == size;
}

std::optional<std::string_view> DataRun::entry(uint32_t offset, uint32_t size) const
{
    // An empty run holds nothing, not even an empty entry at its start: such an entry may
    // lie past the data's end.
    const int64_t at = int64_t { offset } - mStart;
    if (mSize == 0 || at < 0 || at + size > static_cast<int64_t>(mSize))
        return std::nullopt;
    // The view points into the run's buffer and holds until the next read().
    return std::string_view(mBytes.get() + at, size);
}

// Reads the span at `first` together with those after it in one go, as long as each starts no
// earlier than the run and at most kGap bytes past its end, and ends within kMaxBytes of its
// start. With spans 100+50 and 160+40 and a kGap of at least 10, the run is bytes 100 to 200.
void DataRun::read(DZFile& data, std::span<const Span> spans, size_t first)
{
    mStart = spans[first].offset;
    // The run counts as empty until the read below succeeds, so a failure cannot leave old bytes
    // under the new start.
    mSize = 0;
    int64_t end = mStart + spans[first].size;
    size_t joined = 1;
    for (const Span& span : spans.subspan(first + 1)) {
        const int64_t spanEnd = int64_t { span.offset } + span.size;
        if (span.offset < mStart || span.offset > end + kGap || spanEnd - mStart > kMaxBytes)
            break;
        // A span may lie inside the run already, so the end must not move back.
        end = std::max(end, spanEnd);
        ++joined;
    }
    end = std::min(end, data.Size());
    // A span with no neighbour is not read here; the caller reads it by itself.
    if (joined < 2 || end <= mStart)
        return;
    const auto size = static_cast<size_t>(end - mStart);
    // The buffer grows when needed and is otherwise reused by later runs.
    if (size > mCapacity) {
        mBytes = std::make_unique_for_overwrite<char[]>(size);
        mCapacity = size;
    }
    if (data.positionalRead(mStart, mBytes.get(), end - mStart) == end - mStart)
        mSize = size;
}

// The text of spans[at], from the current run or from a new one begun there. Nothing when it has
// no neighbour to join or the read failed; the caller then falls back to readTextEntry.
std::optional<std::string_view> DataRun::take(DZFile& data, std::span<const Span> spans, size_t at)
{
    if (!entry(spans[at].offset, spans[at].size))
        read(data, spans, at);
    return entry(spans[at].offset, spans[at].size);
}

// The open data file, opened on first use. Callers hold a shared pointer, so a read in progress
// keeps its file when mData is reset. Null when the file cannot be opened or has changed since.
std::shared_ptr<DZFile> StarDict::dataFile()
{
    const std::lock_guard lock(mDataLock);
    if (mData && mData->changedSinceOpen()) {
        // Its index may have changed with it: no entry is read from either until reopened.
        qCWarning(lcStarDict).noquote() << "StarDict data" << QFile::decodeName(mDataPath.c_str())
                                        << "was replaced or changed while open; it is read "
                                           "afresh next time";
        mData.reset();
        return nullptr;
    }
    if (!mData) {
        auto opened = std::make_shared<DZFile>(isDictzipPath(mDataPath.c_str()));
        if (opened->Open(mDataPath.c_str(), O_RDONLY) < 0)
            return nullptr;
        opened->attachInflatedCopy(InflatedCopyPath());
        mData = std::move(opened);
    }
    return mData;
}

void StarDict::PrepareInflatedCopy()
{
    if (!isDictzipPath(mDataPath.c_str()) || !WantsInflatedCopy(fileSize(mDataPath)))
        return;
    const std::shared_ptr<DZFile> data = dataFile();
    // Done outside the lock, so searches can go on with the shared file while the copy is written.
    if (!data || data->readsInflatedCopy() || !data->writeInflatedCopy(InflatedCopyPath()))
        return;
    // The shared file may be in use: the next search opens it afresh, with the copy.
    const std::lock_guard lock(mDataLock);
    // Another thread may have reopened the file meanwhile; that newer one is kept.
    if (mData == data)
        mData.reset();
}

IdxSpan StarDict::CatalogSpan(uint32_t first, uint32_t count)
{
    // The result can be ignored: with an empty catalog the span is the whole index.
    EnsureCatalog();
    return starCatalogSpan(mCatalog, first, count, mIndexSize);
}

// The bytes begin at record firstEntry, which may lie before `first`, and may run past the count.
// The caller skips first - firstEntry records and stops by itself.
std::optional<StarDict::IdxEntries> StarDict::ReadIdxEntries(uint32_t first, uint32_t count)
{
    const IdxSpan span = CatalogSpan(first, count);
    if (span.end <= span.start)
        return IdxEntries { {}, span.firstEntry };
    auto bytes = ReadIdxRange(span.start, span.end);
    if (!bytes)
        return std::nullopt;
    return IdxEntries { std::move(*bytes), span.firstEntry };
}

const std::string* StarDict::WholeIdx::bytes()
{
    if (!mRead) {
        // Set before loading, so an index that cannot be read is not tried again through this
        // object.
        mRead = true;
        mBytes = mDict.LoadIdx();
    }
    return mBytes ? &*mBytes : nullptr;
}

std::optional<int32_t> StarDict::WholeIdx::records()
{
    if (!mRecords) {
        if (const std::string* index = bytes())
            mRecords = countIdxRecords(*index);
    }
    return mRecords;
}

int32_t StarDict::CountEntries()
{
    WholeIdx index(*this);
    return CountEntries(index);
}

// A positive count from the .ifo is taken as it is, without loading the index; initCatalog
// corrects it when it builds a catalog. An unreadable index gives 0.
int32_t StarDict::CountEntries(WholeIdx& index)
{
    if (mEntryCount > 0)
        return mEntryCount;
    const auto records = index.records();
    if (!records)
        return 0;
    mEntryCount = *records;
    return mEntryCount;
}

int StarDict::initCatalog(bool force)
{
    WholeIdx index(*this);
    return initCatalog(force, index);
}

namespace {

// The modification time to the millisecond (the precision catalogs were always compared
// at); nothing for a path that is no regular file.
std::optional<int64_t> fileModifiedMilliseconds(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // 12 s and 345678901 ns give 12345.
    return int64_t { info.st_mtim.tv_sec } * 1000 + info.st_mtim.tv_nsec / 1'000'000;
}

// A catalog file's bytes, one more than a catalog holds so that a longer file is told apart;
// nothing when it cannot be read.
std::optional<std::string> readCatalogFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::string bytes(kStarCatalogFileSize + 1, '\0');
    const int64_t read = transferFully(static_cast<int64_t>(bytes.size()), [&](int64_t done) {
        return ::read(descriptor, bytes.data() + done, bytes.size() - static_cast<size_t>(done));
    });
    ::close(descriptor);
    if (read < 0)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(read));
    return bytes;
}

// Failures are ignored, since the catalog in memory is complete. A file left short has the wrong
// size, so starCatalogFromBytes refuses it and the catalog is built again.
void writeCatalogFile(const std::string& path, const std::string& bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return;
    transferFully(static_cast<int64_t>(bytes.size()), [&](int64_t done) {
        return ::write(descriptor, bytes.data() + done, bytes.size() - static_cast<size_t>(done));
    });
    ::close(descriptor);
}

} // namespace

// Uses the .ctl file when it is no older than the index and fits its size; otherwise, or when
// forced, builds the catalog from the whole index and stores it. Returns the number of points, 0
// when the index cannot be read.
int StarDict::initCatalog(bool force, WholeIdx& wholeIdx)
{
    const std::string ctl = CtlPath();
    const std::optional<int64_t> ctlModified = force ? std::nullopt : fileModifiedMilliseconds(ctl);
    // An index that cannot be read is no newer than any catalog.
    const std::optional<int64_t> idxModified = ctlModified ? fileModifiedMilliseconds(IdxPath()) : std::nullopt;
    if (ctlModified && (!idxModified || *ctlModified >= *idxModified)) {
        if (const auto bytes = readCatalogFile(ctl)) {
            const auto stored = starCatalogFromBytes(*bytes);
            if (stored && starCatalogFits(*stored, mIndexSize)) {
                mCatalog = *stored;
                return mCatalog.items;
            }
            if (stored)
                qCInfo(lcStarDict, "StarDict::initCatalog -> [ %s ] mCatalog.items=%d", mName,
                    stored->items);
        }
    }
    mCatalog = StarCatalog();
    const std::string* index = wholeIdx.bytes();
    if (!index)
        return 0;
    // The count is present here because the bytes were, as the test above made sure.
    if (const int32_t held = *wholeIdx.records(); held != mEntryCount) {
        qCWarning(lcStarDict).noquote()
            << "StarDict" << QFile::decodeName(IfoPath().c_str()) << "claims wordcount"
            << mEntryCount << "but the index holds" << held << "entries; the real count is used";
        mEntryCount = held;
    }
    mCatalog = buildStarCatalog(index->c_str(), static_cast<int64_t>(index->size()));
    if (mCatalog.items == kStarCatalogItems)
        qCDebug(lcStarDict, "%s ? mCatalog.items == STAR_CAT_ITEMS", mName);
    if (mCatalog.items > 0 && mCatalog.catItems[0].offset != 0)
        qCDebug(lcStarDict, "%s ? mCatalog.catItems[0].offset !=0", mName);
    writeCatalogFile(ctl, starCatalogBytes(mCatalog));
    return mCatalog.items;
}

bool StarDict::DetectLanguages()
{
    // This title settles both languages without a sample.
    if (std::strstr(mTitle, "БКРС")) {
        SetLanguages(110, DictLanguage::Russian);
        return true;
    }
    constexpr uint32_t kSampledEntries = 100;
    const auto index = ReadIdxEntries(0, kSampledEntries);
    const std::shared_ptr<DZFile> data = dataFile();
    if (!index || !data)
        return false;
    // Texts too large or outside the data are passed over here, unread and unreported: a
    // sample is no entry the user asked for. Each text is counted as it is read, into one
    // buffer, rather than joined.
    ScriptTally headwords;
    ScriptTally texts;
    std::vector<DataRun::Span> spans;
    IdxRecordWalker walker(index->bytes.data(), static_cast<int64_t>(index->bytes.size()));
    // The span ends at a catalog point and may hold more records than asked for, hence the limit
    // here.
    for (uint32_t n = 0; n < kSampledEntries; ++n) {
        const auto record = walker.next();
        if (!record)
            break;
        headwords.addUtf8(record->headword);
        if (record->size <= kMaxEntrySize
            && int64_t { record->offset } + record->size <= data->Size())
            spans.push_back({ record->offset, record->size });
    }
    DataRun run;
    std::string text;
    for (size_t at = 0; at < spans.size(); ++at) {
        // Neighbouring texts come out of one joined read; the rest are read one by one.
        if (const auto held = run.take(*data, spans, at))
            texts.addUtf8(*held);
        else if (readTextEntry(*data, spans[at].offset, spans[at].size, text))
            texts.addUtf8(text);
    }
    const int source = headwords.dominant();
    const int target = texts.dominant();
    if (mSourceLanguage < 0)
        mSourceLanguage = static_cast<int16_t>(source);
    if (mTargetLanguage < 0)
        mTargetLanguage = static_cast<int16_t>(target);
    // Tells whether the sample showed both languages, even if one side was known before and kept.
    return source >= 0 && target >= 0;
}

// Makes an opened dictionary ready for searches; 0 when it is not valid or holds no entries.
// Languages come from the names first, as that needs no reading, and from a sample of the texts at
// the end.
int StarDict::MakeIndex(CProgressT*)
{
    if (!mValid)
        return 0;
    // Each step fills only the sides still unknown, so one code in the name keeps its language.
    int16_t source = -1;
    int16_t target = -1;
    languagesFromDictName(mName, &source, &target);
    SetLanguages(source, target);
    if (mSourceLanguage < 0 || mTargetLanguage < 0) {
        languagesFromDictName(mTitle, &source, &target);
        CompleteLanguages(source, target);
    }
    if (mSourceLanguage < 0 || mTargetLanguage < 0) {
        // Tried last among the names: it needs a language on both sides of a separator.
        std::tie(source, target) = starDictLanguagesFromName(mName);
        CompleteLanguages(source, target);
    }
    // Shared by the steps below, so the index is loaded at most once.
    WholeIdx index(*this);
    mValid = CountEntries(index) > 0;
    if (!mValid)
        return 0;
    // After CountEntries, because it compares the records with mEntryCount.
    initCatalog(false, index);
    LoadHeadwordGrams(index);
    PrepareInflatedCopy();
    if (mSourceLanguage < 0 || mTargetLanguage < 0)
        DetectLanguages();
    // A side still unknown becomes 0, so neither stays negative once the dictionary is indexed.
    SetLanguages(std::max<int16_t>(mSourceLanguage, 0), std::max<int16_t>(mTargetLanguage, 0));
    // Filled now, so that searches only read them: the stamp their rows carry, and the catalog
    // a search would otherwise build on first use.
    GetStamp();
    mSearchesAtOnce = mCatalog.items > 0;
    SetIndexed(true);
    return 1;
}

bool StarDict::EnsureCatalog()
{
    return mCatalog.items >= 1 || initCatalog(false) > 0;
}

// The index is ordered by how headwords begin, which says nothing about their middle or end, so
// those two modes go through all of it. Without a catalog the other modes get no ranges and find
// nothing.
std::vector<IdxRange> StarDict::RangesFor(const char* key, SearchMode mode)
{
    if (mode == SearchMode::Contains || mode == SearchMode::EndsWith)
        return { { 0, mIndexSize } };
    if (!EnsureCatalog())
        return {};
    return findIdxRanges(mCatalog, key, mIndexSize);
}
