#pragma once

// The base of the line-based Shift-JIS text dictionaries (the keyed EDICT-style dictionaries
// and the kanji dictionary): the ".idxn" key index path, the line-offset table, the title and
// creation date from the first line, the whole text in memory, the conversion of a dictionary
// file from another Japanese encoding into Shift-JIS, and the hooks of a stepwise search that
// the subclasses fill in. A stepwise search's state is its caller's (TextSearchStep), so that
// several searches may read one dictionary at once.
//
//   first line "？？？ /EDICT, ... Dictionary Files/.../Created: 2021-02-03/"
//     -> title "EDICT, ... Dictionary Files", creation date "2021-02-03"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/dict/ZDict.h"
#include "util/text/PascalStrings.h"

class TDict : public CZDict {
public:
    static constexpr int16_t kNoSearchType = -5;

    // One stepwise search, held by its caller: the key (length-prefixed, shortened as the search
    // retries), the search type and the entries found, in the order found.
    struct TextSearchStep {
        unsigned char query[kPascalBufferSize] = {};
        int16_t type = kNoSearchType;
        std::vector<int32_t> found;
    };

    // Japanese-English, Shift_JIS X0213, the index path beside the data file, the display name
    // from the path and the title from the first line.
    explicit TDict(const char* path);
    ~TDict() override;

    // Base: finds nothing (0).
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // From the first line: the digits and '-' after "Created:" ("created" too), else the first
    // word starting with a digit or '-' when more than 6 date characters follow ("5Mar2012" gives
    // "5 Mar 2012"); without either, the file's modification date.
    bool GetCreationDate(char* text, int64_t size) override;
    // The file's size, asked afresh every time.
    int64_t GetDataSize() override;
    const char* GetDataPath() const override;
    // The ".idxn" path; null for a null text or one that does not fit.
    char* GetIndexFile(char* text, int64_t size) override;
    // Every subclass opens or builds its own index.
    int MakeIndex(CProgressT* progress) override = 0;
    // The whole data file, read once (by the first thread that asks; the others wait for it) and
    // kept until the dictionary takes a rebuilt index (DropText); null when it cannot be read.
    const char* GetText(int64_t& length) override;
    // The line at offset of the whole text, as CZFile::ReadLine reads it: it ends at NUL, LF or
    // CR, at most size - 1 bytes are stored and a NUL after them. The bytes stored, -1 when the
    // text ends before any byte, the offset lies outside it or the text cannot be read. Keeps no
    // position: any number of threads may read at once.
    int64_t ReadTextLineAt(int64_t offset, char* text, int64_t size);
    // A text dictionary's Unicode search is SearchString without the exact flag.
    int32_t SearchUnicode(const QString& query, CProgressT* progress, CUniBuffer& output,
        int16_t* length, const SearchSettings& settings = currentSearchSettings()) override;

    // No entries, no line offsets, Shift_JIS X0213. (Named apart from CZFile::Reset, which
    // closes the file.)
    virtual void ResetDict();
    // A search of the type for the query (may be null); base: nothing found, the kanji
    // dictionary runs a coded search.
    virtual TextSearchStep StartSearch(int16_t type, const unsigned char* query);
    // Opens the data file read-only (it stays open): true when that works.
    virtual bool CanOpen();
    // The formatted hits of the NUL-terminated Shift-JIS query; fit holds the shortest match on
    // entry and the length matched on return, count the hits. Base: empty.
    virtual std::string SearchToString(
        const char* query, int16_t* fit, int16_t* count, CProgressT* progress);
    // Converts the query to Mac Japanese (2..254 bytes), searches with SearchToString (fit at
    // least 2, or the given minimum) and appends the hits to output. fit receives the length
    // matched, exact (may be null) whether that is the whole query. The hits; 0 when the match
    // is shorter than the minimum or the query does not convert.
    virtual int32_t SearchString(
        const QString& query, CProgressT* progress, CUniBuffer& output, int16_t* fit, bool* exact);
    virtual int32_t Reserved();
    // The space before the readings of a kanji line: from the eighth byte, the first space not
    // followed by a code-field letter (B..Z other than D, J, R, T, V). Null when none.
    virtual const char* FindReadingsStart(const char* line) const;
    // Base: 0; the kanji dictionary tries the search's query and records what it found.
    virtual int32_t TryMatch(TextSearchStep& search);
    // lineOffsets[index] for 0 <= index < entry count (and inside the table), else -1.
    virtual int32_t LineOffset(int32_t index) const;
    virtual const char* GetDisplayName() const;
    // The name as a length-prefixed string, kept in this dictionary until the next call.
    virtual const unsigned char* GetNamePascal();
    // TryMatch with ever shorter prefixes of the search's query (down to 2 bytes) until one
    // matches: what that gave, 0 when none did.
    virtual int32_t NextMatch(TextSearchStep& search);
    // Base: nothing; the kanji dictionary allocates its tables.
    virtual void InitTables();
    // Converts the file at path in place into Shift-JIS when it is in a Japanese encoding the
    // loaders convert (or in UTF-8, only with a progress reporter), then drops the key index
    // whose addresses no longer fit. False when a conversion failed.
    virtual bool ConvertToShiftJIS(const char* path, CProgressT* progress);
    virtual int64_t GetTextSize();
    // 0: a search's entries are its caller's (TextSearchStep).
    virtual int32_t GetFoundIndex() const;

    const std::string& GetIndexPathString() const { return mIndexPath; }

protected:
    // Forgets the whole text, which is read again at its next use: for a caller that holds the
    // dictionary alone (its file replaced, its index rebuilt).
    void DropText();

    std::vector<int32_t> mLineOffsets; // one per entry; filled by the subclasses
    uint32_t mKanjiValue = 0; // the kanji dictionary's own
    std::string mIndexPath; // the data path followed by ".idxn"

private:
    std::mutex mTextLoad; // one load of the text at a time
    std::unique_ptr<char[]> mText; // the whole file, once GetText loaded it
    int64_t mTextLength = 0;
    // Set once mText and mTextLength are in place: a reader that sees it sees them.
    std::atomic<bool> mTextLoaded { false };
    unsigned char mNamePascal[kPascalBufferSize] = {};
};
