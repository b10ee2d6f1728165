/*
 * Implements what the dictionary kinds share over one line-based data file: sizes, dates, article
 * text, key lookup in a sorted file and the line index. Article text takes row offsets from
 * FindEntries and reads one entry line at each, while key lookup scans lines and remembers sampled
 * offsets for later calls. The line index is built in one pass over the file and is checked
 * against the data file when it is read back. Article text, key lookup and index writing move the
 * object's one file position, so such calls on the same object must not overlap.
 */
#include "engine/dict/ZDict.h"

#include "engine/dict/ArticlePlainText.h"
#include "engine/names/DictNames.h"
#include "engine/dict/Results.h"
#include "japanese/EncodingConversion.h"
#include "util/files/ByteOrder.h"
#include "util/files/FileLogging.h"
#include "util/files/FilePaths.h"
#include "util/files/ReplacementFile.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

constexpr int64_t kArticleLineSize = 4096;
constexpr int64_t kKeyLineBufferSize = 32000;
constexpr int64_t kKeySampleDistance = 32000;
// With samples at least 32000 bytes apart, a full table spans 32 MB of text or more; after that no
// further samples are kept.
constexpr size_t kMaxKeySamples = 1000;
constexpr int64_t kLineIndexBufferSize = 32000;
constexpr int64_t kLineIndexLineSize = 256;
constexpr int64_t kFileDateTextSize = 32;

// The first four bytes of the text as a big-endian number, missing bytes counting as 0.
uint32_t leadingValue(const char* text, int64_t length)
{
    // Big-endian order makes comparing two values the same as comparing their first four bytes as
    // unsigned characters, which is how strncmp orders lines. "ab" gives 0x61620000, below "abc"
    // with 0x61626300.
    unsigned char bytes[4] = {};
    std::memcpy(bytes, text, static_cast<size_t>(std::clamp<int64_t>(length, 0, 4)));
    return readBigEndian32(bytes);
}

// The folder of the path: without trailing '/' characters, cut at its last '/'.
std::string parentFolder(const char* path)
{
    // "/dicts/edict/" gives "/dicts". A path without any '/' gives an empty folder, and so does a
    // file directly below the root.
    std::string folder(path ? path : "");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    folder.erase(slash == std::string::npos ? 0 : slash);
    return folder;
}

// Modification time with nanoseconds, so that an index written within the same second as its
// data file still counts as current; -1 when the file cannot be examined.
int64_t modificationNanoseconds(const char* path)
{
    struct stat info { };
    if (::stat(path, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

int64_t folderSize(const char* path)
{
    namespace fs = std::filesystem;
    if (!path)
        return 0;
    std::error_code error;
    fs::recursive_directory_iterator walk(
        path, fs::directory_options::skip_permission_denied, error);
    if (error)
        return 0;
    int64_t total = 0;
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error)
            break;
        // Links are counted by neither their size nor what they point to.
        if (walk->is_symlink(error) || !walk->is_regular_file(error))
            continue;
        // A file whose size cannot be read adds nothing and does not end the walk, since the next
        // increment sets error anew.
        const auto size = walk->file_size(error);
        if (!error)
            total += static_cast<int64_t>(size);
    }
    return total;
}

int64_t grownLineIndexCapacity(int64_t capacity)
{
    // A negative capacity counts as 0. Integer division leaves 1 * 3 / 2 at 1, so the second
    // operand is what makes the smallest arrays grow.
    capacity = std::max<int64_t>(capacity, 0);
    return std::max(capacity * 3 / 2, capacity + 1);
}

CZDict::CZDict(const char* path)
    : CZFile(nullptr)
    , CDict(DictLanguage::Unset, DictLanguage::Unset, DictKind::Dictd)
{
    // Virtual calls do not reach a subclass from a base constructor; the qualified name makes
    // plain that this class's version runs, whatever a subclass overrides.
    if (path)
        CZDict::SetPath(path);
}

CZDict::~CZDict() = default;

void CZDict::SetPath(const char* path)
{
    // The base call comes first because the length taken below is that of the new file.
    CZFile::SetPath(path);
    SetDefaultName(path);
    mIndexLength = static_cast<int32_t>(knownLength());
    // Samples of another file would send lookups to wrong offsets.
    mKeySamples.clear();
}

const char* CZDict::GetPath() const
{
    // Goes through the virtual GetDataPath, so a subclass that overrides that one method changes
    // the answer here too.
    return GetDataPath();
}

int32_t CZDict::Search(const unsigned char*, CStyleTextHandler&, CProgressT*, int16_t*, int64_t*,
    const SearchSettings&, bool*)
{
    return 0;
}

std::optional<QString> CZDict::GetArticleText(const QString& query, int maximumCount)
{
    if (query.isNull())
        return std::nullopt;
    // Passed in as the query's length and overwritten with the length matched; a shorter match
    // means the query was not found whole.
    int16_t matched = static_cast<int16_t>(query.size());
    const SearchResult found = FindEntries(query, nullptr, &matched);
    const CResults* results = found.rows.get();
    if (!found.hasRows() || matched != query.size())
        return std::nullopt;
    if (OpenRead(kArticleLineSize) < 0)
        return std::nullopt;

    QString text;
    int kept = 0;
    std::vector<char> entry(static_cast<size_t>(kArticleLineSize));
    // Rows that are skipped do not count towards maximumCount, so the loop may read more rows than
    // it keeps. When the query matched but no row is kept, the result is an empty string, not
    // nullopt.
    for (int32_t row = 0; row < results->RowCount() && kept < maximumCount; ++row) {
        Result item;
        if (!results->GetRow(row, item) || Seek(item.offset) < 0)
            continue;
        int64_t length = ReadEntryLine(entry.data(), kArticleLineSize);
        if (length < 0)
            continue;
        // The conversion works in the entry buffer itself and gives the new length. These entries
        // skip the headword test below.
        if (GetKind() == DictKind::StarDict) {
            // fitLen is the index of the byte just after the match: with a fit of 3, "catalog" is
            // tested at its second 'a', which continues the word. The range checks come first, so
            // that the index stays within the line read.
            length = htmlToPlainText(entry.data(), "\r");
        } else if (item.fitLen < 0 || item.fitLen == Result::kWholeKeyFit || item.fitLen > length
            || !isSeparatorChar(static_cast<uint8_t>(entry[static_cast<size_t>(item.fitLen)]))) {
            // Only entries whose headword ends where the match ends; a row that counts no
            // matched characters (no fit, or kanji found by themselves) names no such entry.
            continue;
        }
        const std::optional<QString> line
            = createCFStringFromBytes(entry.data(), length, GetEncoding());
        if (!line)
            continue;
        // Tests the entries kept, not the row number, so that skipped rows leave no leading or
        // doubled CR.
        if (kept > 0)
            text += QLatin1Char('\r');
        text += *line;
        ++kept;
    }
    Close();
    return text;
}

std::optional<QString> CZDict::LookupWithReading(const QString&, const QString&)
{
    return std::nullopt;
}

int64_t CZDict::ReadEntryLine(char* text, int64_t size)
{
    return GetEncoding() == Encoding::Unicode ? ReadWideLine(text, size) : ReadLine(text, size);
}

int64_t CZDict::ReadNextEntry(char* text, int64_t size)
{
    // Calls the virtual ReadEntryLine, so a kind that overrides only that method changes both.
    return ReadEntryLine(text, size);
}

int64_t CZDict::GetPosition()
{
    return position();
}

bool CZDict::GetCreationDate(char* text, int64_t size)
{
    if (!text || size < 1)
        return false;
    // The date is built in a buffer of its own, so a small caller's buffer limits only the copy.
    // Without a date the caller gets an empty text along with false, not its old content.
    char date[kFileDateTextSize] = {};
    const bool found = fileDateString(GetDataPath(), date) > 0;
    copyStringN(text, found ? date : "", static_cast<size_t>(size - 1));
    return found;
}

int64_t CZDict::GetDataSize()
{
    // A length below 1 counts as not yet known, so an empty file is asked for its size at every
    // call.
    if (knownLength() < 1)
        GetSize();
    return knownLength();
}

int64_t CZDict::GetTotalSize()
{
    int64_t total = GetDataSize();
    // The base GetIndexFile leaves the path empty, and the test of its first character then adds
    // nothing for an index.
    char indexFile[2048] = {};
    if (GetIndexFile(indexFile, sizeof indexFile) && indexFile[0] && fileExists(indexFile))
        total += fileSize(indexFile);
    // The resources belong to the folder, not to the file: two dictionaries in one folder both
    // count them.
    const std::string folder = parentFolder(GetDataPath());
    const std::string pack = joinedPath(folder, "res.pck");
    if (fileExists(pack.c_str()))
        total += fileSize(pack.c_str());
    const std::string resources = joinedPath(folder, "res");
    if (isDirectory(resources.c_str()))
        total += folderSize(resources.c_str());
    return total;
}

const char* CZDict::GetDataPath() const
{
    return CZFile::GetPath();
}

std::vector<std::string> CZDict::ExportFiles()
{
    return PresentDataFiles({ "", ".idxn" });
}

std::vector<std::string> CZDict::PresentDataFiles(std::initializer_list<const char*> suffixes) const
{
    const char* data = GetDataPath();
    // All or nothing: one missing file discards the paths gathered so far, so a caller is never
    // handed an incomplete set.
    if (!data || !*data)
        return {};
    std::vector<std::string> files;
    for (const char* suffix : suffixes) {
        files.push_back(std::string(data) + suffix);
        if (!fileExists(files.back().c_str()))
            return {};
    }
    return files;
}

char* CZDict::GetIndexFile(char* text, int64_t size)
{
    if (!text)
        return nullptr;
    // The empty text says that this kind has no index file of its own; the pointer returned is
    // non-null all the same.
    if (size > 0)
        text[0] = '\0';
    return text;
}

int64_t CZDict::FindKeyLine(const char* key, char* text, int64_t size)
{
    // The file must be sorted by unsigned byte value, the order strncmp uses, because both the
    // sampled start and the early stop rely on it.
    if (!key || *key == '\0' || !text || size < 1)
        return 0;
    text[0] = '\0';
    if (OpenRead(kKeyLineBufferSize) < 0)
        return 0;
    const auto keyLength = static_cast<int64_t>(std::strlen(key));
    // The first sample stands for the file's start. Its value 0 is below that of any key, as a
    // key's first byte is not zero.
    if (mKeySamples.empty())
        mKeySamples.push_back({ 0, 0 });

    // Start at the sample before the first one that does not sort below the key.
    const uint32_t keyValue = leadingValue(key, keyLength);
    // The step back to the sample before is needed because lines with the same first four bytes
    // may stand ahead of the sample found. With samples starting "dog" and "mouse", the key
    // "house" finds "mouse" and starts at "dog".
    const auto firstAtKey = std::find_if(mKeySamples.begin(), mKeySamples.end(),
        [&](const KeySample& sample) { return sample.value >= keyValue; });
    int64_t start = 0;
    if (firstAtKey != mKeySamples.end())
        start = (firstAtKey == mKeySamples.begin() ? firstAtKey : firstAtKey - 1)->offset;
    if (Seek(start) < 0) {
        Close();
        return 0;
    }

    // Counted from the last sample, so a scan over text already sampled adds none twice and the
    // offsets stay ascending.
    int64_t nextSample = mKeySamples.back().offset + kKeySampleDistance;
    // Room for the whole key and a NUL even when the key is longer than usual: a key of 5000 bytes
    // gets a line buffer of 5001.
    std::vector<char> line(static_cast<size_t>(std::max<int64_t>(kArticleLineSize, keyLength + 1)));
    const auto lineSize = static_cast<int64_t>(line.size());
    int64_t found = 0;
    int64_t length;
    while ((length = ReadLine(line.data(), lineSize)) >= 0) {
        const int64_t offset = lineStart();
        if (mKeySamples.size() < kMaxKeySamples && offset >= nextSample) {
            mKeySamples.push_back({ offset, leadingValue(line.data(), length) });
            nextSample = offset + kKeySampleDistance;
        }
        // Only the key's length is compared, so the key "car" matches the line "carpet". A
        // positive order means the place where the key would stand has been passed.
        const int order = std::strncmp(line.data(), key, static_cast<size_t>(keyLength));
        if (order == 0) {
            // A line longer than the caller's buffer is cut to size - 1 bytes, and the result is
            // the length copied, not the line's full length.
            found = std::min(length, size - 1);
            std::memcpy(text, line.data(), static_cast<size_t>(found));
            text[found] = '\0';
            break;
        }
        if (order > 0)
            break;
    }
    Close();
    return found;
}

int CZDict::MakeIndex(CProgressT*)
{
    return 0;
}

std::unique_ptr<char[]> readWholeContent(const char* path, int64_t& length)
{
    length = 0;
    CZFile file(path);
    if (file.OpenRead(0) < 0)
        return nullptr;
    // A compressed file's content is larger than the file.
    const int64_t contentSize = std::max<int64_t>(file.Size(), 0);
    // The extra byte holds the NUL, so an empty file gives a valid one-byte buffer with length 0,
    // distinct from the null of a failure.
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(contentSize) + 1]);
    if (!text) {
        file.Close();
        qCWarning(lcDictFile) << "no memory to load" << path;
        return nullptr;
    }
    // A short read is not an error: the NUL and the length follow the bytes that arrived.
    const int64_t got = std::max<int64_t>(file.ReadBlock(text.get(), contentSize), 0);
    file.Close();
    text[got] = '\0';
    length = got;
    return text;
}

const char* CZDict::GetText(int64_t& length)
{
    length = 0;
    return nullptr;
}

std::string CZDict::LineIndexPath() const
{
    return std::string(GetDataPath()) + ".idxl";
}

int CZDict::WriteLineIndex()
{
    // Only a first guess at the number of lines, one per 100 bytes when no count is known. A file
    // under 100 bytes starts at 0 and grows through 1, 2, 3, 4, 6 as lines arrive.
    int64_t capacity = GetCount();
    if (capacity <= 0)
        capacity = GetDataSize() / 100;

    // A file loaded into memory (or left open by its owner) is read where it stands.
    const bool openedHere = Rewind() != 0;
    if (openedHere && OpenRead(kLineIndexBufferSize) < 0) {
        qCWarning(lcDictFile) << "cannot read" << GetDataPath() << "for its line index";
        return kLineIndexCannotOpen;
    }
    const auto finishReading = [&] {
        if (openedHere)
            Close();
    };

    std::vector<int32_t> entries;
    char line[kLineIndexLineSize];
    try {
        entries.reserve(static_cast<size_t>(capacity));
        while (ReadLine(line, kLineIndexLineSize - 1) >= 0) {
            // Empty lines get no entry, so an entry's index is its number among the non-empty
            // lines, not its line number in the file.
            if (line[0] == '\0')
                continue;
            if (lineStart() > std::numeric_limits<int32_t>::max()) {
                // The format holds 32-bit offsets: a partial index would send readers astray.
                qCWarning(lcDictFile) << GetDataPath() << "is too large for a line index";
                finishReading();
                return kLineIndexCannotOpen;
            }
            if (static_cast<int64_t>(entries.size()) == capacity) {
                capacity = grownLineIndexCapacity(capacity);
                entries.reserve(static_cast<size_t>(capacity));
            }
            entries.push_back(static_cast<int32_t>(lineStart()));
        }
    } catch (const std::bad_alloc&) {
        finishReading();
        return kLineIndexNoMemory;
    }
    finishReading();
    return WriteLineOffsets(entries);
}

int CZDict::WriteLineOffsets(const std::vector<int32_t>& offsets) const
{
    const std::string target = LineIndexPath();
    // QSaveFile writes beside the target and replaces it only on commit, so after a failure the
    // former index is still whole. An empty list gives a file of 0 bytes, which reads back as a
    // valid index without entries.
    QSaveFile file(QString::fromUtf8(target.c_str()));
    const auto bytes = static_cast<qint64>(offsets.size() * sizeof(int32_t));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(offsets.data()), bytes) != bytes
        || !commitSaveFile(file)) {
        qCWarning(lcDictFile) << "cannot write the line index" << target.c_str() << ":"
                              << file.errorString();
        return kLineIndexCannotOpen;
    }
    return 0;
}

bool CZDict::ReadLineIndex(std::vector<int32_t>& offsets)
{
    offsets.clear();
    const std::string path = LineIndexPath();
    const int64_t indexTime = modificationNanoseconds(path.c_str());
    // Equal times count as current; only an index older than its data is refused. A missing index
    // gives -1 and is refused as well.
    if (indexTime < 0 || indexTime < modificationNanoseconds(GetDataPath()))
        return false;
    QFile file(QString::fromUtf8(path.c_str()));
    // 12 bytes make three offsets; 10 bytes cannot be whole entries and are refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() % sizeof(int32_t) != 0)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return false;

    // Offsets are content offsets: a dictzip file's content is larger than the file.
    CZFile data(GetDataPath());
    // When the data file cannot be opened, the size of -1 makes the check below refuse any offset.
    const int64_t contentSize = data.OpenRead(0) < 0 ? -1 : data.Size();
    data.Close();
    offsets.resize(static_cast<size_t>(bytes.size()) / sizeof(int32_t));
    std::memcpy(offsets.data(), bytes.constData(), static_cast<size_t>(bytes.size()));
    // Starting at -1 lets the first line stand at offset 0. For "a\n\nb", 4 bytes long, {0, 3}
    // passes, while {0, 3, 3} fails on the repeated 3 and {0, 4} on the end of the content.
    int64_t previous = -1;
    for (const int32_t offset : offsets) {
        if (offset <= previous || offset >= contentSize) {
            offsets.clear();
            return false;
        }
        previous = offset;
    }
    return true;
}
