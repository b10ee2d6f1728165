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

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

} // namespace yomira::test
