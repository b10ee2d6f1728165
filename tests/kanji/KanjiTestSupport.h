#pragma once

// Fixtures of the kanji tests: a kanjidic in Shift-JIS, the four kanji_info files written into
// a resources folder, and guards that put the process-wide state back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>

#include <gtest/gtest.h>

#include "kanji/RadTable.h"

class CProgressT;
class TKanjiDict;
#include "support/TestSupport.h"

namespace yomira::test {

// Everything a loaded dictionary leaves in the tables, to compare two loads.
struct TableSnapshot {
    std::vector<int32_t> numbers;
    std::vector<int32_t> codeAddr;
    std::vector<int32_t> codeTable;

    static TableSnapshot of(const TKanjiDict& dict);
    friend bool operator==(const TableSnapshot&, const TableSnapshot&) = default;
};

// A kanji dictionary over the file, published as gKanjiDict and indexed with the progress (the
// test fails when that does not work).
std::unique_ptr<TKanjiDict> loadKanjiDictionary(
    const std::filesystem::path& kanjidic, CProgressT* progress = nullptr);

// A test over the Debian kanjidic (loaded from a copy) and the resources the build generated
// that it names; skipped with the reason when any of them is missing.
class KanjidicRealData : public testing::Test {
protected:
    explicit KanjidicRealData(std::vector<std::string> resources);
    ~KanjidicRealData() override;
    void SetUp() override;
    void TearDown() override;

    TempDir mDir;
    std::unique_ptr<TKanjiDict> mDict;

private:
    std::vector<std::string> mResources;
};

// The kanjidic with the stroke-order data and the component tables.
class StrokeOrderRealData : public KanjidicRealData {
protected:
    StrokeOrderRealData();
};

// The contents of the four kanji_info files.
struct KanjiInfoFiles {
    std::vector<RadicalRecord> radicals;
    std::vector<PatternRecord> patterns;
    std::vector<KanjiComponents> compounds;
    std::vector<int16_t> order;
};

// 214 radicals of (r % 17) + 1 strokes, 431 components of (i % 12) + 1 strokes, each kanji
// listing its radical's first form, an empty display order.
KanjiInfoFiles plainKanjiInfo(int kanjiCount);

// Writes the files, big-endian, into folder/kanji_info.
void writeKanjiInfo(const std::filesystem::path& resources, const KanjiInfoFiles& files);

KanjiComponents componentList(std::initializer_list<int16_t> components);

// A small kanjidic in Shift-JIS, CR line ends, whose cases the tests name:
//   0 亜 radical 7, 7 strokes, Gakken 3, SKIP 4-7-1, keys ア つ t1 や "as" "ou"
//   1 唖 no C (radical B30), S10 S11, Gakken 1, SKIP 1-3-7
//   2 娃 S9 then G3, Gakken 1 again (fills a gap), SKIP 1-3-6
//   3 阿 radical 170, SKIP 1-2-5, Halpern 346
//   4 哀 radical 30, Gakken 2, SKIP 1-20-1
//   5 愛 no fields at all
//   6 挨 tags followed by letters ("Sx Bz"), radical 64, no stroke count
//   7 姶 a line of more than 8191 bytes
//   8 逢 radical 162 (B only), 10 strokes
// with empty lines between some of them.
std::string fixtureKanjidic();

// The fixture kanjidic with plain kanji_info tables (20 kanji), published as gKanjiDict and
// indexed while it lives.
class LoadedFixtureKanji {
public:
    LoadedFixtureKanji();
    ~LoadedFixtureKanji();
    LoadedFixtureKanji(const LoadedFixtureKanji&) = delete;
    LoadedFixtureKanji& operator=(const LoadedFixtureKanji&) = delete;

    const TempDir& dir() const { return mDir; }
    TKanjiDict& dict() const { return *mDict; }

private:
    TempDir mDir;
    TempDir mResources;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    std::unique_ptr<TKanjiDict> mDict;
};

// Runs read on another thread while the loaded kanjidic is held alone and change is made to
// its tables: true when the read waited for the hold's end, so it saw the tables only whole.
bool readWaitsForKanjidicChange(
    const std::function<void()>& read, const std::function<void()>& change);

} // namespace yomira::test
