#pragma once

// A catalogued text dictionary ('cdic'): one ".dic" file, plain or a dictzip ".dic.dz", that
// begins with a catalog of key=value lines, then a sampled key index after "index=", and ends
// with dict-size bytes of article data sorted by search key. A search reads only the stretch
// between the samples around the key and keeps the records of the best match level.
//
//   dict-lines=2
//   encoding=UTF-8
//   dict-size=24
//   index=cat\x1Bn0 1\x1B0
//   cat\tkatze\ndog\thund\n
//
// Plain records are lines; compressed records end in NUL and hold "headword LF body", the body
// in brace-tag markup.
//
// Every search and read opens a file of its own on the path and keeps its counts to itself, so
// any number of them may run at once; only opening the dictionary again changes it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/dict/ZDict.h"

class CUniBuffer;

// The two letters of a language pair, the source's in the high byte: 'j' Japanese, 'r'
// Russian, 'f' French, 'd' German, 'u' Ukrainian, 'e' any other. (1, 0) gives 'je'.
uint16_t languagePairCode(const DictLanguages& languages);

class CDictionary : public CZDict {
public:
    // Sample keys keep at most this many bytes.
    static constexpr int kSampleKeyBytes = 6;
    // Records are read with at most this many bytes.
    static constexpr int64_t kRecordSize = 64000;
    // SearchText flags: only whole-word matches of the whole key; entries copied as they are
    // instead of as highlighted HTML; stop at the first whole-key match written.
    static constexpr int kWholeWordsOnly = 0x04;
    static constexpr int kCopyAsIs = 0x10;
    static constexpr int kStopAtWholeMatch = 0x20;

    struct Sample {
        char key[8];
        int64_t offset; // relative to the start of the data
        int64_t recordNumber;
    };

    // Kind 'cdic'; opens the path when given. A file that cannot be read leaves it invalid.
    explicit CDictionary(const char* path);
    ~CDictionary() override;

    // What a buffer search kept: the entries written, and whether a line matched the whole key
    // as a word.
    struct BufferHits {
        int32_t count = 0;
        bool exact = false;
    };

    // Reads the catalog and the samples afresh; true when the dictionary is valid.
    virtual bool Open(const char* path);
    bool IsValid() const { return mValid; }
    bool SearchesAtOnce() const override { return true; }
    // Worked out by the first caller; the others wait for it.
    int32_t GetStamp() override;

    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    SearchResult FindEntries(const QString& query, CProgressT* progress, int16_t* matched,
        const SearchSettings& settings = currentSearchSettings()) override;
    // A record's headword is the word, compared by their search keys as the search compares
    // (ASCII case, Russian case, the ignored characters): the part before the article, an
    // EDICT line's headword without its marks, the sort key of a sort-key dictionary. The
    // records are read from the last sample below the word's key to where their keys pass it.
    //   cdic.HasWord(u"ice cream"_s)   // -> true: "ice cream\tмороженое"
    //   cdic.HasWord(u"ice"_s)         // -> false: only inside that headword
    bool HasWord(
        const QString& word, const SearchSettings& settings = currentSearchSettings()) override;
    // Opens again; nothing is written. Non-zero when valid.
    int MakeIndex(CProgressT* progress) override;
    // The one file: it carries its catalog and sample index itself.
    std::vector<std::string> ExportFiles() override;
    const char* GetKindName(char* text, int64_t size) const override;
    // The catalog's dict-lines, else the non-empty records counted once.
    int32_t GetEntryCount() const override;
    int32_t GetCount() const override { return GetEntryCount(); }
    // The whole uncompressed file, read once and kept while the file's size is unchanged; a text
    // handed out stays readable while the dictionary lives.
    const char* GetText(int64_t& length) override;
    // The buffer search of the query, its text appended to output (SearchUnicodeText).
    int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings()) override;

    // The entries of the best match of the query as text appended to output: the entries
    // written, 0 when nothing matched. fit holds the least match on entry and the best on
    // return; exact (may be null) tells whether a hit matched the whole key as a word.
    int32_t SearchUnicodeText(const QString& query, int16_t* fit, bool* exact, CUniBuffer& output,
        const ResultFormat& format = currentSearchSettings().format);
    // The entries of the best match of the key (in the dictionary's encoding) as highlighted
    // HTML lines, or as they are with kCopyAsIs, in at most capacity bytes with a NUL: the best
    // match length in key bytes, 0 for none, -2 when the data cannot be positioned. hits (may
    // be null) receives what was kept.
    int64_t SearchText(const char* key, char* buffer, int64_t capacity, int64_t minimum, int flags,
        BufferHits* hits = nullptr, const ResultFormat& format = currentSearchSettings().format);
    // The record of the key's range whose search key shares the longest prefix with the key's
    // (the first on ties): its record number, 0 when there is none. best receives that prefix's
    // length, tail (may be null) at most 20 bytes after the record key's first 0x01 (':').
    int64_t FindBestLine(const char* key, int64_t* best, std::string* tail) const;
    // The headword of the next line of a file open on the dictionary into out (256 bytes): 1,
    // 0 when the line has none, -1 at the end.
    int ReadNextHeadword(CZFile& file, char* out) const;

    // The file range [start, end) holding the records whose search key may match key: between
    // the last sample below the key and the first above it; samples equal to the key widen it.
    // Without samples the whole data. The key is made a search key first unless normalised.
    // firstRecord (may be null) receives the number of the range's first record.
    bool FindSampleRange(const char* key, int64_t keyLength, int64_t* start, int64_t* end,
        bool normalised, int64_t* firstRecord = nullptr) const;
    // The headword key of a record into out (at least 256 bytes): its length, 0 for none
    // (comments beginning with ';', keys shorter than 2 bytes).
    int64_t ExtractHeadword(const char* record, int64_t length, char* out) const;
    // The language search keys are made in, from the encoding or else the language pair.
    int16_t GetSearchLanguage() const;
    // The record at a file offset as one line of plain text ending in CR, in at most capacity
    // bytes with a NUL: its length with the CR, 0 when it cannot be read.
    virtual int64_t GetEntryTextAt(int64_t offset, char* buffer, int64_t capacity);
    // count + 1 records from a file offset as plain text lines ended by CR, the records that do
    // not fit left out: the length of the text (NUL-terminated).
    int64_t ReadViewerLines(int64_t offset, int64_t count, char* buffer, int64_t capacity);
    // The viewer reads its records from the offsets its line index found, in the dictionary's
    // own encoding.
    bool ReadsViewerRanges() const override;
    LineIndexDict LineIndexFacts() override;
    CFStringEncoding ViewerRangeEncoding() const override;
    std::optional<int64_t> ReadViewerRange(const CFileBlock& block, int64_t first, int64_t count,
        bool formatted, char* text, int64_t size) override;
    // The brace-tag body as HTML with its empty link targets filled by their link texts: the new
    // body's length.
    int64_t RenderArticle(std::string& body, const std::string& headword) const;

    int64_t GetSampleCount() const { return static_cast<int64_t>(mSamples.size()); }
    const std::vector<Sample>& Samples() const { return mSamples; }
    int64_t DataStart() const { return mDictSize; }
    int64_t DataLength() const { return mDataLength; }

protected:
    virtual bool ReadCatalog();
    virtual bool ReadSamples(int64_t offset);
    bool IsCompressed() const;
    bool IsOxford() const { return mDictKind == DictKind::Oxford; }
    // Reads one record at the file's position (NUL-ended when compressed, else a line).
    int64_t ReadRecord(CZFile& file, char* text, int64_t size) const;
    // Opens the dictionary's file as a reader of the caller's own (several searches read at
    // once) and seeks to offset: false, with the file closed, when it cannot.
    bool OpenOwnReaderAt(CZFile& file, int64_t offset, int64_t bufferSize) const;
    // Opens a file of the search's own over the key's sample range with a read-ahead buffer and
    // seeks to its start: 1, 0 when the range is empty, -2 when it cannot be positioned (file
    // closed).
    int OpenRange(CZFile& file, const char* key, int64_t keyLength, int64_t* start, int64_t* end,
        int64_t* firstRecord = nullptr) const;
    // The record formatted by language (EDICT, dictd, gloss lines; kanjidic lines by their
    // own layout) into out (kFormatSize + 2 bytes), sense digits blanked: its length.
    int64_t FormatByLanguage(
        const char* record, int64_t length, int16_t language, char* out, bool romaji) const;
    // The language of the pair: the source, the target when the source is English (0).
    int16_t PairLanguage() const;
    // The buffer search's parts: the language its key is made in, the text of a line it
    // matches (scratch holds size bytes), and the text a kept line adds: the line formatted by
    // language, as it is with asIs, else as HTML with the match highlighted.
    virtual int16_t BufferKeyLanguage() const;
    virtual const char* BufferMatchText(const char* line, char* scratch, int64_t size) const;
    virtual std::string BufferEntry(const char* line, int64_t length, int64_t from, int64_t matched,
        bool asIs, const ResultFormat& format) const;
    void FreeSamples() { mSamples.clear(); }
    // Reads sample records ("word ESC n offset number", ended by ESC '0') from the file's
    // position until one lacks ESC n, keeping at most limit samples. A sample outside the data
    // or going back ends the table. Keys are the word's first bytes, ASCII lowered and double
    // bytes kept whole with foldKeys, else as they are.
    void ReadSampleRecords(CZFile& file, int64_t limit, bool foldKeys);
    // HTML text in the search's HTML style (font 597).
    static void AddHtml(CStyleTextHandler& output, const std::string& html);

    static constexpr const char* kOxfordFontOpen
        = "<font face=Georgia, Times New Roman, Times, serif>";
    static constexpr const char* kOxfordFontClose = "</font>";

    int64_t mDataLength = 0; // bytes of article data
    int64_t mDictSize = 0; // file offset of the article data
    char mIgnoreChars[256] = {};
    bool mIsSokr = false;
    bool mValid = false;
    std::vector<Sample> mSamples;
    int64_t mSampleCapacity = 0;
    // Filled on first use by whichever caller comes first (Open clears the count).
    std::mutex mStampLock;
    mutable std::mutex mCountLock;
    mutable std::optional<int32_t> mCountedEntries; // when the catalog gave no dict-lines
    std::mutex mWholeTextLock;
    std::unique_ptr<char[]> mWholeText;
    int64_t mWholeTextLength = 0;
    int64_t mWholeTextDataSize = -1; // the file size it was read at
    // Texts replaced after the file changed size, kept for the callers still reading them.
    std::vector<std::unique_ptr<char[]>> mRetiredTexts;

    static constexpr int64_t kSearchKeySize = 256;
    static constexpr int64_t kFormatSize = 64000;
    struct Query {
        char text[kSearchKeySize + 1] = {}; // the query in the dictionary's encoding
        int64_t textLength = 0;
        char key[kSearchKeySize + 1] = {}; // its search key
        int64_t keyLength = 0;
    };
    // One record that matched, and where.
    struct Match {
        int64_t recordStart = 0; // file offset
        const char* matched = nullptr; // the text matched on
        int64_t from = 0; // the match within it
        int64_t length = 0;
        const char* headword = nullptr; // compressed records: the part before the first LF
        int64_t headwordLength = 0;
        const char* body = nullptr;
        int64_t bodyLength = 0;
    };

private:
    // The search key of a query in the dictionary's encoding (length-prefixed); false when too
    // short.
    bool MakeQuery(const unsigned char* query, Query& out) const;
    // Walks the records of the query's range, calling keep for those of the best level and
    // reset when a new level opens. -2 when the range cannot be positioned.
    template <typename KeepRecord, typename OpenLevel>
    int WalkBestLevel(const Query& query, SearchMode mode, int64_t minimum, CProgressT* progress,
        KeepRecord keep, OpenLevel reset);
    // Writes one kept record into the output, by the dictionary's shape.
    void RenderEntry(const char* record, int64_t length, const Match& match,
        CStyleTextHandler& output, const SearchSettings& settings);
    // The search keys of a record's headword: the one the records are ordered by, and those of
    // its forms (the headword itself, or an EDICT line's forms and readings).
    struct HeadwordKeys {
        std::string order;
        std::vector<std::string> forms;
    };
    HeadwordKeys HeadwordKeysOf(const char* record, int64_t length) const;
    // The search key of length bytes of text.
    std::string SearchKeyOf(const char* text, int64_t length) const;
    // The sample's key folded as a query's key is.
    std::string SampleKeyOf(const Sample& sample) const;
    // The record as plain text (a compressed one rendered and reduced), CRs as blanks.
    std::string PlainRecord(const char* record, int64_t length) const;
};
