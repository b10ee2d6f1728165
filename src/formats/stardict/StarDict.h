#pragma once

// A StarDict dictionary: "<base>.ifo" (title, counts), a sorted headword index "<base>.idx" (or
// ".idx.gz"), records "headword NUL offset:be32 size:be32", and the entry texts in "<base>.dict"
// or the dictzip "<base>.dict.dz". The index is never held in memory: a catalog of at most 200
// sampled index points, kept in "<base>.ctl", narrows a query to at most three byte ranges.
//
//   StarDict dict("/data/Dicts/stardict/freedict-jpn-eng");   // the folder or its data file
//   dict.MakeIndex(nullptr);                                   // counts, languages, catalog
//   dict.FindEntries(u"食べる"_s, nullptr, &matched)           // one root row, items 1

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "engine/index/GramIndex.h"
#include "engine/dict/ZDict.h"
#include "util/files/DZFile.h"

inline constexpr int kStarCatalogItems = 200;

// One sampled index point: the headword's first 6 bytes (NUL-padded), its record number and the
// record's offset in the uncompressed index.
struct StarCatItem {
    char key[8];
    uint32_t entry;
    uint32_t offset;
};

// The catalog as the ".ctl" file stores it: 3204 bytes, integers little-endian.
struct StarCatalog {
    int16_t items = 0;
    uint8_t restarted = 0; // the bytes from point 0 to point 1 do not sort with the rest
    uint8_t spare = 0;
    StarCatItem catItems[kStarCatalogItems] = {};
};
inline constexpr int64_t kStarCatalogFileSize = 3204;

// A byte range of the index [start, end).
struct IdxRange {
    int64_t start = 0;
    int64_t end = 0;
};

// The ".ifo" keys the reader uses.
struct StarDictInfo {
    std::string bookName; // empty when its line is 256 bytes or longer
    std::string description;
    int64_t wordCount = 0;
    int64_t idxFileSize = 0;
    bool idxFileSizeGiven = false;
    bool idxOffsetBits64 = false; // "idxoffsetbits=64": offsets this reader cannot read
    // The texts of the .dict lie in the order of the .idx (dictd conversions mark this), so a
    // prefix's entries share few compressed chunks.
    bool dataInIndexOrder = false;
};
// The .ifo line that marks data in the index's order; other readers ignore the unknown key.
inline constexpr char kStarDictDataInIndexOrder[] = "dataorder=index";
// Reads "bookname=", "description=", "wordcount=", "idxfilesize=" and the data order mark
// (keys ignoring case); an unreadable file gives an empty StarDictInfo.
StarDictInfo readStarDictIfo(const char* path);

// The name's last path component without the packaging affixes of downloaded StarDict files:
// "stardict-comn_sdict05_Foo-2.4.2.dict.dz" -> "Foo.dict.dz".
std::string stripStarDictNameAffixes(const std::string& name);
// An underscore before each capital A-Z after the first character whose preceding character is
// no separator: "FooBar.dict" -> "Foo_Bar.dict". At most maxBytes bytes.
std::string separateCapitalisedWords(const std::string& name, size_t maxBytes);
// The language pair named by the dashes or underscores of a name ("stardict-en-ru" -> 0, 7),
// (-1, -1) when it names none.
std::pair<int16_t, int16_t> starDictLanguagesFromName(const char* name);

// The names of authors whose dictionaries the short name is prefixed with (and whose entries are
// cleaned of their marked spans). Empty by default; the application may fill it.
std::vector<std::string>& starDictAuthorKeywords();

// Catalog ranges of a key, [start, end) byte ranges of the index that hold every headword
// beginning with the key: the leading block of a restarted catalog, and the points around the
// key (the range after the last point of a full catalog running to indexSize); at most two,
// never overlapping.
std::vector<IdxRange> findIdxRanges(const StarCatalog& catalog, const char* key, int64_t indexSize);
// Where a run of records lies: [start, end) bytes of the index from a catalog point, and the
// number of the record at start. The records first to first + count lie inside the span when
// the index holds them: a 10-point catalog over records 0, 100, ..., 900 gives (250, 10) the
// span from point 2 (record 200) to point 3 (record 300).
struct IdxSpan {
    int64_t start = 0;
    int64_t end = 0;
    uint32_t firstEntry = 0;
};
IdxSpan starCatalogSpan(
    const StarCatalog& catalog, uint32_t first, uint32_t count, int64_t indexSize);
// The catalog of a whole index; index holds indexSize bytes followed by a NUL.
StarCatalog buildStarCatalog(const char* index, int64_t indexSize);
// A stored catalog fits an index of that size: 10 to 200 points, offsets ascending within the
// index, and a catalog of fewer than 200 points ending at the index size.
bool starCatalogFits(const StarCatalog& catalog, int64_t indexSize);
// The catalog's 3204 file bytes and back (nothing for another size).
std::string starCatalogBytes(const StarCatalog& catalog);
std::optional<StarCatalog> starCatalogFromBytes(const std::string& bytes);

// One index record in a byte range: the headword and where its entry lies.
struct IdxRecord {
    const char* headword;
    uint32_t offset;
    uint32_t size;
};
// Walks the records of index bytes; a record cut short ends the walk.
class IdxRecordWalker {
public:
    IdxRecordWalker(const char* bytes, int64_t length)
        : mAt(bytes)
        , mEnd(bytes + length)
    {
    }
    std::optional<IdxRecord> next();
    // Offset of the next record from the start of the bytes.
    const char* position() const { return mAt; }

private:
    const char* mAt;
    const char* mEnd;
};

// The codes (utf8FoldedCharCode) of the characters of a headword that its searches compare,
// delimiters left out, into codes.
void headwordCodes(const char* headword, std::vector<uint64_t>& codes);

// Bytes of a data file read at once for several entries, so that entries that lie close
// together in the data cost one read rather than one each.
class DataRun {
public:
    struct Span {
        uint32_t offset;
        uint32_t size;
    };
    // Entries join a run while they begin within this many bytes after those before them.
    static constexpr int64_t kGap = 4096;
    static constexpr int64_t kMaxBytes = 256 << 10;

    // The entry's bytes when the run holds them whole.
    std::optional<std::string_view> entry(uint32_t offset, uint32_t size) const;
    // Reads the run of spans[first] and of the spans after it, in their order, that begin
    // inside or within kGap after the bytes before them: kMaxBytes at most, up to the data's
    // end. A lone span, or a run the data cannot give whole, leaves the run empty: its entries
    // are then read one by one, as the data gives them.
    void read(DZFile& data, std::span<const Span> spans, size_t first);
    // The bytes of spans[at] from this run, or from the run read now from it when this one
    // does not hold them; nothing when no run can (the caller reads the entry on its own).
    std::optional<std::string_view> take(DZFile& data, std::span<const Span> spans, size_t at);

private:
    int64_t mStart = 0;
    // Filled by the read whole: not zeroed before it.
    std::unique_ptr<char[]> mBytes;
    size_t mSize = 0; // 0: the run holds nothing
    size_t mCapacity = 0;
};

class StarDict : public CZDict {
public:
    static constexpr int64_t kMaxEntrySize = 1'000'000;

    // path: a ".dict"/".dict.dz" file, or a folder holding one. Opens nothing but the ".ifo";
    // IsValid tells whether the files were found.
    explicit StarDict(const char* path);
    ~StarDict() override;

    bool IsValid() const { return mValid; }
    // The ".idx", else the ".idx.gz" beside the data; made once, as every index read asks.
    const std::string& IdxPath();
    std::string IfoPath() const;
    std::string InformationFilePath() const override;
    std::string CtlPath() const;
    std::string DataPath() const;
    const std::string& Description() const { return mDescription; }
    bool NameInFileName() const { return mNameInFileName; }
    // The name the dictionary had when its data file's name was shown instead of its
    // bookname; empty when it shows no bookname.
    const std::string& FormerName() const { return mFormerName; }

    // Counts, languages and catalog: non-zero when the dictionary can be searched.
    int MakeIndex(CProgressT* progress) override;
    const char* GetKindName(char* text, int64_t size) const override
    {
        return CopyKindName(text, size, "StartDict");
    }
    char* GetIndexFile(char* text, int64_t size) override;
    // The dictionary's folder when its name is in its file names, else the data, ".idx" and,
    // when present, ".ifo" and ".ctl" files; nothing without the index.
    std::vector<std::string> ExportFiles() override;
    int32_t CountEntries();
    bool DetectLanguages();

    // The catalog: loaded from the ".ctl" when it fits the index, else built and written. The
    // number of points, 0 when the index cannot be read.
    int initCatalog(bool force);
    const StarCatalog& Catalog() const { return mCatalog; }
    int64_t IndexSize() const { return mIndexSize; }

    // The index's real size (the .idx's, or what the .idx.gz inflates to); a size the .ifo
    // claims that differs is reported. 0 when a compressed index has no claimed size.
    int64_t CheckedIndexSize(const StarDictInfo& info);
    // The .idx held open for the reads of one walk: opened at its first read, closed with it.
    class IdxReads {
    public:
        IdxReads() = default;
        IdxReads(const IdxReads&) = delete;
        IdxReads& operator=(const IdxReads&) = delete;
        ~IdxReads();
        // The descriptor of the path, opened now unless it is already: -1 when it cannot be.
        int descriptor(const std::string& path);

    private:
        int mDescriptor = -1;
    };
    // Index bytes [start, end), an end past the index cut to its size; nothing when unreadable.
    // A plain .idx is read through reads when given, else opened for this read alone.
    std::optional<std::string> ReadIdxRange(int64_t start, int64_t end, IdxReads* reads = nullptr);
    // The same into a buffer the caller keeps across reads: false when unreadable.
    bool ReadIdxRange(int64_t start, int64_t end, std::string& bytes, IdxReads* reads);
    std::optional<std::string> LoadIdx() { return ReadIdxRange(0, mIndexSize); }
    // The span of the records first to first + count (starCatalogSpan over this catalog).
    IdxSpan CatalogSpan(uint32_t first, uint32_t count);
    // The index bytes of that span and the number of their first record.
    struct IdxEntries {
        std::string bytes;
        uint32_t firstEntry = 0;
    };
    std::optional<IdxEntries> ReadIdxEntries(uint32_t first, uint32_t count);
    // The entry text of a record from the open data file; nothing when larger than
    // kMaxEntrySize, outside the data or cut short.
    std::optional<std::string> readTextEntry(DZFile& data, uint32_t offset, uint32_t size);
    // The same into a buffer the caller keeps across reads: false when it cannot be read.
    bool readTextEntry(DZFile& data, uint32_t offset, uint32_t size, std::string& text);
    // The data file, opened on first use and then shared by every search on any thread, so
    // that its chunk cache serves them all. Null when it cannot be opened, or when it was
    // replaced or changed on disk since: that call fails (named in the log) and the next one
    // opens the file afresh.
    std::shared_ptr<DZFile> dataFile();
    // A dictzip data file of this size is read from an inflated copy beside its index
    // ("<idx>-text"), made when it is indexed: entries scattered over the file would each
    // inflate a chunk. Smaller files take few chunks (and are not opened to index them); larger
    // ones would take more disk than the reads are worth.
    static bool WantsInflatedCopy(int64_t compressedSize)
    {
        return compressedSize >= (int64_t { 256 } << 10)
            && compressedSize <= (int64_t { 64 } << 20);
    }
    std::string InflatedCopyPath() const { return mPlainIdxPath + "-text"; }

    // --- Searches (StarDictSearch.cpp) ---
    // Once indexed with its catalog, a search keeps nothing in the dictionary (its reads are
    // positional, the shared data file serves several at once): searches run at the same time.
    bool SearchesAtOnce() const override { return mSearchesAtOnce; }
    // The character-pair index of the headwords ("<idx>-grams", see GramIndex) for contains
    // and ends-with: opened when it was made from the .idx as it is, else built and written.
    // False (those searches read every record) for a compressed index or when it cannot be
    // made.
    bool LoadHeadwordGrams();
    const GramIndex* HeadwordGrams() const { return mHeadwordGrams.get(); }
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // Every entry of the key is written whatever the fit; the fit returned is the key's length.
    bool StyledSearchReadsFit() const override { return false; }
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // A headword equals the word, compared as the search compares (letter case, and the
    // delimiters in the same places).
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // HTML of the entries whose headword holds the word as a whole word; nothing when the data
    // cannot be read.
    std::optional<QString> ArticleForLink(const QString& word) override;
    // ArticleForLink as plain text.
    std::optional<QString> GetArticleText(const QString& query, int maximumCount) override;
    // "word [reading]: text" (or "reading: text") from the entry whose headword is the word.
    std::optional<QString> LookupWithReading(const QString& word, const QString& reading) override;

    // Every record as one line "headword: text\n" (line ends inside the text as tabs, those at
    // its end dropped) into "<gDataFolder>MDICT_files/<folder>/<data file>.txt", replacing it
    // whole. The records walked (unreadable texts are logged and left out), 0 on failure.
    int32_t ExportForMdict() override;
    // The file ExportForMdict writes; names that would leave the export folder, hide the file
    // or name nothing are made plain ("dictionary" for none). Empty without a data folder.
    QString MdictExportPath() const override;

    // --- Entry lines of the file viewer (StarDictLines.cpp) ---
    // Each writes at most size - 1 bytes and a NUL into text, never cutting a character.
    //
    // Record entry (0-based) as one plain-text line "headword: text", markup dropped and line
    // breaks as blanks; the length, -1 when the record or its text cannot be read.
    int64_t FormatEntry(int32_t entry, char* text, int64_t size);
    // FormatEntry's length, 0 for a record that cannot be read.
    using CZDict::ReadEntryLine;
    int64_t ReadEntryLine(int32_t entry, char* text, int64_t size);
    // FormatEntry reduced once more to plain text (entities that decoded to markup); 0 when
    // nothing was written.
    int64_t ReadEntryLinePlain(int32_t entry, char* text, int64_t size);
    // The records first to first + count as lines "headword: text\r", each text at most 1024
    // bytes (cut at a blank), without a leading repeat of its headword, its line breaks and tabs
    // as blanks (join: its markup dropped too); as many whole lines as fit. The length written.
    int64_t ReadEntryLines(int32_t first, int32_t count, char* text, int64_t size, bool join);
    // The viewer shows the records (ReadEntryLines, joined when formatted) as lines in UTF-8.
    bool ReadsViewerRanges() const override;
    LineIndexDict LineIndexFacts() override;
    std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first, int64_t count,
        bool formatted, char* text, int64_t size) override;

private:
    // The name shown for the given one: a bookname as its maker wrote it, any other name
    // without the affixes of its package and with its words set apart, cut to the name's room.
    std::string ShownName(const std::string& given, bool bookName) const;

    // The whole index for the steps of MakeIndex: read by the first step that needs it and
    // then shared, so that loading reads it and counts its records once.
    class WholeIdx {
    public:
        explicit WholeIdx(StarDict& dict)
            : mDict(dict)
        {
        }
        // The index bytes; null when they cannot be read.
        const std::string* bytes();
        // The number of records they hold; nothing when they cannot be read.
        std::optional<int32_t> records();

    private:
        StarDict& mDict;
        bool mRead = false;
        std::optional<std::string> mBytes;
        std::optional<int32_t> mRecords;
    };
    int32_t CountEntries(WholeIdx& index);
    int initCatalog(bool force, WholeIdx& index);
    bool LoadHeadwordGrams(WholeIdx& index);
    // Writes the inflated copy when the data file wants one and has none made from it as it
    // is; without it, reads go through the compressed chunks.
    void PrepareInflatedCopy();

    enum class WalkStep { Next, EndRange, EndAll };
    // Reads each range and calls visit(record, range number) for its records in order.
    template <typename Visit> void WalkRanges(const std::vector<IdxRange>& ranges, Visit visit);
    // Calls onMatch(record) for each headword that matches the key in the mode (false ends the
    // scan); in the modes that stop at a whole match, the first headword after one that does not
    // match ends its range. Whether any headword matched whole.
    template <typename OnMatch>
    bool ScanMatches(const std::string& key, SearchMode mode, OnMatch onMatch);
    // Calls visit(record) for the records at the index positions, ascending, until it says
    // EndAll; a position that holds no whole record is passed over.
    template <typename Visit> void WalkPositions(const std::vector<uint32_t>& positions, Visit visit);
    // The positions of the records whose headword may hold the query, from the gram index;
    // nothing when there is none, the .idx changed since it was made, or it cannot narrow.
    std::optional<std::vector<uint32_t>> HeadwordCandidates(const QString& query);
    // The ranges to scan for a key in the mode: the whole index in Contains and EndsWith.
    std::vector<IdxRange> RangesFor(const char* key, SearchMode mode);
    bool EnsureCatalog();
    // The entry text as the searches show it: spans of the author's dictionary removed. Read
    // from the data unless held gives its bytes.
    std::optional<std::string> ReadSearchEntry(
        DZFile& data, const IdxRecord& record, std::optional<std::string_view> held);
    std::string FormatLinked(std::string text, const char* headword, const char* dataPath) const;

    bool mValid = false;
    bool mSearchesAtOnce = false;
    int16_t mIdxState = -1; // -1 not tested, 0 ".idx", 1 ".idx.gz"
    bool mNameInFileName = false;
    std::string mFormerName;
    bool mCleansSpans = false;
    int64_t mIndexSize = 0;
    std::string mDataPath;
    // The ".idx" beside the data (of an empty path until one is set), and its ".gz".
    std::string mPlainIdxPath = ".idx";
    std::string mGzIdxPath = ".idx.gz";
    std::string mDescription;
    StarCatalog mCatalog;
    std::mutex mDataLock;
    std::shared_ptr<DZFile> mData;
    std::unique_ptr<GramIndex> mHeadwordGrams;
    IndexedFileStamp mHeadwordGramsStamp;
};
