#pragma once

// The handwriting databases and where they live.
//
// kanjiData.cdb, the compact database that recognition reads: 570-byte compact records, no
// header, record i for the kanji at position i of the kanji data's stroke-count order
// (kByStrokes). Its variants file ("kanjiData.cdb" + "v"): compact records for other ways of
// writing some kanji, built from the kanji map and gVariantTable when it is empty.
// kaniData.db, the full database: one 23,505,696-byte image of FullKanjiDatabase.
// All are raw memory images in host byte order.
//
// The program's resources (share/yomira) are read-only: what the program writes goes to the
// data folder (kanjiData.cdb, its variants file) and its "dev" folder (kaniData.db), and
// readers look there first, then in the resources.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "handwriting/KanjiData.h"

inline constexpr int kCompactRecordSize = sizeof(CompactKanjiData);
inline constexpr int kDatabaseWindow = 6555; // records the in-memory database holds
inline constexpr int kMaxVariants = 100;
inline constexpr int kFullDatabaseRecords = 7200;

// One variant: stroke `stroke` (0-based) of the kanji split (operation 1) or joined with the
// next (2); databaseIndex is the kanji's record index, resolved when the database loads.
struct VariantEntry {
    int16_t kanjiNumber = 0;
    uint8_t stroke = 0;
    uint8_t operation = 0;
    int16_t databaseIndex = 0;
};
extern std::array<VariantEntry, 21> gVariantTable;

// Statistics of the database build from samples (1201 32-bit counts).
struct SampleStatistics {
    std::array<int32_t, 100> directionHist {}; // segments by 45-degree code 0..7
    std::array<int32_t, 100> lengthHist {}; // segments by length / 25
    std::array<int32_t, 100> strokeHist {}; // samples by stroke count - 1
    std::array<int32_t, 100> segmentHist {}; // strokes by point count - 1
    std::array<std::array<int32_t, 100>, 8> directionLengthHist {}; // [code][length bin]
    int32_t bins = 0; // bins in use
};

struct FullKanjiDatabase {
    int16_t maxFigureCrossings = 0; // raised by every feature computation
    int16_t maxStrokeCrossings = 0; // likewise
    int16_t maxPoints = 0; // most points the build read for one kanji
    int16_t recordCount = 0; // positions of the stroke-count order to write to kanjiData.cdb
    std::array<uint8_t, 80> reserved {};
    SampleStatistics statistics;
    std::array<KanjiData, kFullDatabaseRecords> records {}; // record k: kanji number k
    int32_t padding = 0;
};
static_assert(sizeof(SampleStatistics) == 4804);
static_assert(offsetof(FullKanjiDatabase, statistics) == 88);
static_assert(offsetof(FullKanjiDatabase, records) == 4892);
static_assert(sizeof(FullKanjiDatabase) == 23'505'696);

// The process's full database (the build and the developer views fill it). Main thread only.
extern FullKanjiDatabase gFullKanjiDB;

// Where one database's files are read and written.
struct HandwritingDatabasePaths {
    std::string compact;
    std::string variants;
    std::string variantsOutput; // where a freshly built variants file goes; empty: nowhere

    // The data folder's files where they exist, else the resources'; new variants go to the
    // data folder.
    static HandwritingDatabasePaths installed();
};

// The kanji number at a position of the stroke-count order (a record index), -1 past it or
// while no kanji data is loaded.
int kanjiAtStrokeOrder(int position);
// The UTF-16 unit of kanji number n; 0 when there is none.
uint16_t kanjiCharacter(int kanji);

// kanjiData.cdb to read: the data folder's, else the resources'.
std::string compactDatabasePath();
// Where the program writes kanjiData.cdb and its variants file: the data folder.
std::string writableCompactDatabasePath();
std::string writableVariantsPath();
// kaniData.db in the data folder's "dev" folder (where it is written).
std::string fullDatabasePath();
// kaniData.db to read: the "dev" folder's, else the resources'.
std::string readableFullDatabasePath();
// handwriting-ja.txt to read: the "dev" folder's, else the resources'.
std::string samplesFilePath();

// The compact database in memory: the stroke count of every record (what the recogniser's
// stroke filter reads), a window of up to 6555 records read from the file in one block, and
// the variant records. Main thread only.
class CKanjiDataBase {
public:
    // Reads the compact file's stroke counts, resolves the variant table and loads the
    // variants, building and writing them when the file is empty or missing. Logs
    // "CKanjiDataBase::load, kanjiCount=%d" above 6355 records; uses at most 6555 records and
    // 100 variants. True when more than 6000 kanji were loaded.
    bool load();
    bool load(const HandwritingDatabasePaths& paths);

    // Ranks the stored kanji against the drawing (its strokes lose their near-duplicate
    // points) on a pad of the size given, into gCandidateList; writes the Shift-JIS codes of
    // the leading candidates, at most maxCount, and returns how many. recordOut receives the
    // compact form of the input record. An empty database is loaded again first, at every
    // call; a drawing without points gives 0 and leaves the list alone.
    int Recognize(StrokeContext& context, int padWidth, int padHeight, int32_t* out, int maxCount,
        CompactKanjiData* recordOut = nullptr);

    // Record i, valid until the next call that moves the window; null when the compact file
    // cannot be opened.
    const CompactKanjiData* GetRecord(int index);

    int kanjiCount() const { return mKanjiCount; }
    int variantCount() const { return static_cast<int>(mVariants.size()); }
    // The stroke count of record i (0 outside the loaded records).
    int strokeCountOf(int index) const;
    const CompactKanjiData& variant(int number) const
    {
        return mVariants[static_cast<size_t>(number)];
    }

    // Writes the full image to fullPath (empty: fullDatabasePath()) and then, for positions
    // 0 .. recordCount - 1 of the stroke-count order, the compact part of that kanji's full
    // record to compactPath (empty: writableCompactDatabasePath()); positions past the order
    // end the list. Each file is replaced whole or not at all. Returns the bytes written to
    // kanjiData.cdb; the image's size when none were; 0 when the image could not be written.
    static int64_t Write(const FullKanjiDatabase& fullDB, const std::string& fullPath = {},
        const std::string& compactPath = {});

private:
    void loadVariants(const HandwritingDatabasePaths& paths);
    void buildVariants(const std::string& output);

    // Held from the load on, not in the object: the process's database is a global, and
    // a global holding megabytes of records is zero-filled at every start of the program.
    int16_t mKanjiCount = 0;
    int mWindowBase = -1;
    std::vector<int16_t> mStrokeCounts; // one per loaded record
    std::vector<CompactKanjiData> mWindow; // kDatabaseWindow records from the first read on
    std::vector<CompactKanjiData> mVariants;
    // A QString: clang 14 cannot constant-initialise libstdc++'s std::string.
    QString mCompactPath;
};

// The process's compact database, loaded on the first recognition (constant-initialised: no
// work at the program's start).
extern constinit CKanjiDataBase gHandwritingDB;
