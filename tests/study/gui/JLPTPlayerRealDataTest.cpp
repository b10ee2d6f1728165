// The JLPT player over the shared study list, on the data files the build made of the shipped
// word list (share/yomira), with recordings in a data folder of the test's own.

#include "study/gui/JLPTPlayer.h"

#include <filesystem>
#include <map>
#include <string>

#include <QComboBox>

#include <gtest/gtest.h>

#include "gui/core/WindowGrab.h"
#include "study/gui/JLPTPlayerFakes.h"
#include "study/gui/JLPTPlayerTableModel.h"
#include "study/jlpt/CJLPTList.h"
#include "study/jlpt/JLPTResources.h"
#include "support/FreshStudyData.h"
#include "support/TestSupport.h"
#include "util/files/DataFolder.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

constexpr int kLevelIndex = 3; // list 4, JLPT 4
constexpr int64_t kStart = 10;

const QStringList& savedKeys()
{
    static const QStringList keys { u"jlpt:mLevel"_s, u"jlpt:mWordNum"_s, u"jlpt:mRandom"_s,
        u"jlpt:hideLearned"_s, u"jlpt:learned:4"_s };
    return keys;
}

// The process's shared list made over a data folder of the test's own whose "jlpt/JLPT 4"
// holds recordings of entries 8-12 of list 4 and no other; the list starts on entry 10.
class JLPTPlayerRealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(resourcesPath().toStdString() + kJLPTDataFileName))
            GTEST_SKIP() << "the build made no " << kJLPTDataFileName;
        mSavedDataFolder = gDataFolder;
        gDataFolder = mData.path().string() + "/";
        for (const QString& key : savedKeys())
            defaultsSetObjectForKey(QVariant(), key);
        defaultsSetIntegerForKey(4, u"jlpt:mLevel"_s);
        defaultsSetIntegerForKey(kStart, u"jlpt:mWordNum"_s);

        // The recordings exist before the list first looks for them.
        const std::filesystem::path folder = mData.file("jlpt") / "JLPT 4";
        std::filesystem::create_directories(folder);
        JLPT jlpt;
        for (int64_t entry = 8; entry <= 12; ++entry) {
            const int32_t recording
                = jlpt.RecordingNumber(jlpt.LevelStart(kLevelIndex) + static_cast<int32_t>(entry));
            writeFile(folder / ("JE (" + std::to_string(recording) + ").mp3"), "not played");
        }
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (const QString& key : savedKeys())
            defaultsSetObjectForKey(QVariant(), key);
        gDataFolder = mSavedDataFolder;
    }

    // First: the shared list is made afresh over this test's folder, and dropped after it.
    const yomira::test::FreshStudyData mStudy;
    TempDir mData;
    std::string mSavedDataFolder;
};

TEST_F(JLPTPlayerRealData, PlaysTheBlocksOfListFourAndStopsWhereNoRecordingIs)
{
    CJLPTList& list = sharedJLPTList();
    list.SelectList(-1);
    ASSERT_EQ(list.CurrentListNumber(), 4);
    ASSERT_EQ(list.LineCount(), 718);
    ASSERT_TRUE(list.AudioAvailable());
    ASSERT_EQ(list.CurrentPosition(), kStart);
    std::map<int64_t, QString> recordings;
    for (int64_t entry = 8; entry <= 12; ++entry) {
        list.SetPosition(entry);
        recordings[entry] = list.CurrentAudioFile().value_or(QString());
        EXPECT_TRUE(recordings[entry].endsWith(u".mp3"_s)) << entry;
    }
    list.SetPosition(7);
    EXPECT_FALSE(list.CurrentAudioFile());
    list.SetPosition(kStart);

    // The table shows the words of JLPT 4 with their readings and meanings.
    JLPTPlayerList& shared = sharedJLPTPlayerList();
    for (int column = 1; column <= 3; ++column)
        EXPECT_FALSE(jlptPlayerCell(shared, kStart, column).trimmed().isEmpty()) << column;

    PlayerWindowRun run(shared, 3);
    run.window->resize(620, 420);
    run.window->show();
    EXPECT_EQ(run.window->findChild<QComboBox*>(u"levelPopup"_s)->currentText(), u"JLPT 4"_s);
    run.window->playAction();
    run.run(2);
    EXPECT_EQ(run.selectedRow(), 12);
    EXPECT_EQ(run.buttonText(), u"Stop"_s);
    grabWhenAsked(*run.window, u"jlpt-player-list4-playing"_s);

    run.run(20);
    std::vector<QString> expected;
    for (int64_t entry : { 10, 11, 12, 9, 10, 11, 8, 9, 10 })
        expected.push_back(recordings.at(entry));
    EXPECT_EQ(run.played(), expected);
    EXPECT_FALSE(run.window->isPlaying());
    EXPECT_EQ(run.buttonText(), u"Play"_s);
    EXPECT_EQ(run.selectedRow(), 7);
}

} // namespace
