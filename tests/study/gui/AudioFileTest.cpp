#include "study/gui/MP3AudioFile.h"
#include "study/gui/RecordingPlayer.h"

#include <string>
#include <thread>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "gui/core/SpokenWordFixture.h"
#include "support/TestSupport.h"

using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

// A WAV file of the given seconds of silence (8 kHz, 16-bit mono).
std::string silentWav(const TempDir& folder, int seconds)
{
    constexpr uint32_t kRate = 8000;
    const uint32_t dataBytes = kRate * 2 * static_cast<uint32_t>(seconds);
    QByteArray bytes;
    const auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&bytes](uint16_t v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>(v >> 8));
    };
    bytes.append("RIFF");
    put32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(dataBytes);
    bytes.append(QByteArray(static_cast<qsizetype>(dataBytes), '\0'));
    const auto path = folder.file("silence.wav");
    writeFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    return path.string();
}

TEST(AudioFileTest, NothingPlaysWithoutAValidFile)
{
    TempDir folder;
    MP3AudioFile file;
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(file.play(), -1);
    EXPECT_EQ(file.playFromTo(0, 1), -1);
    file.setIntervalFromTo(0, -1);
    EXPECT_EQ(file.playInterval(), -1);

    const std::string missing = folder.file("missing.mp3").string();
    const std::string present = silentWav(folder, 3);
    const std::string folderPath = folder.path().string();
    for (const char* path :
        { static_cast<const char*>(nullptr), missing.c_str(), folderPath.c_str() }) {
        ASSERT_EQ(file.setFile(present.c_str()), 0);
        EXPECT_TRUE(file.valid());
        // An earlier valid file does not stay valid.
        EXPECT_EQ(file.setFile(path), AudioFile::kFileNotFound) << (path ? path : "null");
        EXPECT_FALSE(file.valid());
        EXPECT_EQ(file.play(), -1);
        EXPECT_FALSE(file.audioFile().isPlaying());
    }
}

TEST(AudioFileTest, IntervalsAndTheirEnds)
{
    TempDir folder;
    const std::string present = silentWav(folder, 3);
    AudioFile audio;
    MP3AudioFile file(audio);
    ASSERT_EQ(file.setFile(present.c_str()), 0);
    QSignalSpy ended(&audio, &AudioFile::intervalEnded);

    // The stored interval refuses an end before its start; a direct play goes to the end.
    file.setIntervalFromTo(2.0, 1.0);
    EXPECT_EQ(file.playInterval(), -1);
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_EQ(file.playFromTo(2.0, 1.0), 0);
    EXPECT_EQ(audio.intervalEndMs(), 0);

    const struct {
        double from, to;
        int64_t endMs;
    } cases[] = { { 2.0, -1, 0 }, { 0.5, 1.25, 1250 }, { -1, 3, 0 }, { 0, 0, 0 } };
    for (const auto& c : cases) {
        file.setIntervalFromTo(c.from, c.to);
        EXPECT_EQ(file.playInterval(), 0) << c.from << ".." << c.to;
        EXPECT_TRUE(audio.isPlaying());
        EXPECT_EQ(audio.intervalEndMs(), c.endMs) << c.from << ".." << c.to;
    }
    // Each new part ended the one before it.
    EXPECT_EQ(ended.count(), 4);
}

TEST(AudioFileTest, StopFromAnotherThreadEndsThePart)
{
    TempDir folder;
    const std::string present = silentWav(folder, 3);
    AudioFile audio;
    ASSERT_EQ(audio.SetFile(present.c_str()), 0);
    QSignalSpy ended(&audio, &AudioFile::intervalEnded);
    ASSERT_EQ(audio.PlayInterval(0, 30), 0);
    std::thread([&audio] { audio.Stop(); }).join();
    EXPECT_TRUE(audio.isPlaying()); // the stop arrives through the event loop
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.takeFirst().value(0).toInt(), 0);
    EXPECT_FALSE(audio.isPlaying());
}

// The program's sound for the JLPT player reports one end per play, a stop included, and none
// for a recording it never played.
TEST(AudioFileTest, WordSoundPlayerReportsOneEndPerPlay)
{
    TempDir folder;
    WordSoundPlayer player;
    QSignalSpy ended(&player, &RecordingPlayer::finished);
    EXPECT_FALSE(player.load(QString::fromStdString(folder.file("missing.mp3").string())));
    EXPECT_FALSE(player.isPlaying());

    ASSERT_TRUE(player.load(QString::fromStdString(silentWav(folder, 3))));
    player.stop();
    EXPECT_EQ(ended.count(), 0);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    player.stop();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(player.isPlaying());
}

// A real recording loads, and a part of it ends where it was asked to (the end of media for an
// open end). Only the media's status and the part's end are checked: a test machine may have
// no sound device to play on.
TEST(AudioFileTest, SpokenRecordingLoadsAndItsPartsEnd)
{
    const std::optional<QByteArray> wav
        = spokenWordWav(QStringLiteral("one two three four five six seven eight"));
    if (!wav)
        GTEST_SKIP() << "espeak-ng is not installed";
    TempDir folder;
    const auto path = folder.file("spoken.wav");
    writeFile(path, std::string_view(wav->constData(), static_cast<size_t>(wav->size())));

    AudioFile audio;
    MP3AudioFile file(audio);
    ASSERT_EQ(file.setFile(path.string().c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return audio.mediaPlayer().mediaStatus() == QMediaPlayer::LoadedMedia; }, 10000));
    ASSERT_GT(audio.mediaPlayer().duration(), 2000);

    QSignalSpy ended(&audio, &AudioFile::intervalEnded);
    ASSERT_EQ(file.playFromTo(0.2, 0.6), 0);
    EXPECT_EQ(audio.intervalEndMs(), 600);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(audio.isPlaying());

    file.setIntervalFromTo(2.0, -1);
    ASSERT_EQ(file.playInterval(), 0);
    EXPECT_EQ(audio.intervalEndMs(), 0);
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_FALSE(audio.isPlaying());
}

} // namespace
