// yomira-jlpt-build run as the user runs it: a good list gives the data files, a bad one a
// message naming its line, status 2 and the files as they were.

#include <string>

#include <gtest/gtest.h>

#include "japanese/EncodingTable.h"
#include "study/jlpt/JLPTDataFormat.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

ProgramRun runBuild(const QStringList& arguments)
{
    return runProgram(QStringLiteral(YOMIRA_JLPT_BUILD_PROGRAM), arguments, 60000);
}

QString pathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

const std::string kGoodLines = "level\tword\treading\n"
                               "N5\t食べる\tたべる\n"
                               "N1\t～円; 円\t～えん\n"
                               "N3\tかまう\t\n";

TEST(JLPTBuildProgram, AListMakesTheDataFilesInTheFolder)
{
    const TempDir folder;
    writeFile(folder.file("list.tsv"), kGoodLines + "N2\t一段と\tいちだんと\r\n");
    const ProgramRun run = runBuild({ pathOf(folder.file("list.tsv")), pathOf(folder.file("data")) });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("4 words in JLPT 4 .. 1: 1 / 0 / 2 / 1"), std::string::npos) << run.out;
    EXPECT_EQ(readFile(folder.file("data/jlpt_je")), "0\n1\n2\n3\n");
    std::string file = readFile(folder.file("data/jlpt_dtc"));
    QByteArray plain = QByteArray::fromStdString(file);
    permuteHead(plain);
    const std::optional<JLPTTrailer> trailer = readTrailer(plain);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->levelCounts, (JLPTData::LevelCounts { 1, 2, 0, 1 }));
    const std::optional<QByteArray> lines = inflateDataStream(plain, trailer->streamBytes);
    ASSERT_TRUE(lines);
    // Without EDICT the meanings stay empty; a kana word's reading is the word.
    EXPECT_EQ(lines->toStdString(),
        sjis("食べる\tたべる\t\rかまう\tかまう\t\r一段と\tいちだんと\t\r～円; 円\t～えん\t\r"));
    EXPECT_EQ(folderEntryNames(folder.file("data")), (std::vector<std::string> { "jlpt_dtc", "jlpt_je" }));
}

TEST(JLPTBuildProgram, ABadListIsNamedByItsLineAndChangesNothing)
{
    struct BadList {
        const char* what;
        std::string line;
        const char* reason;
    };
    const BadList cases[] = {
        { "two fields", "N5\t食べる", "not three fields" },
        { "four fields", "N5\t食べる\tたべる\tto eat", "not three fields" },
        { "no word", "N5\t\tたべる", "not three fields" },
        { "a level beyond N5", "N6\t食べる\tたべる", "unknown level \"N6\"" },
        { "an old level number", "4\t食べる\tたべる", "unknown level \"4\"" },
        { "a character Shift_JIS X0213 lacks", "N5\t\xF0\x9F\x98\x80\tえ", "not in Shift_JIS X0213" },
    };
    for (const BadList& row : cases) {
        SCOPED_TRACE(row.what);
        const TempDir folder;
        writeFile(folder.file("list.tsv"), kGoodLines + row.line + "\nN5\t会う\tあう\n");
        writeFile(folder.file("jlpt_dtc"), "old data");
        writeFile(folder.file("jlpt_je"), "old recordings");
        const ProgramRun run = runBuild({ pathOf(folder.file("list.tsv")), pathOf(folder.path()),
            QStringLiteral("--edict"), pathOf(folder.file("edict")) });
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("list.tsv:5: " + std::string(row.reason)), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.line), std::string::npos) << run.err;
        EXPECT_EQ(readFile(folder.file("jlpt_dtc")), "old data");
        EXPECT_EQ(readFile(folder.file("jlpt_je")), "old recordings");
        EXPECT_EQ(folderEntryNames(folder.path()), (std::vector<std::string> { "jlpt_dtc", "jlpt_je", "list.tsv" }));
    }
    const ProgramRun usage = runBuild({});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("usage: yomira-jlpt-build SOURCE.tsv [FOLDER] [--edict EDICT]"), std::string::npos);
}

} // namespace
