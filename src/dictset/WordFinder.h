#pragma once

// Finds, in a reverse-translation file held in memory, the line whose headword is the longest
// beginning of a Shift-JIS key: with the lines 日本 and 日本語, the key 日本語学 finds 日本語
// (fit 6 bytes). A sparse catalog of two-byte prefixes and offsets, extended while lines are
// read, narrows later look-ups to a short part of the file.
//
//   WordFinder finder(dataFolder + "Main.r");
//   char line[1024];
//   int16_t fit = 0;
//   finder.FindLine(key, &fit, line, sizeof line);   // -> bytes copied, 0 when none

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QByteArray>

// The bytes of line up to its NUL copied into destination with a NUL: at most size - 1 of
// them, never half of a double-byte character. The bytes copied.
int64_t copyWholeChars(char* destination, const char* line, int64_t size);

// How many bytes of key begin line, a double-byte character counting only as a whole. keyStop
// and lineStop (may be null) receive the byte at which each stopped, or 0 where a separator or
// a double-byte character other than kana and kanji stands.
int64_t keyLinePrefixLength(const char* key, const char* line, char* keyStop, char* lineStop);

// The text ends in one '.', not two: "Japan." yes, "etc.." no.
bool endsWithSingleStop(const char* text);

class WordFinder {
public:
    static constexpr int kCatalogCapacity = 2000;
    // A shorter file holds no useful entry: the finder becomes unusable.
    static constexpr int64_t kMinimumFileSize = 100;
    static constexpr int64_t kLineCapacity = 1024;

    // The part of the file that holds the candidates of a key: start to end (-1: the end of the
    // file).
    struct Range {
        int64_t start = 0;
        int64_t end = -1;
    };

    WordFinder() = default;
    explicit WordFinder(std::string path);
    WordFinder(const WordFinder&) = delete;
    WordFinder& operator=(const WordFinder&) = delete;

    void SetPath(std::string path) { mPath = std::move(path); }
    const std::string& GetPath() const { return mPath; }
    // Where the file is built from: the source's path, asked when the file is first prepared
    // (empty: none).
    using SourcePath = std::function<std::string()>;
    void SetSource(SourcePath source) { mSource = std::move(source); }

    // Loads the file when it is not in memory (building it first, on the first call, when it is
    // missing, empty or older than its source): whether the finder is usable. A file shorter
    // than kMinimumFileSize leaves the finder unusable for the rest of the run.
    bool Prepare();
    // Copies the line of the longest headword that begins key into out (at most outSize - 1
    // bytes, whole characters); fitLength receives the headword's length in bytes. Of two lines
    // with that headword the first is kept, unless only the later one ends in a single '.'. The
    // bytes copied; 0 (fit 0) when nothing matched or the finder is unusable.
    int64_t FindLine(const char* key, int16_t* fitLength, char* out, int64_t outSize);
    Range FindRange(const char* key) const;
    // Appends the line at offset to the catalog when it lies at least a step past the last
    // entry and begins with another prefix, and the catalog has room.
    void AddCatalogEntry(const char* prefix, int64_t offset);
    bool LoadCatalog();
    // Frees the file's memory; the catalog stays, for the next load of the same file.
    void Close();

    // 0 not loaded yet, -1 unusable for the rest of the run, else the entries.
    int64_t CatalogCount() const { return mCount; }
    int64_t CatalogStep() const { return mStep; }
    bool IsLoaded() const { return mLoaded; }

private:
    // Reads the whole file: whether it holds at least kMinimumFileSize bytes.
    bool LoadFile();
    // Builds the file from its source when it is missing, empty or older.
    void BuildWhenStale() const;

    std::string mPath;
    SourcePath mSource;
    QByteArray mText;
    bool mLoaded = false;
    std::array<int64_t, kCatalogCapacity> mOffsets {};
    std::array<std::array<char, 2>, kCatalogCapacity> mKeys {};
    int64_t mCount = 0;
    int64_t mStep = 0;
    int64_t mCatalogedSize = 0; // the file's size when its catalog was begun
};
