#include "app/TranscodeCommand.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "util/gui/GuiTestSupport.h"

using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

class TranscodeTest : public ::testing::Test {
protected:
    TranscodeTest() { writeFile(input, "\x93\xfa\x96\x7b\r\n"); } // 日本 in Shift_JIS, CR LF

    TranscodeOutcome run(
        const QString& outputName, bool replace = false, CFStringEncoding from = Encoding::ShiftJIS)
    {
        asked = 0;
        return transcodeFile(
            { QString::fromStdString(input.string()), from, outputName, Encoding::UTF8 },
            [this, replace](const QString&) {
                ++asked;
                return replace;
            },
            &message);
    }

    TempDir folder;
    std::filesystem::path input = folder.file("words.txt");
    std::filesystem::path output = folder.file("converted.txt");
    QString message;
    int asked = 0;
};

} // namespace

TEST_F(TranscodeTest, ConvertsIntoTheNamedFileBesideTheInput)
{
    EXPECT_EQ(run("converted.txt"), TranscodeOutcome::Converted);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(readFile(output), "日本\r\n");
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(TranscodeTest, AnExistingOutputIsReplacedOnlyWhenTheUserAgrees)
{
    writeFile(output, "keep me");
    EXPECT_EQ(run("converted.txt", false), TranscodeOutcome::Declined);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(output), "keep me");
    EXPECT_EQ(run("converted.txt", true), TranscodeOutcome::Converted);
    EXPECT_EQ(readFile(output), "日本\r\n");
}

TEST_F(TranscodeTest, TheInputIsNeverTheOutputAndFailuresAreReported)
{
    for (const char* name : { "words.txt", "./words.txt", "", "  " }) {
        EXPECT_EQ(run(QString::fromLatin1(name), true), TranscodeOutcome::InputAsOutput) << name;
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(asked, 0);
    }
    EXPECT_EQ(readFile(input), "\x93\xfa\x96\x7b\r\n");

    EXPECT_EQ(run("converted.txt", true, Encoding::UTF8), TranscodeOutcome::SameEncoding);
    EXPECT_FALSE(message.isEmpty());

    // Shift_JIS bytes are not UTF-16: a text ending inside a character does not convert.
    writeFile(input, "\x93");
    EXPECT_EQ(run("converted.txt", true, Encoding::Unicode), TranscodeOutcome::Failed);
    EXPECT_TRUE(message.contains("words.txt"));
    EXPECT_FALSE(std::filesystem::exists(output));
}
