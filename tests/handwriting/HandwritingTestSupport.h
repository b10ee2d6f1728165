#pragma once

// Fixtures of the handwriting tests: hand-made records and the guards that put the
// process-wide state back.

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiData.h"
#include "handwriting/KanjiMap.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"

#include "KanjiTestSupport.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "util/files/FileManagerUtils.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace yomira::test {

inline HwPoint pt(int x, int y)
{
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

using Stroke = std::vector<HwPoint>;

// The strokes as one point list with separators, as the kanji map gives it.
inline KanjiData pointListOf(const std::vector<Stroke>& strokes)
{
    KanjiData record;
    record.Clear();
    for (size_t s = 0; s < strokes.size(); ++s) {
        if (s > 0)
            record.AppendPoint(-1, -1);
        for (const HwPoint& point : strokes[s])
            record.AppendPoint(point.x, point.y);
    }
    return record;
}

// The same with its features computed.
inline KanjiData recordOf(const std::vector<Stroke>& strokes)
{
    KanjiData record = pointListOf(strokes);
    record.ComputeFeatures();
    return record;
}

inline std::vector<HwPoint> entriesOf(const KanjiData& record)
{
    const auto entries = record.Entries();
    return { entries.begin(), entries.end() };
}

// The fixture kanjidic of the kanji tests (亜 0, 唖 1, 娃 2 ...) loaded, with plain kanji_info
// files as the resources, while this lives.
class FixtureKanjiDictionary {
public:
    FixtureKanjiDictionary()
    {
        writeKanjiInfo(mResources.path(), plainKanjiInfo(20));
        writeFile(mFolder.file("kanjidic"), fixtureKanjidic());
        mDict = loadKanjiDictionary(mFolder.file("kanjidic"));
    }
    ~FixtureKanjiDictionary()
    {
        mDict.reset();
        removeKanjiHooks();
    }
    FixtureKanjiDictionary(const FixtureKanjiDictionary&) = delete;
    FixtureKanjiDictionary& operator=(const FixtureKanjiDictionary&) = delete;

private:
    TempDir mResources;
    TempDir mFolder;
    ResourcesFolderGuard mResourcesGuard { mResources.path() };
    std::unique_ptr<TKanjiDict> mDict;
};

// The full database, the kanji map and the variant table back to their start-up state when
// this goes.
class HandwritingStateGuard {
public:
    HandwritingStateGuard()
        : mVariants(gVariantTable)
    {
    }
    ~HandwritingStateGuard()
    {
        std::memset(static_cast<void*>(&gFullKanjiDB), 0, sizeof gFullKanjiDB);
        gKanjiMap = KanjiMap {};
        gVariantTable = mVariants;
    }
    HandwritingStateGuard(const HandwritingStateGuard&) = delete;
    HandwritingStateGuard& operator=(const HandwritingStateGuard&) = delete;

private:
    std::array<VariantEntry, 21> mVariants;
};

// Debian's kanjidic, the build's kanji map and its handwriting database (the variants built in
// memory from the map) loaded for a test suite: load() from SetUpTestSuite, unload() from
// TearDownTestSuite. Nothing is loaded when the kanjidic or the build's data is missing.
class RealHandwritingData {
public:
    static constexpr const char* kMissing
        = "the kanjidic or the generated handwriting data is missing: run scripts/setup.sh, "
          "then build";

    static void load()
    {
        const auto kanjidic = realDataFile("kanjidic");
        const std::string data = resourcesPath().toStdString();
        std::error_code error;
        if (!kanjidic || data.empty()
            || !std::filesystem::is_regular_file(data + "kanjiData.cdb", error))
            return;
        sFolder = std::make_unique<TempDir>();
        // The load resolves the global variant table; later suites expect it unresolved.
        sVariants = gVariantTable;
        std::filesystem::copy_file(*kanjidic, sFolder->file("kanjidic"));
        sDict = loadKanjiDictionary(sFolder->file("kanjidic"));
        if (loadKanjiMap(gKanjiMap) <= 0)
            return sDict.reset();
        gHandwritingDB.load({ data + "kanjiData.cdb", sFolder->file("none").string(), {} });
    }
    static void unload()
    {
        sDict.reset();
        removeKanjiHooks();
        gKanjiMap = KanjiMap {};
        if (sFolder)
            gVariantTable = sVariants;
        sFolder.reset();
    }
    static bool loaded() { return sDict != nullptr; }

private:
    static inline std::unique_ptr<TempDir> sFolder;
    static inline std::unique_ptr<TKanjiDict> sDict;
    static inline std::array<VariantEntry, 21> sVariants;
};

// A test suite on the real handwriting data; its tests are skipped when it is missing.
class RealHandwritingSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { RealHandwritingData::load(); }
    static void TearDownTestSuite() { RealHandwritingData::unload(); }

    void SetUp() override
    {
        if (!RealHandwritingData::loaded())
            GTEST_SKIP() << RealHandwritingData::kMissing;
    }
};

} // namespace yomira::test
