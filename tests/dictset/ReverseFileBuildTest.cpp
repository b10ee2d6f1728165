// Building and sorting the reverse-translation files.

#include "dictset/ReverseFileBuild.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// The lines of a reverse file, each checked to end by CR, as UTF-8.
std::vector<std::string> reverseLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\r', start);
        EXPECT_NE(end, std::string::npos) << "the last line has no CR";
        if (end == std::string::npos)
            break;
        lines.push_back(utf8FromSjis(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

TEST(ReverseFileBuild, StripParenthesizedText)
{
    struct Case {
        const char* source;
        int64_t capacity;
        const char* stripped;
    };
    const Case cases[] = {
        { "ab(c)d", 64, "abd" }, { "a(b(c)d)e", 64, "ae" }, // nested, removed whole
        { "(n) word (P)", 64, " word " }, { "a)bc d", 64, "a)" }, // an unmatched ')' ends the copy
        { "abc(", 64, "abc" }, { "abcdef", 4, "abc" }, // the capacity holds the NUL
    };
    for (const Case& c : cases) {
        char out[64];
        const int64_t length = stripParenthesizedText(
            c.source, static_cast<int64_t>(std::strlen(c.source)), out, c.capacity);
        EXPECT_STREQ(out, c.stripped) << c.source;
        EXPECT_EQ(length, static_cast<int64_t>(std::strlen(c.stripped))) << c.source;
    }

    // In place, and never half of a double-byte character at the capacity.
    std::string text = sjis("日本(にほん)語");
    EXPECT_EQ(stripParenthesizedText(text.data(), static_cast<int64_t>(text.size()), text.data(),
                  static_cast<int64_t>(text.size()) + 1),
        6);
    EXPECT_EQ(utf8FromSjis(text.c_str()), "日本語");
    char small[4];
    const std::string kanji = sjis("日本");
    EXPECT_EQ(stripParenthesizedText(kanji.data(), 4, small, sizeof small), 2);
    EXPECT_EQ(utf8FromSjis(small), "日");
}

TEST(ReverseFileBuild, SourceLinesBecomeSortedReverseLines)
{
    const TempDir dir;
    const std::string source = sjis("日本語 [にほんご] /(n) Japanese language/\n"
                                    "かな /kana/\n"
                                    "猫 [ねこ] /cat, feline\n"
                                    "犬 [いぬ] /(n) dog (animal)/(P)/\n"
                                    "ああ [ああ]\n"
                                    "日本語 [にほんご] /(n) Japanese language/\n"
                                    "abc /not Japanese/\n"
                                    "１０月 [じゅうがつ] /October/\n"
                                    "x\n");
    writeFile(dir.file("edict"), source);
    const MessageCapture log;
    ASSERT_TRUE(createTranslDict(dir.file("edict").string(), dir.file("edict.r").string()));

    const std::vector<std::string> expected = {
        "ああ\tああ\t\t", // no letter, digit or slash: a TAB as gloss, logged
        "かな\t \tkana", // no reading: a blank
        "犬\tいぬ\tdog ", // the part-of-speech and the note go with their parentheses
        "日本語\tにほんご\tJapanese language", // once, though the source has it twice
        "猫\tねこ\tcat", // no second slash: up to the comma
    };
    EXPECT_EQ(reverseLines(readFile(dir.file("edict.r"))), expected);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("createTranslDict")).size() == 1)
        << log.lines().join(u'\n').toStdString();
    // Nothing is left beside the file.
    EXPECT_EQ(folderEntryNames(dir.path()), (std::vector<std::string> { "edict", "edict.r" }));
}

TEST(ReverseFileBuild, AMissingSourceLeavesTheTargetAsItWas)
{
    const TempDir dir;
    writeFile(dir.file("edict.r"), "old\r");
    EXPECT_FALSE(createTranslDict(dir.file("missing").string(), dir.file("edict.r").string()));
    EXPECT_EQ(readFile(dir.file("edict.r")), "old\r");
}

TEST(FileSorter, SortsByBytesOnceEachAndCountsEveryLine)
{
    struct Case {
        std::string input;
        std::string sorted;
        int64_t count;
    };
    const Case cases[] = {
        { "b\rab\ra\rb\r", "a\rab\rb\r", 4 }, // the duplicate counts but is written once
        { "abc\rab\r", "ab\rabc\r", 2 }, // a prefix first
        { "b\r\na\r\n", "a\rb\r", 2 }, // CR LF: the empty lines between are dropped
        { "z\n\na\n", "a\rz\r", 2 }, // an empty line does not end the file
        { std::string("\xFF\xFF"
                      "x\r"
                      "\xFF\xFE\r"
                      "a\r",
              9), // the highest bytes
            std::string("a\r"
                        "\xFF\xFE\r"
                        "\xFF\xFF"
                        "x\r",
                9),
            3 },
        { std::string("\x81\x40\r"
                      "z\r",
              5),
            std::string("z\r"
                        "\x81\x40\r",
                5),
            2 }, // unsigned
        { "", "", 0 },
    };
    for (const Case& c : cases) {
        const TempDir dir;
        writeFile(dir.file("list"), c.input);
        EXPECT_EQ(FileSorter().Sort(dir.file("list").string()), c.count) << c.input;
        EXPECT_EQ(readFile(dir.file("list")), c.sorted) << c.input;
        EXPECT_EQ(folderEntryNames(dir.path()), std::vector<std::string> { "list" });
    }
    const TempDir dir;
    EXPECT_EQ(FileSorter().Sort(dir.file("missing").string()), -1);
}

TEST(FileSorter, AFailedWriteLeavesTheFileUnchanged)
{
    const TempDir dir;
    std::string lines;
    for (int i = 200; i > 0; --i)
        lines += "line " + std::to_string(i) + "\r";
    writeFile(dir.file("list"), lines);
    {
        const FileSizeLimit limit(100);
        EXPECT_EQ(FileSorter().Sort(dir.file("list").string()), -1);
    }
    EXPECT_EQ(readFile(dir.file("list")), lines);
    EXPECT_EQ(folderEntryNames(dir.path()), std::vector<std::string> { "list" });
}

} // namespace
