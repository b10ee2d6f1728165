/*
 * Checks transcodeFile on small files in a temporary folder and, once, on a whole dictionary. The
 * fixture writes a Shift_JIS input; run() starts one conversion, turns its callbacks into a return
 * value and leaves the message and the number of replace questions in the fixture for the test to
 * read. The last test calls transcodeFile directly, because it needs the returned job to reach the
 * progress panel and its Cancel button while the work is going on.
 */
#include "app/TranscodeCommand.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDialog>
#include <QDir>
#include <QPushButton>

#include "engine/gui/ProgressWindow.h"
#include "support/GuiStallWatch.h"
#include "support/ProgramRealData.h"
#include "support/TestSupport.h"
#include "gui/core/GuiTestSupport.h"

using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;
using namespace Qt::StringLiterals;

namespace {

class TranscodeTest : public ::testing::Test {
protected:
    TranscodeTest() { writeFile(input, "\x93\xfa\x96\x7b\r\n"); } // 日本 in Shift_JIS, CR LF

    // Waits for the end callback and returns its outcome. If the wait runs out, the expectation
    // fails and Failed is returned, so the caller still gets a value.
    TranscodeOutcome run(
        const QString& outputName, bool replace = false, CFStringEncoding from = Encoding::ShiftJIS)
    {
        // Counted afresh for each run, so a test can call run() several times and still expect 0
        // or 1.
        asked = 0;
        std::optional<TranscodeOutcome> outcome;
        transcodeFile(
            { QString::fromStdString(input.string()), from, outputName, Encoding::UTF8 },
            [this, replace](const QString&) {
                ++asked;
                return replace;
            },
            &owner,
            [&](TranscodeOutcome ended, const QString& told) {
                outcome = ended;
                message = told;
            });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(TranscodeOutcome::Failed);
    }

    QObject owner;

    TempDir folder;
    // Members are built in the order declared: folder must come before the two paths made from it.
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
    // Another spelling of the input's own path and a blank name both end as InputAsOutput. These
    // runs agree to a replacement, yet asked stays 0: the refusal comes before the question.
    for (const char* name : { "words.txt", "./words.txt", "", "  " }) {
        EXPECT_EQ(run(QString::fromLatin1(name), true), TranscodeOutcome::InputAsOutput) << name;
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(asked, 0);
    }
    EXPECT_EQ(readFile(input), "\x93\xfa\x96\x7b\r\n");

    // run() converts to UTF-8, so a UTF-8 source leaves nothing to change.
    EXPECT_EQ(run("converted.txt", true, Encoding::UTF8), TranscodeOutcome::SameEncoding);
    EXPECT_FALSE(message.isEmpty());

    // Shift_JIS bytes are not UTF-16: a text ending inside a character does not convert.
    writeFile(input, "\x93");
    EXPECT_EQ(run("converted.txt", true, Encoding::Unicode), TranscodeOutcome::Failed);
    EXPECT_TRUE(message.contains("words.txt"));
    // None of the runs above may create the output, not even the failed conversion.
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Debian's edict (19 MB of EUC-JP) takes many frames to convert: the window goes on drawing
// meanwhile, and the panel's Cancel stops the conversion with the output as it was.
TEST_F(TranscodeTest, ALongConversionLeavesTheWindowFreeAndItsCancelLeavesTheOutputAlone)
{
    if (!std::filesystem::is_regular_file(yomira::test::kDebianEdict))
        GTEST_SKIP() << yomira::test::kDebianEdict << " is missing: run scripts/setup.sh";
    std::filesystem::copy_file(
        yomira::test::kDebianEdict, input, std::filesystem::copy_options::overwrite_existing);
    const TranscodeRequest request { QString::fromStdString(input.string()), Encoding::EUCJP,
        u"converted.txt"_s, Encoding::UTF8 };
    const auto yes = [](const QString&) { return true; };
    std::optional<TranscodeOutcome> outcome;
    const auto record = [&](TranscodeOutcome ended, const QString&) { outcome = ended; };

    ProgressJob* converting = transcodeFile(request, yes, &owner, record);
    ASSERT_NE(converting, nullptr);
    // A conversion that ends before its panel shows also ends this wait.
    ASSERT_TRUE(waitUntil([&] {
        const QDialog* panel = converting->window()->progressPanel();
        return (panel && panel->isVisible()) || outcome.has_value();
    }));
    // Once the panel is up and drawn (its first drawing loads fonts), the main thread only
    // draws what the worker reports.
    if (QDialog* panel = converting->window()->progressPanel())
        panel->grab();
    const yomira::test::GuiStallWatch watch;
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(120)));
    EXPECT_EQ(outcome, TranscodeOutcome::Converted);
    EXPECT_EQ(watch.stalls(), 0) << "longest wait " << watch.longestWaitMs() << " ms";
    // Kana and common kanji take two bytes in EUC-JP and three in UTF-8, so the output is the
    // larger file.
    EXPECT_GT(std::filesystem::file_size(output), std::filesystem::file_size(input));

    writeFile(output, "keep me");
    // Without this the wait after the click would end at once on the first run's outcome.
    outcome.reset();
    ProgressJob* job = transcodeFile(request, yes, &owner, record);
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(waitUntil([&] { return job->window()->cancelButton() != nullptr; }));
    job->window()->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(120)));
    EXPECT_EQ(outcome, TranscodeOutcome::Cancelled);
    EXPECT_EQ(readFile(output), "keep me");
    // The two files are words.txt and converted.txt.
    EXPECT_EQ(QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files).size(), 2)
        << "no temporary left beside the output";
}
