// The key index over the whole Debian EDICT, converted to Shift-JIS in a temporary folder.

#include "engine/DictIndex.h"

#include "DictTestSupport.h"
#include "engine/EngineGlobals.h"
#include "engine/StyleTextHandler.h"
#include "engine/UserInput.h"
#include "japanese/FileEncodingConversion.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

using yomira::test::readFile;
using yomira::test::RecordingProgress;
using yomira::test::sjis;
using yomira::test::TempDir;

namespace {

std::string searchText(CDictIndex& dict, const std::string& query, int32_t* written)
{
    CStyleTextHandler handler(0x20000, 10000);
    unsigned char pascal[256] = {};
    pascal[0] = static_cast<unsigned char>(query.size());
    query.copy(reinterpret_cast<char*>(pascal + 1), query.size());
    int16_t fit = 255;
    int64_t total = 0;
    *written = dict.Search(pascal, handler, nullptr, &fit, &total);
    EXPECT_EQ(fit, static_cast<int16_t>(query.size())) << query;
    EXPECT_GE(total, *written);
    // Several runs: the matches are highlighted.
    EXPECT_GT(handler.GetRunCount(), 2 * *written);
    return std::string(handler.GetText(), static_cast<size_t>(handler.GetLength()));
}

} // namespace

TEST(DictIndexRealData, IndexesAndSearchesTheWholeEdict)
{
    YOMIRA_REQUIRE_REAL_DATA(source, "edict");
    searchControl(kSearchEnd);
    TempDir dir;
    const std::string path = dir.file("edict").string();
    ASSERT_EQ(
        convertFileToShiftJIS(source.c_str(), Encoding::EUCJP, path.c_str(), nullptr, "edict"), 0);

    {
        CDictIndex dict(path.c_str());
        RecordingProgress progress;
        ASSERT_TRUE(dict.LoadIndex(&progress));
        const int64_t length = static_cast<int64_t>(std::filesystem::file_size(path + ".idxn"));
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kFileLength], length);
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kSection1Start], 256);
        EXPECT_GT(dict.GetHeader().fields[DictHeader::kLinesIndexed], 150000);
        EXPECT_EQ(dict.GetHeader().fields[DictHeader::kMaxAddressCount], IndexItem::kMaxAddresses);
        EXPECT_TRUE(std::filesystem::exists(path + ".idxl"));
    }

    CDictIndex dict(path.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dict.LoadIndex(&progress));
    EXPECT_TRUE(progress.events.empty()); // not rebuilt

    int32_t written = 0;
    const std::string dog = searchText(dict, "dog", &written);
    EXPECT_GT(written, 20);
    EXPECT_NE(dog.find(sjis("犬 [いぬ")), std::string::npos);
    EXPECT_NE(dog.find("\x87\x40"), std::string::npos); // ① before a sense
    const std::string japan = searchText(dict, sjis("日本"), &written);
    EXPECT_GT(written, 20);
    EXPECT_NE(japan.find(sjis("日本 [にほん")), std::string::npos);

    EXPECT_EQ(dict.FindCommonEntry(QStringLiteral("犬")).value_or(QString()).section('\t', 1),
        QStringLiteral("いぬ"));

    const std::string saved = gDataFolder;
    gDataFolder = dir.path().string() + "/";
    EXPECT_EQ(dict.ReportUniqueWords(), 0);
    // Most suru verbs are marked "(n,vs)"; only a few hundred "(vs)" alone.
    EXPECT_GT(dict.ExportWordList("vs"), 15000);
    gDataFolder = saved;
    const std::string kanji1 = readFile(dir.file("list/edict-kanji1.list"));
    EXPECT_NE(kanji1.find(sjis("犬\tいぬ")), std::string::npos);
    const std::string suruVerbs = readFile(dir.file("list/edict/vs"));
    EXPECT_NE(suruVerbs.find(sjis("勉強\tべんきょう\t")), std::string::npos);
}
