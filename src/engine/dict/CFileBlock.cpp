/*
 * Finds where the lines of a file begin and hands out their bytes without holding the whole file
 * in memory. setPath comes first, then calcOffsets, which takes the table from a headword list, a
 * saved index or a scan, and saves a complete scan for the next time. getLine and getString then
 * copy from one shared block, refilled when the wanted bytes lie outside it, while findString
 * reads through a window of its own. During a scan the atomic line count limits what readers see,
 * and the busy flag holds getLine back while the table is reallocated.
 */
#include "engine/dict/CFileBlock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QSaveFile>
#include <QtEndian>

#include "japanese/EncodingConversion.h"
#include "japanese/UserTextEncoding.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"

Q_LOGGING_CATEGORY(lcFileBlock, "yomira.engine.fileblock")

namespace {

// A scan makes its lines readable and tells the owner once, when the table reaches this many
// entries; a shorter file is readable only when the scan finishes.
constexpr int64_t kPublishedLines = 1000;
constexpr int64_t kUtf16PublishedLines = 100;
constexpr int64_t kScanChunk = 65536;

struct FileCloser {
    // unique_ptr calls its deleter for non-null pointers only, so a failed fopen never reaches
    // fclose.
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openForReading(const std::string& path)
{
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

bool endsWithNoCase(const std::string& text, std::string_view suffix)
{
    // The size test comes first: without it the subtraction would point before the start of a text
    // shorter than the suffix.
    return text.size() >= suffix.size()
        && strncasecmp(text.c_str() + text.size() - suffix.size(), suffix.data(), suffix.size())
        == 0;
}

int64_t statSize(const std::string& path)
{
    // Folders, devices and missing files count as size 0, so callers treat them like an empty
    // file.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return info.st_size;
}

// Modification time in nanoseconds; -1 when the file cannot be read.
int64_t modifiedAt(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    return int64_t { info.st_mtim.tv_sec } * 1'000'000'000 + info.st_mtim.tv_nsec;
}

std::string folderOf(const std::string& path)
{
    // "/data/edict" gives "/data", "/edict" gives "/" and a bare "edict" gives ".", so the result
    // can be passed to access and realpath as it is.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder with one final slash, so that "/usr/share" does not take "/usr/shared" in.
std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

int64_t initialLineTableCapacity(int64_t fileSize)
{
    // A file of 1,000,000 bytes starts with about 17,500 entries; below roughly 58 KB the minimum
    // of 1,024 applies.
    return std::max<int64_t>(static_cast<int64_t>(1.4 * static_cast<double>(fileSize) / 80), 1024);
}

int64_t grownLineTableCapacity(int64_t capacity)
{
    // Grows by half, but by at least 1,024: 1,024 becomes 2,048, then 3,072, then 4,608. Larger
    // steps as the table grows keep the reallocations, during which readers must wait, few.
    return capacity + std::max<int64_t>(capacity / 2, 1024);
}

std::string dictLineIndexPath(const std::string& path, const std::string& dictName)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || dictName.empty())
        return path + ".idxl";
    return path.substr(0, slash + 1) + dictName + ".idxl";
}

std::string lineIndexPath(const std::string& path, const LineIndexDictionaries* dictionaries)
{
    if (const std::optional<LineIndexDict> dict
        = dictionaries ? dictionaries->dictAtPath(path) : std::nullopt)
        return dictLineIndexPath(path, dict->name);
    return path + ".idxl";
}

bool lineIndexFolderIsWritable(const std::string& path)
{
    char resolved[PATH_MAX];
    const std::string folder = folderOf(path);
    // realpath follows symbolic links, so a link in the user's folder that leads into a system
    // folder is compared by its real place.
    if (::access(folder.c_str(), W_OK) != 0 || !::realpath(folder.c_str(), resolved))
        return false;
    const std::string real = withSlash(resolved);
    QString systemFolders = qEnvironmentVariable("XDG_DATA_DIRS");
    if (systemFolders.isEmpty())
        systemFolders = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& entry : systemFolders.split(u':', Qt::SkipEmptyParts)) {
        const std::string systemFolder = withSlash(entry.toStdString());
        if (real.compare(0, systemFolder.size(), systemFolder) == 0)
            return false;
    }
    return true;
}

CFileBlock::CFileBlock()
    : mBlock(std::make_unique<char[]>(kBlockSize))
{
}

CFileBlock::~CFileBlock() = default;

bool CFileBlock::setPath(const std::string& path, CFStringEncoding encoding)
{
    // Emptying the block makes the next getLine or getString read from the new file instead of
    // copying bytes left from the previous one.
    mBlockLength = 0;
    mBlockStart = 0;
    if (path.size() > kMaxPathBytes) {
        qCWarning(lcFileBlock) << "path too long for the viewer:" << path.size() << "bytes";
        mPath.clear();
        mFileSize = 0;
        return false;
    }
    mPath = path;
    mFileSize = statSize(path);
    mEncoding = encoding;
    return true;
}

void CFileBlock::resetTable()
{
    // The count drops to zero before the table is emptied, because lineBytes refuses every index
    // at or above the count.
    mLineCount = 0;
    mLines.clear();
    mEntries.clear();
    mSource = Source::None;
    mFailure.clear();
}

void CFileBlock::calcOffsets(LineIndexOwner* owner, LineIndexDictionaries* dictionaries)
{
    resetTable();
    mBlockLength = 0;
    if (mPath.empty())
        return;
    const std::optional<LineIndexDict> dict
        = dictionaries ? dictionaries->dictAtPath(mPath) : std::nullopt;
    // Comes before the size check because these lines are records of the headword list, so the
    // size of the data file does not matter. mLines stays empty, and getLine therefore returns 0
    // for such a file.
    if (dict && dict->kind == DictKind::Epwing) {
        if (loadHeadwordList(dict->headwordListPath))
            mSource = Source::HeadwordList;
        return;
    }
    // The largest file let through has 4,294,967,295 bytes, so each offset in it fits the table's
    // 32-bit entries.
    if (mFileSize >= kMaxFileSize) {
        mFailure = "The file is too large for the viewer (4 GB or more).";
        qCWarning(lcFileBlock) << mPath.c_str() << "is too large to index:" << mFileSize;
        return;
    }
    const int64_t dictLines = dict ? dict->lineCount : 0;
    // Dictionaries that read their entries by number need no table of offsets.
    if (dict && (dict->kind == DictKind::StarDict || dict->kind == DictKind::Jlpt)) {
        mLines.assign(static_cast<size_t>(std::max<int64_t>(dictLines, 0)), 0);
        mLineCount = static_cast<int64_t>(mLines.size());
        mSource = Source::StarDict;
        return;
    }
    const std::string indexPath = lineIndexPath(mPath, dictionaries);
    if (loadCachedTable(indexPath, dictLines)) {
        mSource = Source::Cached;
        return;
    }

    // Tells whether the scan could read the file, not whether it reached the end: a cancelled scan
    // may also return true, which is why mCancel is tested separately before the table is written.
    bool complete = false;
    if (endsWithNoCase(mPath, "dic.dz")) {
        complete = dict && dict->firstRecordOffset && scanDictdRecords(*dict);
        if (complete && dictionaries)
            dictionaries->setDictLineCount(mPath, lineCount());
    } else if (isUTF16Encoding(mEncoding)) {
        // Tested before the dictionary branch, so a UTF-16 file is split by its 16-bit units even
        // when a dictionary owns it. A dictionary that reports no line count falls through to the
        // plain scan.
        complete = scanUtf16File(owner);
    } else if (dict && dictLines > 0) {
        complete = scanDictionaryRecords(*dict, owner);
    } else {
        complete = scanPlainFile(owner);
    }
    mSource = dict ? Source::Dictionary : Source::Scanned;
    if (complete && !mCancel && lineCount() > 0)
        writeTable(indexPath);
}

bool CFileBlock::loadHeadwordList(const std::string& listPath)
{
    FilePtr file = openForReading(listPath);
    // Each record takes 6 bytes; a remainder at the end of the list is ignored.
    const int64_t count = statSize(listPath) / 6;
    if (!file || count == 0)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(count * 6));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    mEntries.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // Fields are put together low byte first: 05 00 00 00 10 02 gives page 5 and offset
        // 0x0210, that is 528. The top byte of the page is made unsigned before the shift, since a
        // value of 128 or more shifted by 24 does not fit a signed int.
        const unsigned char* record = bytes.data() + i * 6;
        mEntries[i].page = static_cast<int32_t>(
            record[0] | record[1] << 8 | record[2] << 16 | static_cast<uint32_t>(record[3]) << 24);
        mEntries[i].offset = static_cast<int16_t>(record[4] | record[5] << 8);
    }
    mLineCount = count;
    return true;
}

bool CFileBlock::loadCachedTable(const std::string& indexPath, int64_t dictLines)
{
    // The index has no header, so its size alone gives the number of entries. A missing or empty
    // index gives 0 and leads to a scan.
    const int64_t candidates = statSize(indexPath) / 4;
    if (candidates == 0)
        return false;
    const int64_t difference = candidates - dictLines;
    // With a known record count, the count decides instead of the file times: for 100 records an
    // index of 110 entries is accepted and one of 111 is rebuilt.
    if (dictLines > 0) {
        if (std::abs(difference) > 10) {
            qCInfo(lcFileBlock, "dict lines= %lld l_idx lines = %lld. Recalculating...",
                static_cast<long long>(dictLines), static_cast<long long>(candidates));
            return false;
        }
        if (std::abs(difference) > 1)
            qCInfo(lcFileBlock, "Difference in  dictLines = %lld  snd l_idx_lines = %lld.  ",
                static_cast<long long>(dictLines), static_cast<long long>(candidates));
    } else if (modifiedAt(indexPath) < modifiedAt(mPath)) {
        // A file edited after its index was written would show wrong lines.
        return false;
    }
    FilePtr file = openForReading(indexPath);
    if (!file)
        return false;
    std::vector<uint32_t> table(static_cast<size_t>(candidates));
    if (std::fread(table.data(), 4, table.size(), file.get()) != table.size())
        return false;
    // Without a record count to compare, the contents are checked: the last line must begin inside
    // the file, and a UTF-16 table must agree with the line ends in the first block.
    if (dictLines <= 0
        && (table.back() >= static_cast<uint64_t>(mFileSize)
            || (isUTF16Encoding(mEncoding) && !fitsUtf16Lines(table))))
        return false;
    mLines = std::move(table);
    mLineCount = candidates;
    return true;
}

bool CFileBlock::fitsUtf16Lines(const std::vector<uint32_t>& table) const
{
    FilePtr file = openForReading(mPath);
    std::vector<unsigned char> start(static_cast<size_t>(kBlockSize));
    const size_t got = file ? std::fread(start.data(), 1, start.size(), file.get()) : 0;
    const bool bigEndian = mEncoding == Encoding::UTF16BE;
    // Relies on the offsets rising, as a scan writes them: the first one past the bytes read ends
    // the check. In big-endian "a", LF, "b" (00 61 00 0A 00 62) the right table is {0, 4}, and the
    // unit before 4 is LF. A table made byte by byte would hold 1, which is odd and refused.
    for (const uint32_t offset : table) {
        if (offset >= got)
            break;
        if (offset % 2 != 0)
            return false;
        if (offset == 0)
            continue;
        const unsigned char high = start[offset - (bigEndian ? 2 : 1)];
        const unsigned char low = start[offset - (bigEndian ? 1 : 2)];
        const unsigned unit = high << 8 | low;
        // Offset 2 is also valid straight after a byte-order mark, because the mark itself begins
        // no line.
        if (unit != '\n' && unit != '\r' && unit != 0 && !(offset == 2 && unit == 0xFEFF))
            return false;
    }
    return true;
}

namespace {

// Appends line starts to a table that grows in whole steps; readers wait while it moves.
class LineTableBuilder {
public:
    LineTableBuilder(std::vector<uint32_t>& lines, std::atomic<int64_t>& count,
        std::atomic<bool>& busy, int64_t capacity, int64_t publishAt, LineIndexOwner* owner)
        : mLines(lines)
        , mCount(count)
        , mBusy(busy)
        , mCapacity(capacity)
        , mPublishAt(publishAt)
        , mOwner(owner)
    {
        // The full capacity is reserved before the first append, so that push_back does not move
        // the entries by itself; append does every later enlargement under the busy flag.
        mLines.clear();
        mLines.reserve(static_cast<size_t>(mCapacity));
    }

    // Offsets must come in rising order, since lineBytes takes the next entry as the end of a
    // line. The entry is stored before the count is raised, so the count never covers an entry
    // that is not there yet.
    void append(int64_t offset)
    {
        if (static_cast<int64_t>(mLines.size()) == mCapacity) {
            mCapacity = grownLineTableCapacity(mCapacity);
            mBusy = true;
            mLines.reserve(static_cast<size_t>(mCapacity));
            mBusy = false;
        }
        mLines.push_back(static_cast<uint32_t>(offset));
        // An equality test, so the early count is set and the owner called at most once in a
        // build. The owner is called on the scanning thread, and the scan goes on when it returns.
        if (static_cast<int64_t>(mLines.size()) == mPublishAt) {
            mCount = mPublishAt;
            if (mOwner)
                mOwner->fileIsLoading();
        }
    }

    // Shows the whole table to readers; until then they see no lines or just the early published
    // ones.
    void finish() { mCount = static_cast<int64_t>(mLines.size()); }
    int64_t size() const { return static_cast<int64_t>(mLines.size()); }

private:
    std::vector<uint32_t>& mLines;
    std::atomic<int64_t>& mCount;
    std::atomic<bool>& mBusy;
    int64_t mCapacity;
    int64_t mPublishAt;
    LineIndexOwner* mOwner;
};

// Reads records from the file until the end or a cancel, appending where each non-empty one
// began. read(buffer, size) is one of CZFile's record readers.
template <typename Read>
bool scanFileRecords(CZFile& file, int64_t firstOffset, LineTableBuilder& table,
    const std::atomic<bool>& cancel, Read read)
{
    // Fails before anything is appended, so the line count is still 0 when the callers clear the
    // table.
    if (file.OpenRead(32000) < 0 || (firstOffset > 0 && file.Seek(firstOffset) != 0))
        return false;
    std::vector<char> record(static_cast<size_t>(CFileBlock::kMaxRecordBytes + 1));
    while (!cancel) {
        const int64_t length = read(record.data(), static_cast<int64_t>(record.size()));
        // A negative length ends the loop, while 0 is an empty record, which is skipped without
        // ending the scan.
        if (length < 0)
            break;
        if (length > 0)
            table.append(file.lineStart());
    }
    file.Close();
    table.finish();
    return true;
}

} // namespace

namespace {

// Appends where each run of units without CR, LF or NUL begins (in bytes); empty lines and
// CR LF pairs add nothing. Unit is char for bytes, char16_t for UTF-16 in the file's byte order,
// whose files are read in whole units only (an odd final byte is no character) and whose
// byte-order mark begins no line.
template <typename Unit>
bool scanLineStarts(
    FILE* file, LineTableBuilder& table, const std::atomic<bool>& cancel, bool bigEndian = false)
{
    // The chunk is measured in bytes: 65,536 units for a byte scan, 32,768 for UTF-16.
    std::vector<Unit> chunk(static_cast<size_t>(kScanChunk) / sizeof(Unit));
    int64_t unitStart = 0;
    // Kept across chunks: a line that runs over a chunk's end would otherwise be entered a second
    // time at the start of the next chunk.
    bool inLine = false;
    while (!cancel) {
        const size_t got = std::fread(chunk.data(), sizeof(Unit), chunk.size(), file);
        if (got == 0)
            break;
        for (size_t i = 0; i < got; ++i) {
            Unit unit = chunk[i];
            bool isMark = false;
            if constexpr (sizeof(Unit) == 2) {
                unit = bigEndian ? qFromBigEndian(unit) : qFromLittleEndian(unit);
                isMark = unitStart + static_cast<int64_t>(i) == 0 && unit == 0xFEFF;
            }
            const bool isBreak
                = unit == Unit('\n') || unit == Unit('\r') || unit == Unit(0) || isMark;
            // Only the step from a break to a character starts a line. A UTF-16 file with a
            // byte-order mark, "a", LF and "b" has breaks at units 0 and 2, so units 1 and 3 are
            // entered, as byte offsets 2 and 6.
            if (!isBreak && !inLine) {
                table.append((unitStart + static_cast<int64_t>(i)) * int64_t { sizeof(Unit) });
                // append may have called the owner, who can cancel from there; testing here stops
                // the scan without finishing the chunk.
                if (cancel)
                    break;
            }
            inLine = !isBreak;
        }
        unitStart += static_cast<int64_t>(got);
    }
    table.finish();
    // fread returns 0 both at the end and on an error. Reporting the error as false keeps
    // calcOffsets from saving a table that stops halfway.
    return std::ferror(file) == 0;
}

} // namespace

bool CFileBlock::scanPlainFile(LineIndexOwner* owner)
{
    // Each scan starts uncancelled, so a cancel left over from an earlier build does not stop this
    // one.
    mCancel = false;
    LineTableBuilder table(
        mLines, mLineCount, mBusy, initialLineTableCapacity(mFileSize), kPublishedLines, owner);
    if (endsWithNoCase(mPath, ".xdxf")) {
        CZFile file(mPath.c_str());
        return scanFileRecords(file, 0, table, mCancel,
            [&](char* text, int64_t size) { return file.ReadToString(text, size, "<ar>"); });
    }
    FilePtr file = openForReading(mPath);
    return file && scanLineStarts<char>(file.get(), table, mCancel);
}

bool CFileBlock::scanUtf16File(LineIndexOwner* owner)
{
    mCancel = false;
    LineTableBuilder table(mLines, mLineCount, mBusy, initialLineTableCapacity(mFileSize),
        kUtf16PublishedLines, owner);
    FilePtr file = openForReading(mPath);
    return file
        && scanLineStarts<char16_t>(file.get(), table, mCancel, mEncoding == Encoding::UTF16BE);
}

bool CFileBlock::scanDictionaryRecords(const LineIndexDict& dict, LineIndexOwner* owner)
{
    mCancel = false;
    // The reported count plus ten entries is reserved, so a dictionary that holds slightly more
    // records than it reports still fits without moving the table.
    LineTableBuilder table(mLines, mLineCount, mBusy, dict.lineCount + 10, kPublishedLines, owner);
    CZFile file(mPath.c_str());
    const bool read = scanFileRecords(file, 0, table, mCancel, [&](char* text, int64_t size) {
        return file.ReadToString(text, size, dict.recordTerminator.c_str());
    });
    if (!read)
        mLines.clear();
    return read;
}

bool CFileBlock::scanDictdRecords(const LineIndexDict& dict)
{
    mCancel = false;
    // Replaces the encoding given to setPath, so that later searches decode the lines in the
    // dictionary's own encoding.
    mEncoding = dict.encoding;
    // With INT64_MAX as the publishing point there is no early count: the lines appear together
    // when the scan finishes.
    LineTableBuilder table(
        mLines, mLineCount, mBusy, initialLineTableCapacity(mFileSize), INT64_MAX, nullptr);
    CZFile file(mPath.c_str());
    const bool compressed = endsWithNoCase(mPath, ".dz") || endsWithNoCase(mPath, ".gz");
    // calcOffsets checks that firstRecordOffset is present before calling this, so it can be read
    // without a test. Bytes before that offset produce no lines.
    const bool read = scanFileRecords(
        file, *dict.firstRecordOffset, table, mCancel, [&](char* text, int64_t size) {
            return compressed ? file.ReadUntil(text, size, 0) : file.ReadLine(text, size);
        });
    if (!read)
        mLines.clear();
    return read;
}

void CFileBlock::writeTable(const std::string& indexPath) const
{
    if (!lineIndexFolderIsWritable(indexPath))
        return;
    // Written whole beside the file and renamed over the old index, so that a cancelled or
    // failed build never leaves a table that a later load would trust.
    QSaveFile file(QString::fromStdString(indexPath));
    // The entries are written as they lie in memory, four bytes each with nothing before them,
    // which is the layout loadCachedTable counts and reads.
    const auto bytes = static_cast<qint64>(mLines.size() * sizeof(uint32_t));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char*>(mLines.data()), bytes) != bytes
        || !commitSaveFile(file))
        qCWarning(lcFileBlock) << "cannot write the line index" << indexPath.c_str() << ":"
                               << file.errorString();
}

namespace {

// Up to size bytes of the file from the offset: the count, 0 when it cannot be positioned.
int64_t readAt(FILE* file, int64_t offset, char* buffer, int64_t size)
{
    if (::fseeko(file, offset, SEEK_SET) != 0)
        return 0;
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(size), file));
}

// Reads lines one after another through a window of the file larger than any line read, so
// that a search of the whole file reads each byte about once.
class LineWindow {
public:
    explicit LineWindow(FILE* file)
        : mFile(file)
        , mBytes(static_cast<size_t>(kWindowBytes))
    {
    }

    // The bytes from the offset, at most length (less at the file's end); empty when unread.
    QByteArrayView bytesAt(int64_t offset, int64_t length)
    {
        // Refills from the offset unless the whole range is held. With the window at 0, a 100-byte
        // line at 1,048,500 would pass its end at 1,048,576, so the window moves to start at
        // 1,048,500. The returned view points into the window and holds good only until the next
        // refill.
        if (offset < mStart || offset + length > mStart + mLength) {
            mStart = offset;
            mLength = readAt(mFile, offset, mBytes.data(), kWindowBytes);
        }
        // After a short or failed read fewer bytes are held than asked for; the clamp shortens the
        // view, down to empty, instead of reaching past them.
        const int64_t held = std::clamp<int64_t>(mStart + mLength - offset, 0, length);
        return QByteArrayView(mBytes.data() + (offset - mStart), held);
    }

private:
    static constexpr int64_t kWindowBytes = 1 << 20;
    static_assert(kWindowBytes >= CFileBlock::kLongestLineShown);

    FILE* mFile;
    std::vector<char> mBytes;
    int64_t mStart = 0;
    int64_t mLength = 0;
};

bool holdsLineEnd(const QString& text)
{
    // The same three characters that end a line in scanLineStarts.
    return std::any_of(text.begin(), text.end(),
        [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar(0); });
}

} // namespace

ViewerLineMatcher::ViewerLineMatcher(const QString& pattern)
    : mMatcher(pattern, Qt::CaseSensitive)
    , mCanMatch(!pattern.isEmpty() && !holdsLineEnd(pattern))
{
}

qsizetype ViewerLineMatcher::indexIn(const QString& text) const
{
    // The flag also stops the empty pattern, which the matcher alone would find at position 0 of a
    // text.
    return mCanMatch ? mMatcher.indexIn(text) : -1;
}

int64_t CFileBlock::readBlock(int64_t offset)
{
    // An offset outside the file leaves the block as it is, while a file that no longer opens
    // empties it, so old bytes are not handed out as current ones.
    if (offset < 0 || offset >= mFileSize)
        return -1;
    FilePtr file = openForReading(mPath);
    if (!file) {
        mBlockLength = 0;
        return -1;
    }
    mBlockLength = readAt(file.get(), offset, mBlock.get(), kBlockSize);
    mBlockStart = offset;
    return mBlockLength;
}

std::optional<CFileBlock::LineBytes> CFileBlock::lineBytes(int64_t index) const
{
    const int64_t count = lineCount();
    if (index < 0 || index >= count || index >= static_cast<int64_t>(mLines.size()))
        return std::nullopt;
    const int64_t start = mLines[static_cast<size_t>(index)];
    const int64_t end = index + 1 < static_cast<int64_t>(mLines.size()) && index + 1 < count
        ? int64_t { mLines[static_cast<size_t>(index + 1)] }
        : mFileSize;
    return LineBytes { start, end };
}

int64_t CFileBlock::getLine(int64_t index, char* buffer, int64_t maxLength)
{
    if (maxLength <= 0)
        return 0;
    // Waits while append enlarges the table, since the entries may be moving to new memory.
    while (mBusy)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const std::optional<LineBytes> line = lineBytes(index);
    if (!line || line->start >= mFileSize)
        return 0;
    const auto [start, end] = *line;
    if (end < start) {
        qCWarning(lcFileBlock, "CFileBlock::getLine len < 0  for line=%lld of lines=%lld",
            static_cast<long long>(index), static_cast<long long>(lineCount()));
        return 0;
    }
    int64_t n = std::min({ end - start, maxLength, kBlockSize });
    // The block is refilled from the line's own start, so a line that crossed the block's end then
    // fits: 100 bytes at 65,500 do not fit a block from 0 to 65,536, and the new block begins at
    // 65,500.
    if (start < mBlockStart || start + n > mBlockStart + mBlockLength) {
        if (readBlock(start) <= 0)
            return 0;
    }
    // The file may have become shorter since setPath took its size, so the copy is limited to what
    // was really read. No NUL is added after the bytes.
    n = std::min(n, mBlockStart + mBlockLength - start);
    std::memcpy(buffer, mBlock.get() + (start - mBlockStart), static_cast<size_t>(n));
    return n;
}

int64_t CFileBlock::getString(int64_t offset, char* buffer, int64_t length)
{
    if (offset < 0 || offset >= mFileSize || length <= 0)
        return 0;
    // The block must also hold the 256 bytes before the offset, unless it begins at the file's
    // start. Offset 1,000 loads from 744; a following call for 990 would have only 246 bytes
    // before it and loads again from 734.
    const bool inside = offset >= mBlockStart && offset + length <= mBlockStart + mBlockLength
        && (mBlockStart == 0 || offset - mBlockStart >= 256);
    if (!inside && readBlock(std::max<int64_t>(0, offset - 256)) <= 0)
        return 0;
    const int64_t inBlock = offset - mBlockStart;
    if (inBlock < 0 || inBlock >= mBlockLength) {
        qCWarning(lcFileBlock) << " CFileBlock::getString-> offsetInBlock <0";
        return 0;
    }
    const int64_t n = std::min(length, mBlockLength - inBlock);
    std::memcpy(buffer, mBlock.get() + inBlock, static_cast<size_t>(n));
    return n;
}

CFileBlock::Match CFileBlock::findString(
    const QString& pattern, int64_t firstLine, int64_t lineCount) const
{
    const ViewerLineMatcher matcher(pattern);
    FilePtr file = matcher.canMatch() ? openForReading(mPath) : nullptr;
    if (!file)
        return {};
    LineWindow window(file.get());
    const int64_t last = firstLine + lineCount;
    for (int64_t index = std::max<int64_t>(0, firstLine); index <= last; ++index) {
        const std::optional<LineBytes> line = lineBytes(index);
        // Only cancelling the job ends a search; mCancel, set by cancel(), concerns builds and is
        // not looked at here.
        if (!line || line->end <= line->start || isJobCancelled())
            break;
        const QByteArrayView bytes
            = window.bytesAt(line->start, std::min(line->end - line->start, kLongestLineShown));
        const std::optional<MarkedText> text
            = bytes.empty() ? std::nullopt : decodeMarkingBadBytes(bytes, mEncoding);
        // A line that cannot be read or decoded ends the search as not found; it is not skipped.
        if (!text)
            break;
        if (const qsizetype at = matcher.indexIn(text->text); at >= 0)
            return { index, at };
    }
    return {};
}

uint32_t CFileBlock::lineOffset(int64_t index) const
{
    // 0 is also the true offset of a line at the file's start, so callers cannot tell a bad index
    // from the result alone.
    if (index < 0 || index >= static_cast<int64_t>(mLines.size()))
        return 0;
    return mLines[static_cast<size_t>(index)];
}
