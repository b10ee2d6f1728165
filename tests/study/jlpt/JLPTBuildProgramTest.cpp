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

// The path of the program is compiled in through the macro. Exit code, output and error text come
// back together, so one run can be checked for all three.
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

// What a reader gets back from jlpt_dtc: the counts from its trailer and the inflated lines, each
// ended by a CR.
struct WrittenData {
    JLPTData::LevelCounts levelCounts {};
    std::string lines;
};

// The level counts and lines of the data file that the program wrote into the folder.
std::optional<WrittenData> dataIn(const std::filesystem::path& folder)
{
    QByteArray plain = QByteArray::fromStdString(readFile(folder / "jlpt_dtc"));
    // The file is stored with its head exchanged, so this must come before the trailer is read and
    // the stream inflated.
    permuteHead(plain);
    // The trailer comes first because inflating needs its stream size and line lengths. If either
    // step fails, the result is empty.
    const std::optional<JLPTTrailer> trailer = readTrailer(plain);
    const std::optional<QByteArray> lines
        = trailer ? inflateDataStream(plain, *trailer) : std::nullopt;
    if (!lines)
        return std::nullopt;
    return WrittenData { trailer->levelCounts, lines->toStdString() };
}

TEST(JLPTBuildProgram, AListMakesTheDataFilesInTheFolder)
{
    const TempDir folder;
    // This line ends in CR LF; the CR must not end up in the reading.
    writeFile(folder.file("list.tsv"), kGoodLines + "N2\t一段と\tいちだんと\r\n");
    const ProgramRun run
        = runBuild({ pathOf(folder.file("list.tsv")), pathOf(folder.file("data")) });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The five new levels map onto four old ones: N5 counts as 4, N3 and N2 both as 2, N1 as 1.
    // Hence 1 / 0 / 2 / 1 from level 4 down.
    EXPECT_NE(run.out.find("4 words in JLPT 4 .. 1: 1 / 0 / 2 / 1"), std::string::npos) << run.out;
    // One number per word, counted from 0.
    EXPECT_EQ(readFile(folder.file("data/jlpt_je")), "0\n1\n2\n3\n");
    const std::optional<WrittenData> data = dataIn(folder.file("data"));
    ASSERT_TRUE(data);
    // Stored the other way round, from level 1 up to level 4.
    EXPECT_EQ(data->levelCounts, (JLPTData::LevelCounts { 1, 2, 0, 1 }));
    // Without EDICT the meanings stay empty; a kana word's reading is the word.
    EXPECT_EQ(data->lines,
        sjis("食べる\tたべる\t\rかまう\tかまう\t\r一段と\tいちだんと\t\r～円; 円\t～えん\t\r"));
    // Just the two data files: nothing temporary stays behind.
    EXPECT_EQ(folderEntryNames(folder.file("data")),
        (std::vector<std::string> { "jlpt_dtc", "jlpt_je" }));
}

TEST(JLPTBuildProgram, MeaningsComeFromTheFirstMatchingEdictEntry)
{
    const TempDir folder;
    writeFile(folder.file("edict"),
        eucJp("　？？？ /EDICT title/\n"
              "食べる [くべる] /(v1) wrong reading/\n"
              "食べる [たべる] /(v1,vt) (1) to eat/(v1,vt) (2) to live on/(P)/\n"
              "食べる [たべる] /(v1) second entry/\n"
              "脚 [あし] /(n) leg/\n"
              "円 [えん] /(n) (1) yen/(n) (2) circle/(P)/\n"
              "彼処 [あそこ] /(pn) (1) (uk) there/over there/(P)/\n"
              "散歩 [さんぽ] /(n,vs) walk/stroll/(P)/\n"));
    // The words test the matching in turn: the reading has to agree and the first such entry wins;
    // a second spelling may match; "～" is passed over; a kana word finds an entry by its reading;
    // "(する)" does not hinder the match; the last word has no entry.
    writeFile(folder.file("list.tsv"),
        "level\tword\treading\n"
        "N5\t食べる\tたべる\n"
        "N5\t足; 脚\tあし\n"
        "N5\t～円\t～えん\n"
        "N5\tあそこ\tあそこ\n"
        "N5\t散歩\tさんぽ (する)\n"
        "N5\t飲む\tのむ\n");
    const ProgramRun run = runBuild({ pathOf(folder.file("list.tsv")), pathOf(folder.file("data")),
        QStringLiteral("--edict"), pathOf(folder.file("edict")) });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Five of the six words have an entry, which is 83.3 %.
    EXPECT_NE(run.out.find("5 (83.3 %) with a meaning from EDICT"), std::string::npos) << run.out;
    const std::optional<WrittenData> data = dataIn(folder.file("data"));
    ASSERT_TRUE(data);
    // Word class, sense numbers and marks such as (uk) and (P) are dropped and the glosses joined
    // by ";". Word and reading stay as the list has them, "(する)" included.
    EXPECT_EQ(data->lines,
        sjis("食べる\tたべる\tto eat;to live on\r"
             "足; 脚\tあし\tleg\r"
             "～円\t～えん\tyen;circle\r"
             "あそこ\tあそこ\tthere;over there\r"
             "散歩\tさんぽ (する)\twalk;stroll\r"
             "飲む\tのむ\t\r"));
}

TEST(JLPTBuildProgram, ABadListIsNamedByItsLineAndChangesNothing)
{
    struct BadList {
        const char* what;
        std::string line;
        const char* reason;
    };
    // An empty word counts as a missing field, although the line has its two tabs.
    const BadList cases[] = {
        { "two fields", "N5\t食べる", "not three fields" },
        { "four fields", "N5\t食べる\tたべる\tto eat", "not three fields" },
        { "no word", "N5\t\tたべる", "not three fields" },
        { "a level beyond N5", "N6\t食べる\tたべる", "unknown level \"N6\"" },
        { "an old level number", "4\t食べる\tたべる", "unknown level \"4\"" },
        { "a character Shift_JIS X0213 lacks", "N5\t\xF0\x9F\x98\x80\tえ",
            "not in Shift_JIS X0213" },
        { "a CR inside the word", "N5\t食\rべる\tたべる", "a control character" },
    };
    for (const BadList& row : cases) {
        SCOPED_TRACE(row.what);
        const TempDir folder;
        writeFile(folder.file("list.tsv"), kGoodLines + row.line + "\nN5\t会う\tあう\n");
        writeFile(folder.file("jlpt_dtc"), "old data");
        writeFile(folder.file("jlpt_je"), "old recordings");
        // The data goes into the folder of the list itself, where the old files lie. No edict file
        // is written here, yet the message must be about the list.
        const ProgramRun run = runBuild({ pathOf(folder.file("list.tsv")), pathOf(folder.path()),
            QStringLiteral("--edict"), pathOf(folder.file("edict")) });
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("list.tsv:5: " + std::string(row.reason)), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(row.line), std::string::npos) << run.err;
        EXPECT_EQ(readFile(folder.file("jlpt_dtc")), "old data");
        EXPECT_EQ(readFile(folder.file("jlpt_je")), "old recordings");
        // The old files and the list are all there is, so a refused run leaves no partly written
        // file.
        EXPECT_EQ(folderEntryNames(folder.path()),
            (std::vector<std::string> { "jlpt_dtc", "jlpt_je", "list.tsv" }));
    }
    const ProgramRun usage = runBuild({});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("usage: yomira-jlpt-build SOURCE.tsv [FOLDER] [--edict EDICT]"),
        std::string::npos);
}

} // namespace
