/*
 * Checks the code that turns a tab-separated Shift-JIS word list into study data: converting one
 * source line, building the whole data file, and merging the list with an EDICT file. The build
 * tests write a source into a temporary folder, run the builder on it, and read the result back
 * through the trailer, which must come first because inflating the lines needs it. Entries are
 * separated by a CR, so the results are split there. Bad input is judged by the return value, the
 * log and the files left in the folder.
 */
#include "study/jlpt/JLPTDataTools.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "study/jlpt/JLPTDataFormat.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// The size counts the terminating NUL, while the length counts the CR but not the NUL: 14 bytes of
// word and reading, 3 of "a;b" and the CR make 18.
struct ConvertCase {
    const char* what;
    std::string line; // Shift-JIS
    int64_t size; // of the output buffer
    int64_t length; // -1 when rejected
    std::string converted; // Shift-JIS, when accepted
};

// The first and fourth fields are dropped. The meaning counts only when a fifth TAB closes it, so
// a line with four TABs is rejected although its meaning is there.
TEST(JLPTDataTools, ConvertSourceLineKeepsWordReadingAndMeaningWithin127Bytes)
{
    // Longer than any room left: 127 bytes less the CR and the 14 bytes of the head leave 112 for
    // the meaning.
    const std::string longMeaning(200, 'm');
    // A meaning of two-byte characters one byte out of step with the limit: the cut falls
    // between characters, never inside one.
    std::string kanaMeaning = "x";
    // Of the 112 bytes free after the head, "x" takes one and 55 characters take 110. The last
    // byte could hold only half a character, so the line ends at 14 + 111 + 1 = 126 bytes.
    for (int i = 0; i < 80; ++i)
        kanaMeaning += sjis("あ");
    const std::string head = sjis("食べる\tたべる\t"); // 14 bytes
    // In the 10-byte case the NUL and the CR leave 8 bytes for text. The word and its TAB take 7,
    // the first kana of the reading needs two more, and so the result is 7 bytes and the CR.
    const ConvertCase cases[] = {
        { "five fields and a TAB", sjis("4\t食べる\tたべる\tN5\ta;b\t"), 128, 18,
            sjis("食べる\tたべる\ta;b\r") },
        { "fields after the fifth are dropped", sjis("4\t食べる\tたべる\tN5\ta;b\t12\textra"), 128,
            18, sjis("食べる\tたべる\ta;b\r") },
        { "only four TABs", sjis("4\t食べる\tたべる\tN5\ta;b"), 128, -1, "" },
        { "no TAB", "word", 128, -1, "" },
        { "a long meaning is cut to 127 bytes with the CR",
            sjis("4\t食べる\tたべる\tN5\t") + longMeaning + "\t", 128, 127,
            head + longMeaning.substr(0, 127 - 1 - head.size()) + "\r" },
        { "a cut between two-byte characters", sjis("4\t食べる\tたべる\tN5\t") + kanaMeaning + "\t",
            128, 126, head + kanaMeaning.substr(0, 125 - head.size()) + "\r" },
        { "a small buffer keeps room for the NUL", sjis("4\t食べる\tたべる\tN5\ta;b\t"), 10, 8,
            sjis("食べる\t\r") },
        { "no room for a line", sjis("4\t食べる\tたべる\tN5\ta;b\t"), 1, -1, "" },
    };
    for (const ConvertCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The filler shows that the NUL was really written, and the spare byte keeps the read at
        // the returned length inside the vector even if that length equals the size.
        std::vector<char> output(static_cast<size_t>(row.size) + 1, '#');
        const MessageCapture log;
        const int64_t length = convertJLPTSourceLine(row.line.c_str(), output.data(), row.size);
        EXPECT_EQ(length, row.length);
        // A rejected line has length -1, which would become a huge size in the casts below.
        if (length < 0)
            continue;
        EXPECT_EQ(std::string(output.data(), static_cast<size_t>(length)), row.converted);
        EXPECT_EQ(output[static_cast<size_t>(length)], '\0');
        EXPECT_TRUE(decodeCompletely(output.data(), length, Encoding::ShiftJISX0213));
    }
    const MessageCapture log;
    char output[128];
    convertJLPTSourceLine("4\tw\tr\tN5\tm", output, sizeof output);
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("col <4 line=4\tw\tr\tN5\tm") });
}

// A source list of a few hundred generated words whose levels are interleaved.
std::string generatedSource(int words)
{
    // The heading has five TABs but no numeric level; it is accepted because it is the first line,
    // whereas such a level further down makes the build fail.
    std::string source = "level\tword\treading\tN\tmeaning\t\n";
    for (int i = 0; i < words; ++i) {
        // The levels run 1, 4, 3, 2 and repeat, so a word count divisible by 4 gives equal levels.
        // Level 4 gets words 1, 5, 9 and so on, level 1 gets 0, 4, 8.
        const int level = 1 + (i * 7) % 4;
        source += std::to_string(level) + "\t" + sjis("語") + std::to_string(i) + "\t" + sjis("ご")
            + "\tN\tmeaning of " + std::to_string(i) + "\t\r\n";
        if (i % 50 == 0)
            source += "\n"; // empty lines are passed over
    }
    return source;
}

std::vector<QByteArray> splitLines(const QByteArray& lines)
{
    std::vector<QByteArray> split;
    // The CR that ends the last line would otherwise yield an empty entry and spoil the word
    // count.
    for (const QByteArray& line : lines.split('\r'))
        if (!line.isEmpty())
            split.push_back(line);
    return split;
}

TEST(JLPTDataTools, BuildDataFileStoresTheLevelsFromJLPT4ToJLPT1BesideTheSource)
{
    const TempDir folder;
    constexpr int kWords = 300;
    writeFile(folder.file("source.txt"), generatedSource(kWords));
    const int64_t written = buildJLPTDataFile(folder.file("source.txt").c_str());

    const std::string file = readFile(folder.file("jlpt_dat"));
    const std::optional<JLPTTrailer> trailer = readTrailer(file);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->wordCount, kWords);
    EXPECT_EQ(trailer->levelCounts, (JLPTData::LevelCounts { 75, 75, 75, 75 }));
    const std::optional<QByteArray> lines = inflateDataStream(file, *trailer);
    ASSERT_TRUE(lines);
    // The return value is the size of the lines before compression, not that of the file.
    EXPECT_EQ(written, lines->size());
    const std::vector<QByteArray> words = splitLines(*lines);
    ASSERT_EQ(words.size(), size_t(kWords));
    // JLPT 4 (source level 4) first, each level in the source's order.
    EXPECT_EQ(words.front().toStdString(), sjis("語1\tご\tmeaning of 1"));
    // Word 5 follows word 1 because 2, 3 and 4 belong to other levels; the last entry is 296, the
    // highest multiple of 4 below 300.
    EXPECT_EQ(words[1].toStdString(), sjis("語5\tご\tmeaning of 5"));
    EXPECT_EQ(words.back().toStdString(), sjis("語296\tご\tmeaning of 296"));
    EXPECT_EQ(readFile(folder.file("jlpt1-4.txt")), lines->toStdString());
    // The characters of all lines, then counts such as that of the pair "ea" of each meaning.
    const std::string rates = readFile(folder.file("charRate.txt"));
    const std::optional<QString> text
        = decodeCompletely(lines->constData(), lines->size(), Encoding::ShiftJISX0213);
    ASSERT_TRUE(text);
    // The first line of the rates is the number of characters without the CRs, of which there is
    // one per word.
    EXPECT_EQ(rates.substr(0, rates.find('\r')), std::to_string(text->size() - kWords));
    EXPECT_NE(rates.find("\rea\t" + std::to_string(kWords) + "\r"), std::string::npos);
    // An exact listing, so a leftover temporary file would fail here too.
    EXPECT_EQ(folderEntryNames(folder.path()),
        (std::vector<std::string> { "charRate.txt", "jlpt1-4.txt", "jlpt_dat", "source.txt" }));
}

TEST(JLPTDataTools, BuildDataFileLeavesTheOldFileWhenTheSourceIsBad)
{
    struct BadSource {
        const char* what;
        std::string source;
        const char* logged;
    };
    // Twenty valid lines come before the bad one, so the failure strikes when words have already
    // been accepted.
    const std::string good = generatedSource(20);
    const BadSource cases[] = {
        { "a line with four TABs", good + sjis("4\t語\tご\tN\tmeaning\n"), "not a source line" },
        { "a level outside 1..4", good + sjis("5\t語\tご\tN\tmeaning\t\n"), "not a source line" },
        { "a level that is no number", good + sjis("N5\t語\tご\tN\tmeaning\t\n"),
            "not a source line" },
        { "a CR inside a field", good + sjis("4\t語\tご\tN\tmean\ring\t\n"), "not a source line" },
        { "no words", "level\tword\treading\n\n", "make no data file" },
        { "nothing at all", "", "cannot read" },
    };
    for (const BadSource& row : cases) {
        SCOPED_TRACE(row.what);
        const TempDir folder;
        writeFile(folder.file("jlpt_dat"), "old");
        writeFile(folder.file("source.txt"), row.source);
        const MessageCapture log;
        EXPECT_EQ(buildJLPTDataFile(folder.file("source.txt").c_str()), -1);
        EXPECT_EQ(readFile(folder.file("jlpt_dat")), "old");
        // Neither the line file nor the rates file may appear after a failed build.
        EXPECT_EQ(folderEntryNames(folder.path()),
            (std::vector<std::string> { "jlpt_dat", "source.txt" }));
        ASSERT_FALSE(log.lines().isEmpty());
        EXPECT_TRUE(log.lines().last().contains(QString::fromUtf8(row.logged)))
            << log.lines().last().toStdString();
    }
    // The message names the source line.
    const TempDir folder;
    // Lines are numbered from 1 with the heading included: the heading is 1, the valid word 2, and
    // the word with level 5 is 3.
    writeFile(
        folder.file("source.txt"), "heading\n" + sjis("4\t語\tご\tN\tm\t\n5\t語\tご\tN\tm\t\n"));
    const MessageCapture log;
    buildJLPTDataFile(folder.file("source.txt").c_str());
    EXPECT_TRUE(log.lines().last().contains(QStringLiteral("source.txt:3:")))
        << log.lines().last().toStdString();
    EXPECT_EQ(buildJLPTDataFile(folder.file("missing.txt").c_str()), -1);
}

TEST(JLPTDataTools, EdictWordFileMergesTheKanjiLinesOfBoth)
{
    const TempDir folder;
    // The title line and ああ contain no kanji and must not reach the output, which leaves 食べる, 飲む
    // and 会う from this file.
    writeFile(folder.file("edict"),
        eucJp("　？？？ /EDICT title/\n"
              "食べる [たべる] /(v1,vt) to eat (edict)/(P)/\n"
              "飲む [のむ] /(v5m,vt) to drink/(P)/\n"
              "ああ /(adv) like that/\n"
              "会う [あう] /(v5u,vi) to meet/\n"));
    // The list's lines are Shift-JIS although the dictionary is EUC-JP. 食べる is in both with
    // different meanings, which shows whose line wins, and あれ is dropped for want of kanji.
    const std::vector<QByteArray> lines { QByteArray::fromStdString(
                                              sjis("食べる\tたべる\tto eat;to live on")),
        QByteArray::fromStdString(sjis("あれ\tあれ\tthat")) };
    ASSERT_TRUE(buildJLPTEdictWordFile(
        lines, folder.file("edict").c_str(), folder.file("words.txt").c_str()));
    const std::string written = readFile(folder.file("words.txt"));
    const std::optional<QString> text = decodeCompletely(
        written.data(), static_cast<int64_t>(written.size()), Encoding::ShiftJISX0213);
    ASSERT_TRUE(text);
    const QStringList merged = text->split(u'\r', Qt::SkipEmptyParts);
    ASSERT_EQ(merged.size(), 3) << text->toStdString();
    // In Shift-JIS byte order: 飲 0x88F9, 会 0x89EF, 食 0x9048; the list's 食べる keeps its line.
    EXPECT_TRUE(merged[0].startsWith(u"飲む [のむ] ")) << merged[0].toStdString();
    EXPECT_TRUE(merged[1].startsWith(u"会う [あう] ")) << merged[1].toStdString();
    EXPECT_EQ(merged[2], u"食べる [たべる] to eat;to live on");
    EXPECT_FALSE(buildJLPTEdictWordFile(
        lines, folder.file("missing").c_str(), folder.file("out.txt").c_str()));
}

} // namespace
