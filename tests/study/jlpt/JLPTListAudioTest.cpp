// Downloaded JLPT recordings: an archive of them installed into the data folder's "jlpt"
// folder, and the recording of the entry on show.

#include <QFile>
#include <QTest>

#include "JLPTListSupport.h"
#include "SpokenWordFixture.h"
#include "dictmanager/archive/ZipTestFiles.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;
using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// An upper bound only: the wait ends as soon as its condition holds.
constexpr int kWaitMilliseconds = 30000;

class JLPTListAudio : public JLPTListFixture {
protected:
    // Installs the archive and waits for the extractor's end, which checks the folders again.
    bool installAndWait(const fs::path& archive)
    {
        // A true result from the installer does not mean that the files are in place, so the
        // shared list is polled until it reports recordings. A refused archive returns false at
        // once instead of using up the wait.
        CJLPTList& shared = sharedJLPTList();
        if (!installJLPTAudioArchive(QFile::decodeName(archive.c_str())))
            return false;
        return QTest::qWaitFor([&shared] { return shared.AudioAvailable(); }, kWaitMilliseconds);
    }
    const TempDir mDownloads;
};

// The archives are valid and hold a plausible recording, so only the name can be the reason for
// refusal. An upper-case "ZIP" is refused, while the next test shows that capitals in "JLPTAudio"
// are accepted.
TEST_F(JLPTListAudio, OnlyAJlptaudioZipIsInstalled)
{
    for (const char* name :
        { "words.zip", "jlptaudio4.ZIP", "jlptaudio4.zip.txt", "jlpt4.zip", "jlptaudio4" }) {
        const fs::path archive = mDownloads.file(name);
        ASSERT_TRUE(writeZip(archive, { { "JLPT 4/JE (1000).mp3", "sound" } }));
        EXPECT_FALSE(installJLPTAudioArchive(QFile::decodeName(archive.c_str()))) << name;
    }
    // Refusal comes before the target folder is created.
    EXPECT_FALSE(fs::exists(dataFolder() / "jlpt"));
    EXPECT_FALSE(makeList()->AudioAvailable());
}

TEST_F(JLPTListAudio, TwoRecordingsUnderJLPT4PlayForTheirEntries)
{
    const std::optional<QByteArray> first = spokenWordWav(u"taberu"_s);
    const std::optional<QByteArray> second = spokenWordWav(u"takai"_s);
    if (!first || !second)
        GTEST_SKIP() << "espeak-ng is not installed";
    // The two name forms of a recording: word 0 of JLPT 4 is recording 1000, word 1 is 1001.
    const fs::path archive = mDownloads.file("JLPTAudio4.zip");
    ASSERT_TRUE(writeZip(archive,
        { { "JLPT 4/", "" }, { "JLPT 4/JLPT 4JE (1000).mp3", first->toStdString() },
            { "JLPT 4/JE (1001).mp3", second->toStdString() } }));
    ASSERT_TRUE(installAndWait(archive));

    // Created after the installation, so this list has to find the recordings on disk by itself.
    auto list = makeList();
    EXPECT_TRUE(list->AudioAvailable());
    list->SelectList(4);
    const fs::path folder = dataFolder() / "jlpt" / "JLPT 4";
    EXPECT_EQ(list->CurrentAudioFile(), QFile::decodeName((folder / "JLPT 4JE (1000).mp3").c_str()));
    EXPECT_EQ(readFile(folder / "JLPT 4JE (1000).mp3"), first->toStdString());
    list->Move(1);
    EXPECT_EQ(list->CurrentAudioFile(), QFile::decodeName((folder / "JE (1001).mp3").c_str()));
    // Word 2 would be recording 1002, which the archive lacks, so the result is empty rather than
    // a neighbour's file.
    list->Move(1);
    EXPECT_EQ(list->CurrentAudioFile(), std::nullopt);
    list->SelectList(3);
    EXPECT_EQ(list->CurrentAudioFile(), std::nullopt) << "no recordings of JLPT 3";
}

TEST_F(JLPTListAudio, AnEntryClimbingOutOfTheArchiveWritesNothingOutsideTheFolder)
{
    const fs::path archive = mDownloads.file("jlptaudio3.zip");
    ASSERT_TRUE(writeZip(archive,
        { { "JLPT 3/JE (1).mp3", "sound" }, { "../x", "outside" }, { "/abs", "outside" } }));
    // The odd entries do not stop the valid one from being installed.
    ASSERT_TRUE(installAndWait(archive));
    EXPECT_TRUE(fs::exists(dataFolder() / "jlpt" / "JLPT 3" / "JE (1).mp3"));
    // Seen from the "jlpt" folder, "../x" would land here. The next two checks rule out a file
    // with its path stripped and one beside the archive.
    EXPECT_FALSE(fs::exists(dataFolder() / "x"));
    EXPECT_FALSE(fs::exists(dataFolder() / "jlpt" / "x"));
    EXPECT_FALSE(fs::exists(mDownloads.path() / "x"));
}

} // namespace
