/*
 * Builds and tears down the kanji dictionaries that tests run against, either from a small
 * Shift-JIS kanjidic made in memory or from a copy of the real one. Control goes one way: input
 * files are written or copied into a temporary folder, loadKanjiDictionary publishes a dictionary
 * over them through gKanjiDict and indexes it, and teardown destroys it and removes the kanji
 * hooks. The global pointer and the lookup tables are process-wide, so only one dictionary can be
 * current at a time. The snapshot and the read-waits check both work on that shared state.
 */
#include "KanjiTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiInfoFiles.h"
#include "kanji/KanjiTables.h"
#include "util/files/FileManagerUtils.h"

#include <QtGlobal>

namespace yomira::test {
// Copies only the part of each table that the dictionary's own counts cover. Entries beyond a
// count are left out, so leftovers of a longer earlier load cannot make two equal loads compare as
// different.
TableSnapshot TableSnapshot::of(const TKanjiDict& dict)
{
    TableSnapshot snapshot;
    const int32_t n = dict.kanjiCount();
    auto add = [&](const auto& table, int32_t count) {
        snapshot.numbers.insert(snapshot.numbers.end(), table.begin(), table.begin() + count);
    };
    for (const auto* table : { &kStrokes, &kAltStrokes, &kGakken, &kHalpern, &kNelson, &kRadical,
             &kNelsonRadical, &kFrequency, &kHaig, &kHeisig, &kONeil, &kGrade })
        add(*table, n);
    add(kSjisCode, n);
    add(kUnicode, n);
    add(kByGakken, n);
    add(kByStrokes, n);
    add(kByRadical, n);
    add(firstOfStrokes, dict.maxStrokes());
    add(firstOfRadical, dict.radicalCount());
    add(radMembers, dict.radicalCount());
    add(radByMembers, dict.majorRadicals());
    snapshot.numbers.push_back(dict.longestLine());
    snapshot.codeAddr.assign(dict.kCodeAddr().begin(), dict.kCodeAddr().end());
    snapshot.codeTable.assign(dict.kCodeTable().begin(), dict.kCodeTable().end());
    return snapshot;
}

std::unique_ptr<TKanjiDict> loadKanjiDictionary(
    const std::filesystem::path& kanjidic, CProgressT* progress)
{
    // gKanjiDict does not own the dictionary: the caller must keep the returned pointer as long as
    // anything may use the global. It is set before MakeIndex so that code reached during indexing
    // already finds it. A failed index is a non-fatal expectation, so the dictionary is still
    // returned.
    auto dict = std::make_unique<TKanjiDict>(kanjidic.c_str());
    gKanjiDict = dict.get();
    EXPECT_EQ(dict->MakeIndex(progress), 1);
    return dict;
}

KanjidicRealData::KanjidicRealData(std::vector<std::string> resources)
    : mResources(std::move(resources))
{
}

// Defined here because the header only forward-declares TKanjiDict, and destroying the unique_ptr
// needs the complete type.
KanjidicRealData::~KanjidicRealData() = default;

StrokeOrderRealData::StrokeOrderRealData()
    : KanjidicRealData({ "kvg_data", "stroke_order", "kanji_info/patTab.res" })
{
}

void KanjidicRealData::SetUp()
{
    // GTEST_SKIP returns from SetUp and the test body is not run, but GoogleTest still calls
    // TearDown, which therefore has to cope with an empty mDict.
    const auto kanjidic = realDataFile("kanjidic");
    if (!kanjidic)
        GTEST_SKIP() << "real data file \"kanjidic\" is missing: run scripts/setup.sh";
    for (const std::string& name : mResources) {
        // The name is appended without a separator, so resourcesPath() has to end with a slash.
        if (!std::filesystem::exists(resourcesPath().toStdString() + name))
            GTEST_SKIP() << "the generated \"" << name
                         << "\" is missing: run scripts/setup.sh, then build";
    }
    // The dictionary is opened on the copy, which keeps whatever a test does to its file away from
    // the real data.
    std::filesystem::copy_file(*kanjidic, mDir.file("kanjidic"));
    mDict = loadKanjiDictionary(mDir.file("kanjidic"));
}

void KanjidicRealData::TearDown()
{
    mDict.reset();
    // Cleared so that the global does not keep the address of the dictionary just destroyed.
    gKanjiDict = nullptr;
    removeKanjiHooks();
}

LoadedFixtureKanji::LoadedFixtureKanji()
{
    // The info files come before the load, and the guard member has already been constructed on
    // mResources when this body runs. 20 records are more than enough for the 9 kanji of the
    // fixture.
    writeKanjiInfo(mResources.path(), plainKanjiInfo(20));
    writeFile(mDir.file("kanjidic"), fixtureKanjidic());
    mDict = loadKanjiDictionary(mDir.file("kanjidic"));
}

LoadedFixtureKanji::~LoadedFixtureKanji()
{
    mDict.reset();
    removeKanjiHooks();
}

// The record starts zeroed, so slots after the listed components stay 0. The list must not be
// longer than the record's array, since its length is not checked here.
KanjiComponents componentList(std::initializer_list<int16_t> components)
{
    KanjiComponents record {};
    record.count = static_cast<int8_t>(components.size());
    std::copy(components.begin(), components.end(), record.components.begin());
    return record;
}

KanjiInfoFiles plainKanjiInfo(int kanjiCount)
{
    KanjiInfoFiles files;
    // Radicals are numbered from 1. Strokes run from 2 for radical 1 up to 17 for radical 16, then
    // radical 17 gets 1 and the cycle restarts.
    for (int r = 1; r <= kClassicalRadicals; ++r) {
        RadicalRecord radical {};
        radical.strokes = static_cast<int16_t>(r % 17 + 1);
        radical.forms = 1;
        files.radicals.push_back(radical);
    }
    for (int i = 0; i < kLabeledPatternCount; ++i) {
        PatternRecord pattern {};
        pattern.group = static_cast<int16_t>(i);
        pattern.strokes = static_cast<uint8_t>(i % 12 + 1);
        files.patterns.push_back(pattern);
    }
    // All kanji get the same record, with component 1 alone. files.order is not filled, so
    // patNum.res is encoded from an empty list.
    files.compounds.assign(static_cast<size_t>(kanjiCount), componentList({ 1 }));
    return files;
}

void writeKanjiInfo(const std::filesystem::path& resources, const KanjiInfoFiles& files)
{
    const auto folder = resources / "kanji_info";
    std::filesystem::create_directories(folder);
    writeFile(folder / "radTab.res", encodeRadTab(files.radicals));
    writeFile(folder / "patTab.res", encodePatTab(files.patterns));
    writeFile(folder / "compounds.res", encodeCompounds(files.compounds));
    writeFile(folder / "patNum.res", encodePatNums(files.order));
}

std::string fixtureKanjidic()
{
    const std::string lines[] = {
        "# KANJIDIC test file/",
        "亜 3021 U4e9c B1 C7 G8 S7 F1509 J1 N43 V81 H3540 L1809 K3 DO1788 P4-7-1 Yya4 Wa ア つ.ぐ "
        "T1 や {Asia} {-ous}",
        "唖 3022 U5516 B30 S10 S11 N939 V795 L2958 K1 P1-3-7 ア おし {mute}",
        "",
        "娃 3023 U5a03 B38 C38 G9 S9 G3 K1 P1-3-6 ア {beautiful}",
        "阿 3024 U963f B170 C170 G9 S8 N4985 V6435 H346 P1-2-5 ア オ {Africa}",
        "哀 3025 U54c0 B8 C30 G8 S9 F1715 K2 P1-20-1 アイ あわ.れ {pathetic}",
        "愛 3026",
        "",
        "挨 3027 U6328 Sx Bz C64 P1-3-7 アイ {push open}",
        "姶 3028 U59f6 B38 S9 P1-3-6 " + std::string(9000, 'x'),
        "逢 3029 U9022 B162 S10 P3-3-7 ホウ あ.う {meeting}",
    };
    // Lines are converted one by one and closed with a single CR, so an empty entry shows up as
    // two CRs in a row. The 9000 x's in the 姶 line push it past 8191 bytes.
    std::string text;
    for (const std::string& line : lines)
        text += sjis(line) + '\r';
    return text;
}

bool readWaitsForKanjidicChange(
    const std::function<void()>& read, const std::function<void()>& change)
{
    // Atomic because the reader thread sets it while this thread reads it. The thread object is
    // declared outside the block so that it can be joined after the hold has ended.
    std::atomic<bool> done = false;
    std::thread reader;
    bool waited = false;
    {
        // The hold is taken before the thread starts, so the reader cannot slip in ahead of it. A
        // read that does not wait has 200 ms to finish and set done, which makes the result false.
        // The change is then made while the hold still lasts.
        const DictChangeHold hold(*gKanjiDict);
        reader = std::thread([&] {
            read();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        waited = !done;
        change();
    }
    // Joining has to come after the block: a reader waiting for the hold could never finish while
    // this thread kept it.
    reader.join();
    return waited;
}

} // namespace yomira::test
