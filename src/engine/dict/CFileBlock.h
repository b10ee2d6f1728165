#pragma once

// The line index of a large file: the offset at which every line begins, kept beside the file
// in a headerless ".idxl" file of host-order 32-bit offsets, and one 64 KB window of the file's
// bytes. The file viewer reads only the lines it shows through it.
//
//   CFileBlock block;
//   block.setPath("/data/edict", Encoding::EUCJP);
//   block.calcOffsets(nullptr, nullptr);          // scans, or reads "/data/edict.idxl"
//   char line[256];
//   int64_t n = block.getLine(0, line, sizeof line);   // the first line with its terminator
//
// What counts as a line: a plain file's records end at CR, LF or NUL and empty records are no
// lines ("a\r\n\nb" gives {0, 4}), in 16-bit units of the file's byte order for UTF-16 (whose
// byte-order mark starts no line); an ".xdxf" file's records end with "<ar>"; a dictionary's
// records are read by its own rules; a StarDict dictionary has one zero entry per entry; an
// EPWING subbook's lines are the records of its headword list (".ldx").

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>
#include <QStringMatcher>

#include "engine/names/DictKinds.h"
#include "japanese/EncodingTable.h"

// The position of one headword in an EPWING subbook: six bytes in the headword list, host
// order.
struct EntryOffset {
    int32_t page = 0;
    int16_t offset = 0;
};

// What the line index needs to know of the dictionary whose data file it indexes.
struct LineIndexDict {
    DictKindCode kind = DictKind::Unknown;
    // The dictionary's name: its ".idxl" is "<folder>/<name>.idxl".
    std::string name;
    // The records the dictionary reports; 0 when it does not know.
    int64_t lineCount = 0;
    CFStringEncoding encoding = Encoding::MacRoman;
    // EPWING subbooks: the headword list file.
    std::string headwordListPath;
    // Universal text dictionaries: the string that ends a record (empty: records are lines).
    std::string recordTerminator;
    // Dictionaries in dictd form: where their first record begins; absent for other kinds.
    std::optional<int64_t> firstRecordOffset;
};

// The dictionary service as the line index sees it.
class LineIndexDictionaries {
public:
    virtual ~LineIndexDictionaries() = default;
    // The dictionary whose data file is the path; nothing for an ordinary file.
    virtual std::optional<LineIndexDict> dictAtPath(const std::string& path) const = 0;
    // A dictd-form build stores its count as the dictionary's line count.
    virtual void setDictLineCount(const std::string& path, int64_t count) = 0;
};

// Who asked for the build: told when the first lines can be shown.
class LineIndexOwner {
public:
    virtual ~LineIndexOwner() = default;
    virtual void fileIsLoading() = 0;
};

// The ".idxl" path of a file: "<folder>/<name>.idxl" for a dictionary's file (the dictionary's
// name), else the path with ".idxl" appended ("notes.txt" gives "notes.txt.idxl").
std::string lineIndexPath(const std::string& path, const LineIndexDictionaries* dictionaries);
// The ".idxl" path of a dictionary's file: "<folder>/<name>.idxl"; the path with ".idxl"
// appended when it has no folder or the name is empty.
std::string dictLineIndexPath(const std::string& path, const std::string& dictName);

// Whether a line index may be written into the folder: it must be writable and not one of the
// system's data folders (XDG_DATA_DIRS), whose files belong to the packages.
bool lineIndexFolderIsWritable(const std::string& path);

// What a search of the viewer's lines looks for in the text of each line: the pattern, case
// counting. A line's text never holds the next line, so a pattern that is empty or holds a line
// end matches nothing.
//   ViewerLineMatcher(u"beta"_s).indexIn(u"alpha beta"_s) -> 6; ViewerLineMatcher(u"a\nb"_s) -> -1
class ViewerLineMatcher {
public:
    explicit ViewerLineMatcher(const QString& pattern);
    // Whether any text can hold the pattern.
    bool canMatch() const { return mCanMatch; }
    // Where the pattern first begins in the text (UTF-16 units); -1 for nowhere.
    qsizetype indexIn(const QString& text) const;

private:
    QStringMatcher mMatcher;
    bool mCanMatch;
};

class CFileBlock {
public:
    static constexpr int64_t kBlockSize = 65536;
    static constexpr size_t kMaxPathBytes = 1024;
    // Offsets are 32-bit: larger files cannot be indexed.
    static constexpr int64_t kMaxFileSize = int64_t { 1 } << 32;
    static constexpr int64_t kNotFound = INT64_MAX;
    // Records read with a terminator end after this many bytes when it has not come.
    static constexpr int64_t kMaxRecordBytes = 65535;
    // A line is shown and searched up to this many bytes: an even count, so that a UTF-16 line
    // is cut between units.
    static constexpr int64_t kLongestLineShown = 65534;

    // How the table of the last calcOffsets came about.
    enum class Source { None, Cached, Scanned, Dictionary, StarDict, HeadwordList };

    struct Match {
        int64_t line = kNotFound;
        int64_t offsetInLine = 0;
    };

    CFileBlock();
    ~CFileBlock();
    CFileBlock(const CFileBlock&) = delete;
    CFileBlock& operator=(const CFileBlock&) = delete;

    // Stores the path and encoding and takes the file's size (0 when unreadable); empties the
    // block. False (path empty) for a path over 1,024 bytes. The table stays until calcOffsets.
    bool setPath(const std::string& path, CFStringEncoding encoding);
    // Builds or loads the table for the current path on the calling thread. dictionaries and
    // owner may be null. The table is written to the ".idxl" file only when complete.
    void calcOffsets(LineIndexOwner* owner, LineIndexDictionaries* dictionaries);

    // The bytes of the line (with its terminator and the empty lines after it), at most
    // maxLength and never more than the block: the count, 0 for no such line.
    int64_t getLine(int64_t index, char* buffer, int64_t maxLength);
    // Up to length bytes of the file from the offset (cut at the block's end): the count.
    int64_t getString(int64_t offset, char* buffer, int64_t length);
    // The first line from firstLine to firstLine + lineCount (inclusive) whose text holds the
    // pattern, case counting, and where in that text (UTF-16 units). A line's text is its first
    // kLongestLineShown bytes read as the viewer shows them (decodeMarkingBadBytes in the
    // file's encoding), so that a character matches whatever code the file gives it (髙 under
    // CP932's 0xEEE0 or 0xFBFC) and never a part of another (the "A" inside Shift-JIS ア, a
    // unit across two UTF-16 units); a pattern holding a line end matches nothing. Reads the
    // file through a handle of its own: a worker may search while the owner reads lines, never
    // while a build runs. Stops, finding nothing, when the job running it is cancelled.
    //   "alpha beta\nbeta" : findString(u"beta", 0, 10) -> { 0, 6 }; (u"beta", 1, 10) -> { 1, 0 }
    Match findString(const QString& pattern, int64_t firstLine, int64_t lineCount) const;
    // Table entry index; 0 outside the table.
    uint32_t lineOffset(int64_t index) const;

    int64_t lineCount() const { return mLineCount.load(); }
    int64_t fileSize() const { return mFileSize; }
    const std::string& getPath() const { return mPath; }
    CFStringEncoding encoding() const { return mEncoding; }
    Source source() const { return mSource; }
    // Why the last build found no lines for a file that has some; empty otherwise.
    const std::string& failure() const { return mFailure; }
    // The EPWING headword records (empty for other files).
    std::span<const EntryOffset> entryOffsets() const { return mEntries; }

    // Asks a running build to stop; it then writes no ".idxl".
    void cancel() { mCancel = true; }
    void clearCancel() { mCancel = false; }
    bool isCancelled() const { return mCancel.load(); }

private:
    // Where the line's bytes begin and end: from its table entry to the next one (the file's
    // end for the last line). Nothing outside the table.
    struct LineBytes {
        int64_t start = 0;
        int64_t end = 0;
    };
    std::optional<LineBytes> lineBytes(int64_t index) const;
    void resetTable();
    bool loadHeadwordList(const std::string& listPath);
    // The cached table, when it is valid for the file and the dictionary's count.
    bool loadCachedTable(const std::string& indexPath, int64_t dictLines);
    // Whether the line starts of the file's first block are where a scan of its UTF-16 units
    // puts them, each a whole unit after a line end: a table made of its bytes is not.
    bool fitsUtf16Lines(const std::vector<uint32_t>& table) const;
    bool scanPlainFile(LineIndexOwner* owner);
    bool scanUtf16File(LineIndexOwner* owner);
    bool scanDictionaryRecords(const LineIndexDict& dict, LineIndexOwner* owner);
    bool scanDictdRecords(const LineIndexDict& dict);
    void writeTable(const std::string& indexPath) const;
    // Refills the block from the offset: the bytes held, -1 when the file cannot be read.
    int64_t readBlock(int64_t offset);

    std::string mPath;
    CFStringEncoding mEncoding = Encoding::MacRoman;
    int64_t mFileSize = 0;
    std::unique_ptr<char[]> mBlock;
    int64_t mBlockStart = 0;
    int64_t mBlockLength = 0;
    std::vector<uint32_t> mLines;
    std::vector<EntryOffset> mEntries;
    std::atomic<int64_t> mLineCount { 0 };
    std::atomic<bool> mBusy { false };
    std::atomic<bool> mCancel { false };
    Source mSource = Source::None;
    std::string mFailure;
};

// The table capacity a scan starts with for a file of that size (one line in 57 bytes), and
// the capacity after it filled: never fewer than 1,024 entries, so that small files grow too.
int64_t initialLineTableCapacity(int64_t fileSize);
int64_t grownLineTableCapacity(int64_t capacity);
