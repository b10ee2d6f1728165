#include "formats/udict/BjrdConversion.h"

#include "UDictTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace yomira::test;

namespace {

// A header record and three dictionary records, blank lines between them; the header is long
// enough that a UTF-16 copy has well over 300 zero bytes in its first kilobyte.
const std::string kBjrdText = "#NAME \"" + std::string(400, 'x') + "\"\n\n"
    + "[m1][c navy]言葉[/c][/m] [m2][trn]слово, речь[/trn]\n\n"
    + "[m1][c navy]猫[/c][/m]\n[m2][trn]кошка[/trn] [m1][c navy]ねこ[/c][/m][trn]кот[/trn]\n\n"
    + "no block here\n\n";

const std::string kMjrdLines = "\x01言葉\x04слово, речь\r\x01猫\x04кошка\r\x01ねこ\x04кот\r";
} // namespace

TEST(BjrdConversion, Utf16SourceBecomesMjrdLines)
{
    TempDir folder;
    const auto source = folder.file("jr-bjrd.dsl");
    const auto output = folder.file("jr-bjrd.utf8");
    writeFile(source, "\xFF\xFE" + utf16Bytes(kBjrdText, false));
    ASSERT_EQ(convertBjrdFile(source.c_str(), output.c_str()), BjrdConversion::kOK);
    EXPECT_EQ(readFile(output), kMjrdLines);
    // Nothing is left beside the source: no UTF-8 copy, no temporary output.
    EXPECT_EQ(folderEntryNames(folder.path()),
        (std::vector<std::string> { "jr-bjrd.dsl", "jr-bjrd.utf8" }));
}

// The UTF-8 copy has a name of its own: a file the user keeps as "<source>.tmp" stays as it
// was, whether the conversion succeeds or the output cannot be written.
TEST(BjrdConversion, AUsersFileNamedAfterTheSourceIsLeftAlone)
{
    TempDir folder;
    const auto source = folder.file("jr-bjrd.dsl");
    writeFile(source, "\xFF\xFE" + utf16Bytes(kBjrdText, false));
    writeFile(folder.file("jr-bjrd.dsl.tmp"), "the user's own notes\n");
    ASSERT_EQ(
        convertBjrdFile(source.c_str(), folder.file("jr-bjrd.utf8").c_str()), BjrdConversion::kOK);
    EXPECT_EQ(readFile(folder.file("jr-bjrd.utf8")), kMjrdLines);
    EXPECT_EQ(readFile(folder.file("jr-bjrd.dsl.tmp")), "the user's own notes\n");
    EXPECT_EQ(convertBjrdFile(source.c_str(), folder.file("no-folder/out.utf8").c_str()),
        BjrdConversion::kCannotOpen);
    EXPECT_EQ(folderEntryNames(folder.path()),
        (std::vector<std::string> { "jr-bjrd.dsl", "jr-bjrd.dsl.tmp", "jr-bjrd.utf8" }));
    EXPECT_EQ(readFile(folder.file("jr-bjrd.dsl.tmp")), "the user's own notes\n");
}

TEST(BjrdConversion, Utf8SourceWithCarriageReturns)
{
    std::string text = kBjrdText;
    std::replace(text.begin(), text.end(), '\n', '\r');
    TempDir folder;
    writeFile(folder.file("a.txt"), text);
    ASSERT_EQ(convertBjrdFile(folder.file("a.txt").c_str(), folder.file("a.utf8").c_str()),
        BjrdConversion::kOK);
    EXPECT_EQ(readFile(folder.file("a.utf8")), kMjrdLines);
}

// CR LF line ends, far more text than one 32,000-byte read, and one record longer than that:
// every block of every record comes out, none is lost where a read ends.
TEST(BjrdConversion, CrLfSourceLargerThanSeveralReadsLosesNoBlock)
{
    std::string text = "#NAME \"jr\"\r\n\r\n";
    std::string expected;
    const auto block = [&](int n) {
        const std::string word = "言葉" + std::to_string(n);
        const std::string translation = "слово " + std::to_string(n);
        expected += "\x01" + word + "\x04" + translation + "\r";
        return "[m1][c navy]" + word + "[/c][/m] [m2][trn]" + translation + "[/trn]";
    };
    int n = 0;
    for (; n < 2000; ++n)
        text += block(n) + "\r\n\r\n";
    // One record of 1000 blocks, some 60,000 bytes.
    for (const int last = n + 1000; n < last; ++n)
        text += block(n) + "\r\n";
    text += "\r\n" + block(n++) + "\r\n";
    ASSERT_GT(text.size(), 3u * 32000u + 60000u);

    TempDir folder;
    writeFile(folder.file("crlf.dsl"), text);
    ASSERT_EQ(convertBjrdFile(folder.file("crlf.dsl").c_str(), folder.file("crlf.utf8").c_str()),
        BjrdConversion::kOK);
    EXPECT_EQ(readFile(folder.file("crlf.utf8")), expected);
}

TEST(BjrdConversion, FailuresLeaveNothing)
{
    TempDir folder;
    EXPECT_EQ(convertBjrdFile(folder.file("missing").c_str(), folder.file("out").c_str()),
        BjrdConversion::kCannotOpen);
    EXPECT_TRUE(folderEntryNames(folder.path()).empty());

    // A UTF-16 source cut inside a unit: the transcoder's status, and no copy or output.
    writeFile(folder.file("cut.dsl"), utf16Bytes(kBjrdText, false) + "x");
    writeFile(folder.file("out"), "old");
    EXPECT_NE(convertBjrdFile(folder.file("cut.dsl").c_str(), folder.file("out").c_str()),
        BjrdConversion::kOK);
    EXPECT_EQ(readFile(folder.file("out")), "old");
    EXPECT_EQ(folderEntryNames(folder.path()), (std::vector<std::string> { "cut.dsl", "out" }));

    // An output folder that cannot be written.
    writeFile(folder.file("plain.txt"), kBjrdText);
    EXPECT_EQ(convertBjrdFile(
                  folder.file("plain.txt").c_str(), folder.file("no-such-folder/out").c_str()),
        BjrdConversion::kCannotOpen);
}
