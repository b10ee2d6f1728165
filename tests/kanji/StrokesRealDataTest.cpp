// strokes.plist as the build traced it from the stroke pages drawn from KanjiVG: every kanji
// of the Debian kanjidic has its outlines, one per KanjiVG stroke up to the 25 the matrix counts.

#include "KanjiTestSupport.h"
#include "KanjiVgStrokes.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/StrokesFile.h"
#include "util/files/FileManagerUtils.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

class StrokeOutlinesRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        StrokeOrderRealData::SetUp();
        // A skip in the base class returns from the base SetUp alone, so without this check the
        // code below would still run.
        if (IsSkipped())
            return;
        const std::string file = resourcesPath().toStdString() + "strokes.plist";
        if (std::string(YOMIRA_KANJIVG_SVG_DIR).empty() || !std::filesystem::exists(file))
            GTEST_SKIP() << "KanjiVG or the generated strokes.plist is missing: run "
                            "scripts/setup.sh, then build";
        QString error;
        auto read = readStrokesFile(file, &error);
        // A missing file skips the test, but one that exists and cannot be read fails it.
        ASSERT_TRUE(read) << error.toStdString();
        data = std::move(*read);
    }

    StrokeOutlineData data;
};

TEST_F(StrokeOutlinesRealData, EveryKanjiHasItsKanjiVgStrokesUpToTwentyFive)
{
    ASSERT_EQ(mDict->kanjiCount(), 6355);
    EXPECT_EQ(data.colorList.size(), 30u);
    int gradeOne = 0;
    int beyond = 0;
    for (int32_t n = 0; n < mDict->kanjiCount(); ++n) {
        const char16_t code = kUnicode[static_cast<size_t>(n)];
        // The outlines are keyed by the character itself, a string of one UTF-16 unit.
        const QByteArray outlines = data.strokeDict.value(QString(QChar(code)));
        ASSERT_FALSE(outlines.isEmpty()) << n;
        char name[16];
        // KanjiVG names its drawings by code point in five hex digits: 一, U+4E00, is 04e00.svg.
        std::snprintf(name, sizeof name, "%05x.svg", static_cast<unsigned>(code));
        const auto drawing
            = readKanjiVgDrawing(std::filesystem::path(YOMIRA_KANJIVG_SVG_DIR) / name);
        ASSERT_TRUE(drawing) << n;
        const int strokes = static_cast<int>(drawing->paths.size());
        // Byte 250 closes a stroke, so counting it counts strokes: a drawing of 12 paths needs 12
        // of them, one of 29 paths needs 25.
        EXPECT_EQ(std::ranges::count(outlines, char(250)), std::min(strokes, 25)) << n;
        EXPECT_EQ(outlines.back(), char(250)) << n;
        beyond += strokes > 25;
        // Adds one for each of three well-known kanji, which shows that the loop really met them
        // in the table.
        gradeOne += code == u'一' || code == u'木' || code == u'森';
    }
    EXPECT_EQ(gradeOne, 3);
    // Without a kanji of more than 25 strokes in the data, the upper limit above would go
    // untested.
    EXPECT_GT(beyond, 0);
}

} // namespace
