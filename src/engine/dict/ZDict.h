#pragma once

// The base of every dictionary kind: the buffered file over the dictionary's data file (CZFile)
// joined with the dictionary interface (CDict). A caller holding a CDict reaches the file-bound
// operations through the overrides here. CZDict declares the operations each kind fills in
// (search, entry lookup, article text, entry lines, sizes, index files) and writes the line index
// ".idxl": one host-order 32-bit offset per non-empty line.
//
//   a\n\nb  ->  .idxl entries {0, 3}

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "engine/dict/Dict.h"
#include "util/files/CZFile.h"

// Bytes of the regular files below the folder, subfolders included, symbolic links not followed;
// 0 when it cannot be read.
int64_t folderSize(const char* path);

// The whole content of the file at path (a compressed file's uncompressed bytes) in memory with
// a NUL after it, its length in length; null (length 0) when it cannot be read.
std::unique_ptr<char[]> readWholeContent(const char* path, int64_t& length);

// The capacity of the line-offset array after it filled at capacity entries: 1.5 times, and at
// least one more: 0 -> 1, 1 -> 2, 4 -> 6, 6 -> 9, 9 -> 13.
int64_t grownLineIndexCapacity(int64_t capacity);

class CZDict : public CZFile, public CDict {
public:
    // WriteLineIndex results.
    static constexpr int kLineIndexCannotOpen = -23;
    static constexpr int kLineIndexNoMemory = -108;

    // Languages unset, kind code 'cdic', kind 'dict'; with a path, SetPath.
    explicit CZDict(const char* path = nullptr);
    ~CZDict() override;

    // The file's path, then the default name from it; the index length becomes the data size.
    void SetPath(const char* path) override;
    // GetDataPath: one answer for callers holding the file and callers holding the CDict.
    const char* GetPath() const override;

    // Base: finds nothing (0).
    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT* progress,
        int16_t* fit, int64_t* total, const SearchSettings& settings = currentSearchSettings(),
        bool* wholeMatch = nullptr) override;
    // The entries whose headword matched the whole query (FindEntries), each read at its offset
    // and kept when its headword ends where the match ends (StarDict entries as plain text),
    // joined by CR, at most maximumCount of them. Nothing when the query did not match whole.
    virtual std::optional<QString> GetArticleText(const QString& query, int maximumCount);
    // Base: nothing.
    virtual std::optional<QString> LookupWithReading(const QString& word, const QString& reading);
    // One entry line at the current position: UTF-16 lines for encoding 0x100, else bytes.
    virtual int64_t ReadEntryLine(char* text, int64_t size);
    virtual int64_t ReadNextEntry(char* text, int64_t size);
    int64_t GetPosition() override;
    // The data file's date ("Mar 05, 2012"; text of 16 bytes at least).
    bool GetCreationDate(char* text, int64_t size) override;
    // The known length, taken from the file when not yet known.
    int64_t GetDataSize() override;
    // Data size, the index file, and the resources beside the data file ("res.pck", "res/").
    virtual int64_t GetTotalSize();
    virtual const char* GetDataPath() const;
    // The path of the kind's own index file into text (size bytes); base: empty. Null for null.
    virtual char* GetIndexFile(char* text, int64_t size);
    // What carries the dictionary to another machine, each path present: base, the data file
    // and its ".idxn" index, or nothing when either is missing.
    virtual std::vector<std::string> ExportFiles();
    // The first line of this sorted line file that begins with the key, copied into text (size
    // bytes): its length, 0 when a line sorting after the key or the end comes first. Sampled
    // line offsets, kept per dictionary, let later lookups start near the key.
    virtual int64_t FindKeyLine(const char* key, char* text, int64_t size);
    // Base: 0 (nothing to index).
    int MakeIndex(CProgressT* progress) override;
    // Base: null.
    const char* GetText(int64_t& length) override;
    // Writes GetDataPath + ".idxl": 0, kLineIndexCannotOpen when the data file cannot be read or
    // the index cannot be written (logged), kLineIndexNoMemory.
    virtual int WriteLineIndex();
    // Reads the ".idxl" file into offsets. False (offsets empty: rebuild it) when it is missing,
    // not a whole number of entries, older than the data file, or holds an offset that is not
    // ascending or lies past the data.
    virtual bool ReadLineIndex(std::vector<int32_t>& offsets);

    int32_t GetIndexLength() const { return mIndexLength; }
    int64_t GetClassData() const { return mClassData; }

protected:
    // GetDataPath followed by each suffix ("" for the data file itself) when every one of them
    // is there, else nothing.
    std::vector<std::string> PresentDataFiles(std::initializer_list<const char*> suffixes) const;
    // The ".idxl" path beside the data file.
    std::string LineIndexPath() const;
    // Replaces the ".idxl" file with the offsets in host order, atomically: 0, or
    // kLineIndexCannotOpen (logged).
    int WriteLineOffsets(const std::vector<int32_t>& offsets) const;

    int64_t mClassData = 0;
    int32_t mIndexLength = 0;

private:
    struct KeySample {
        int64_t offset;
        uint32_t value; // the line's first four bytes, big-endian
    };
    std::vector<KeySample> mKeySamples;
};
