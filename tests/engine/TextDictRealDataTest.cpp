/*
 * Takes the real edict through the steps a loader would: a temporary copy is converted to
 * Shift-JIS, then a second dictionary opened on the result gives its title, length and date and
 * writes its line index. The expected offsets come from a separate scan of the converted bytes, so
 * the conversion has to be finished before the bytes are read.
 */
#include "engine/dict/TextDict.h"

#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::PlainTextDict;

// The Debian edict is EUC-JP; a copy is converted, as the loaders do before indexing.
TEST(TextDictRealData, EdictConvertedToShiftJISGivesTitleDateAndLineIndex)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    yomira::test::TempDir dir;
    const auto path = dir.file("edict");
    std::filesystem::copy_file(source, path);

    {
        // The converting dictionary lives in its own block, so it is destroyed before the
        // converted file is read back and opened again.
        PlainTextDict original(path.c_str());
        yomira::test::RecordingProgress progress;
        ASSERT_TRUE(original.ConvertToShiftJIS(path.c_str(), &progress));
        ASSERT_GE(progress.events.size(), 3u);
        EXPECT_EQ(progress.events.front(), "start");
        EXPECT_EQ(progress.events[1], "update");
        EXPECT_EQ(progress.events.back(), "stop");
    }
    const std::string bytes = yomira::test::readFile(path);
    ASSERT_TRUE(bytes.starts_with(yomira::test::sjis("　？？？ /EDICT")));

    PlainTextDict dict(path.c_str());
    // The first line: "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic
    // Dictionary Files/Copyright ... - 2021/Created: 2021-02-03/".
    char size[kNumberTextSize];
    char thousands[kNumberTextSize];
    formatByteSize(static_cast<int64_t>(bytes.size()), size, 0);
    formatThousands(static_cast<int64_t>(bytes.size()), thousands);
    char info[1024];
    dict.GetInfo(info, sizeof info);
    EXPECT_EQ(std::string(info),
        std::string("edict\rEDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary "
                    "Files\rLength: ")
            + size + " (" + thousands + " bytes)\rEntries:  -\rCreated:  2021-02-03");

    ASSERT_EQ(dict.WriteLineIndex(), 0);
    std::vector<int32_t> expected;
    for (size_t start = 0; start < bytes.size();) {
        // When no terminator is left, find_first_of gives npos and min turns it into the text's
        // size. The explicit length 3 keeps the NUL in the set.
        const size_t end
            = std::min(bytes.find_first_of(std::string("\r\n\0", 3), start), bytes.size());
        // Empty stretches get no entry: in "a\r\nb" the ends are 1, 2 and 4, and just the starts 0
        // and 3 are recorded.
        if (end > start)
            expected.push_back(static_cast<int32_t>(start));
        start = end + 1;
    }
    const std::vector<int32_t> entries = yomira::test::lineIndexEntries(path.string() + ".idxl");
    EXPECT_GT(entries.size(), 100000u);
    EXPECT_EQ(entries, expected);
    std::vector<int32_t> read;
    EXPECT_TRUE(dict.ReadLineIndex(read));
    EXPECT_EQ(read.size(), entries.size());
}
