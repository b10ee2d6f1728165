// The stroke-order data the build generated into share/yomira from KanjiVG and the Debian
// kanjidic: one KanjiVG line per kanji, and the stroke-direction text.

#include "KanjiTestSupport.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/KvgData.h"
#include "kanji/StrokeInfo.h"
#include "util/files/FileManagerUtils.h"

#include "support/EngineTestSupport.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The stroke paths of a KanjiVG file: its "<path id="kvg:" elements.
int strokePathsOfSvg(const std::filesystem::path& file)
{
    const std::string text = readFile(file);
    int count = 0;
    // The search resumes one character past each hit, and the searched text cannot overlap itself,
    // so one element adds exactly one to the count.
    for (size_t at = text.find("<path id=\"kvg:"); at != std::string::npos;
         at = text.find("<path id=\"kvg:", at + 1))
        ++count;
    return count;
}

class KvgRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only leaves that function. The IsSkipped check
        // keeps this one from going on to use mDict after a skip.
        StrokeOrderRealData::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(mDict->kanjiCount(), 6355);
        std::ifstream in(resourcesPath().toStdString() + "kvg_data", std::ios::binary);
        // A file that cannot be opened leaves mLines empty, which the size assertions at the start
        // of both tests then catch.
        for (std::string line; std::getline(in, line);)
            mLines.push_back(line);
    }

    // The KanjiVG stroke count of kanji n, from its data line.
    int kvgStrokes(size_t n)
    {
        // Works on a copy, since data() hands out a writable pointer. The other side is an empty
        // line, and only pathsA, the count of the first argument, is used.
        std::string line = mLines[n];
        std::string other;
        return compareKvgLines(line.data(), other.data()).pathsA;
    }

    std::vector<std::string> mLines;
    ScopedGlobal<KanjiTable<uint8_t>> mMarks { gHasStrokeOrder, KanjiTable<uint8_t> {} };
};

TEST_F(KvgRealData, EveryKanjiHasOneLineWithItsKanjiVgStrokes)
{
    ASSERT_EQ(mLines.size(), 6355u);
    const std::filesystem::path svgFolder = YOMIRA_KANJIVG_SVG_DIR;
    for (size_t n = 0; n < mLines.size(); ++n) {
        unsigned code = 0;
        ASSERT_EQ(std::sscanf(mLines[n].c_str(), "%x:", &code), 1) << n;
        // Ties line n to table index n. The other test relies on this order when it uses n both
        // for a line and for a kanji.
        ASSERT_EQ(code, kUnicode[n]) << n;
        std::string line = mLines[n];
        std::string same = mLines[n];
        const KvgLineCounts counts = compareKvgLines(line.data(), same.data());
        EXPECT_EQ(counts.pathsA, counts.numbersA) << n;
        // With an empty folder setting the comparison with the drawings is left out, while the
        // checks of the line itself still run.
        if (!svgFolder.empty()) {
            char name[16];
            std::snprintf(name, sizeof name, "%05x.svg", code);
            ASSERT_EQ(counts.pathsA, strokePathsOfSvg(svgFolder / name)) << n;
        }
    }
    char buffer[kKvgLineBufferSize];
    const int32_t food = kanjiIndexOfCString(sjis("食").c_str());
    ASSERT_GE(food, 0);
    // The lookup by Unicode value must give the same line as the lookup by table index.
    ASSERT_TRUE(findKvgLine(0x98DF, buffer));
    EXPECT_EQ(buffer, mLines[static_cast<size_t>(food)]);
    EXPECT_EQ(kvgStrokes(static_cast<size_t>(food)), 9);
}

TEST_F(KvgRealData, TheStrokeTextHoldsTheKanjiOfUpToTwentyFourStrokes)
{
    ASSERT_EQ(mLines.size(), 6355u);
    StrokeInfo info;
    ASSERT_TRUE(info.IsLoaded());
    info.MarkKanji();
    int beyond = 0;
    std::vector<int> missed;
    char letters[kStrokeLettersSize];
    for (size_t n = 0; n < mLines.size(); ++n) {
        const int strokes = kvgStrokes(n);
        if (strokes > kStrokeSections) {
            ++beyond;
            EXPECT_EQ(gHasStrokeOrder[n], 0) << n;
            continue;
        }
        ASSERT_EQ(gHasStrokeOrder[n], 1) << n;
        // FindStrokes looks in the one section it is given, so the KanjiVG count must name the
        // right section, without help from kStrokes.
        ASSERT_TRUE(
            info.FindStrokes(static_cast<int16_t>(n), static_cast<int16_t>(strokes), letters))
            << n;
        // A capital letter begins a stroke and small letters continue it, so the capitals count
        // the strokes: "Hm" is one stroke.
        const auto groups = std::count_if(letters, letters + std::strlen(letters),
            [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
        EXPECT_EQ(groups, strokes) << n;
        if (!info.GetStrokes(static_cast<int16_t>(n), letters)) {
            missed.push_back(static_cast<int>(n));
            // GetStrokes starts from kStrokes and tries offsets 0, -1, +1, -2 and +3. With a table
            // count of 10 it looks in 10, 9, 11, 8 and 13, so a kanji filed under 12 or 14 is
            // missed.
            const int difference = strokes - kStrokes[n];
            EXPECT_TRUE(difference == 2 || difference == 4) << n << ": " << difference;
        }
    }
    EXPECT_EQ(beyond, 50);
    EXPECT_EQ(info.kanjiCount(), 6355 - beyond);
    EXPECT_EQ(missed.size(), 4u);

    const int32_t food = kanjiIndexOfCString(sjis("食").c_str());
    ASSERT_TRUE(info.GetStrokes(static_cast<int16_t>(food), letters));
    EXPECT_EQ(std::count_if(letters, letters + std::strlen(letters),
                  [](char c) { return std::isupper(static_cast<unsigned char>(c)); }),
        9)
        << letters;
}

} // namespace
