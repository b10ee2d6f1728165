#pragma once

// KanjiVG stroke data as kanji data lines: one line per kanji, its hexadecimal code, ':', the
// stroke paths separated by '/', then optionally 'X' and the stroke-number positions
// "x,y;x,y..." (KanjiVG units, 109 x 109 box, y down):
//   98df:M52.75,10.5c0.11,0.98.../M52.75,16.25c...X44.25,10.50;61.50,19.63;...
// The files are indexed by code on first use; a lookup reads one line from disk.
//
//   KVGDataBase data;                   // the bundled "kvg_data"
//   char line[kKvgLineBufferSize];
//   if (data.FindLine(0x98DF, line)) drawKvgKanji(painter, line, true, -1, rect);

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <QString>

class LArray;

// The line buffer a lookup needs: at most kKvgLineBufferSize - 1 bytes of a line are read.
inline constexpr int kKvgLineBufferSize = 8000;

// One catalog item: the low 16 bits of a line's code and where the line begins.
struct KvgCatalogEntry {
    uint16_t code = 0;
    int64_t offset = 0;
};

// The index of one file of kanji data lines, built at the first lookup. It stays while the
// lookups name the same unchanged file (same size and modification time); another or a
// changed file is indexed anew, so offsets are never read from a file they do not belong to.
class KvgLineIndex {
public:
    KvgLineIndex();
    ~KvgLineIndex();
    KvgLineIndex(const KvgLineIndex&) = delete;
    KvgLineIndex& operator=(const KvgLineIndex&) = delete;

    // Copies the code's line of the file into buffer (kKvgLineBufferSize bytes); false when
    // the file is missing or has no line for the code.
    bool find(const std::string& path, uint16_t code, char* buffer);
    void clear();

private:
    std::unique_ptr<LArray> mCatalog; // sorted by code
    std::string mPath;
    std::filesystem::file_time_type mModified {};
    std::uintmax_t mSize = 0;
};

// One data set of kanji data lines with its own index.
class KVGDataBase {
public:
    // Copies the line of the code into buffer (kKvgLineBufferSize bytes), NUL-terminated;
    // false when the data file is missing or has no line for the code (the buffer then holds
    // whatever the index build left in it).
    bool FindLine(uint16_t code, char* buffer);
    // 13 and 15 select the data folder's "kvg_data-2013" and "kvg_data-2015" when present,
    // any other value the bundled "kvg_data". Empties the index: the next lookup rebuilds it.
    void SetDatabase(int id);
    int databaseID() const { return mDatabaseID; }
    // The file the data set reads now; empty when there is none to read.
    std::string dataFilePath() const;

private:
    KvgLineIndex mIndex;
    int mDatabaseID = 0;
};

// The line of the code from the bundled "kvg_data", through one index for the whole process.
// Main thread only.
bool findKvgLine(uint16_t code, char* buffer);

// The per-kanji files in the data folder: "<data>/kvg/04e00.kvg" and
// "<data>/kvg-2015-all/04e00.svg" for U+4E00.
QString kvgFilePath(uint16_t code);
QString kvgSvgFilePath(uint16_t code);

// Stroke paths and number positions of two kanji data lines (both cut at their 'X').
struct KvgLineCounts {
    int pathsA = 0;
    int numbersA = 0;
    int pathsB = 0;
    int numbersB = 0;
};
// All counts 0 when either line is null.
KvgLineCounts compareKvgLines(char* lineA, char* lineB);

// The main window calls it once after loading; the data is indexed lazily, so it does nothing.
void kvgPrepare();
