/*
 * Checks how CSound finds a recording, loads it and refuses bad names. English words are looked up
 * as WAV files in a folder named by their first letter, Japanese ones in a single folder by
 * reading and word or by file name. Each test that loads a sound first makes a TemporaryDataFolder
 * and writes the files it needs there. A CSound is used for several Set calls in a row, so the
 * checks also show that each call replaces what the one before had loaded.
 */
#include "gui/core/WordSound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>

#include "SpokenWordFixture.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/MediaTestSupport.h"

namespace {

std::string bytes(const QByteArray& data)
{
    // The copy goes by length, so the zero bytes inside a WAV are kept.
    return data.toStdString();
}

} // namespace

TEST(WordSound, EnglishKeysAreLowerCasedAndTrimmedOfPunctuation)
{
    EXPECT_EQ(englishSoundKey(QStringLiteral("Hello!")), QStringLiteral("hello"));
    // Only the ends are trimmed; the apostrophe inside the word stays, as does the hyphen below.
    EXPECT_EQ(englishSoundKey(QStringLiteral(" \"(Don't)\", ")), QStringLiteral("don't"));
    EXPECT_EQ(englishSoundKey(QStringLiteral("!!!")), QString());
    EXPECT_EQ(englishSoundKey(QStringLiteral("ice-cream")), QStringLiteral("ice-cream"));
}

TEST(WordSound, EnglishWordLoadsARealRecordingFromItsLetterFolder)
{
    const std::optional<QByteArray> wav = spokenWordWav(QStringLiteral("Hello"));
    if (!wav)
        GTEST_SKIP() << "espeak-ng (library or program) is not installed";
    TemporaryDataFolder data;
    data.write("audio/eng/h/hello.wav", bytes(*wav));

    CSound sound;
    EXPECT_TRUE(sound.SetEnglishWord(QStringLiteral("Hello!")));
    EXPECT_TRUE(sound.IsLoaded());
    // The key "hello" leads to audio/eng/h/hello.wav; the name is the key without its extension,
    // while the Japanese names below keep theirs.
    EXPECT_EQ(sound.Name(), QStringLiteral("hello"));
    EXPECT_EQ(sound.Data(), *wav);
    ASSERT_NE(sound.Player(), nullptr);
    // Without a working media backend the player cannot load anything, so only the bytes are
    // checked then.
    if (sound.Player()->isAvailable()) {
        // The player reads the recording from memory and knows its length.
        EXPECT_EQ(settledStatus(*sound.Player()), QMediaPlayer::LoadedMedia)
            << sound.Player()->errorString().toStdString();
        EXPECT_GT(sound.Player()->duration(), 0);
    }
    // Playing needs no sound device to start (its end is never waited for).
    sound.Play();

    // Nothing is left of this word once it is trimmed, and the failed call drops the recording and
    // the player of "hello" too.
    EXPECT_FALSE(sound.SetEnglishWord(QStringLiteral("!!!")));
    EXPECT_FALSE(sound.IsLoaded());
    EXPECT_EQ(sound.Player(), nullptr);
    sound.Play(); // nothing to play
}

TEST(WordSound, JapaneseWordsAreFoundByReadingAndWord)
{
    TemporaryDataFolder data;
    // The contents differ so that the checks can tell which of the two files was loaded.
    data.write("audio/jpn/たべる 食べる.mp3", "reading and word");
    data.write("audio/jpn/食べる.mp3", "word");

    CSound sound;
    EXPECT_TRUE(sound.SetWord(QStringLiteral("食べる"), QStringLiteral("たべる")));
    EXPECT_EQ(sound.Name(), QStringLiteral("たべる 食べる.mp3"));
    EXPECT_EQ(sound.Data(), QByteArray("reading and word"));

    // A reading equal to the word is not put in front of it: the file is found under the word
    // alone.
    EXPECT_TRUE(sound.SetWord(QStringLiteral("食べる"), QStringLiteral("食べる")));
    EXPECT_EQ(sound.Data(), QByteArray("word"));
    EXPECT_TRUE(sound.SetWord(QStringLiteral("食べる"), QString()));
    EXPECT_EQ(sound.Data(), QByteArray("word"));
    EXPECT_TRUE(sound.SetWord(QString(), QStringLiteral("食べる"))); // the reading stands in

    // A failed Set leaves nothing behind.
    EXPECT_FALSE(sound.SetWord(QStringLiteral("見る"), QStringLiteral("みる")));
    EXPECT_FALSE(sound.IsLoaded());
    EXPECT_FALSE(sound.SetWord(QString(), QString()));
}

TEST(WordSound, WordFilesTryTheNameThenWavThenMp3)
{
    TemporaryDataFolder data;
    data.write("audio/jpn/taberu.wav", "wav");
    data.write("audio/jpn/taberu.mp3", "mp3");
    data.write("audio/jpn/miru.mp3", "mp3");

    CSound sound;
    // No file is called just "taberu", so the extensions are tried, and .wav comes before .mp3.
    EXPECT_TRUE(sound.SetWordFile("taberu"));
    EXPECT_EQ(sound.Name(), QStringLiteral("taberu.wav"));
    EXPECT_TRUE(sound.SetWordFile("miru"));
    EXPECT_EQ(sound.Name(), QStringLiteral("miru.mp3"));
    EXPECT_TRUE(sound.SetWordFile("miru.mp3"));
    EXPECT_EQ(sound.Name(), QStringLiteral("miru.mp3"));
    EXPECT_FALSE(sound.SetWordFile("neru"));
    EXPECT_FALSE(sound.SetWordFile(nullptr));

    // UTF-8 names are read as such, and so are Shift-JIS names.
    data.write("audio/jpn/勉強.mp3", "utf8");
    EXPECT_TRUE(sound.SetWordFile("勉強"));
    EXPECT_EQ(sound.Name(), QStringLiteral("勉強.mp3"));
    data.write("audio/jpn/見る.wav", "sjis");
    // The byte 8C cannot begin a UTF-8 character, so this name can only be read as Shift-JIS.
    EXPECT_TRUE(sound.SetWordFile("\x8C\xA9\x82\xE9"));
    EXPECT_EQ(sound.Name(), QStringLiteral("見る.wav"));

    // Empty files give no sound; neither do folders.
    data.write("audio/jpn/empty.wav", "");
    EXPECT_FALSE(sound.SetWordFile("empty"));
    std::filesystem::create_directories(data.path() / "audio/jpn/folder");
    EXPECT_FALSE(sound.SetWordFile("folder"));
}

TEST(WordSound, NamesFromWordsNeverLeaveTheRecordingsFolder)
{
    TemporaryDataFolder data;
    data.write("audio/secret.mp3", "outside jpn");
    data.write("audio/jpn/x/y.mp3", "below jpn");
    data.write("audio/eng/a/b.wav", "letter folder");
    data.write("audio/eng/../secret.wav", "outside eng");

    CSound sound;
    // Each of these would reach a file that exists.
    EXPECT_FALSE(sound.SetWord(QStringLiteral("../secret"), QString()));
    EXPECT_FALSE(sound.SetWord(QStringLiteral("y"), QStringLiteral("x/")));
    // Seen from audio/jpn this is the secret.mp3 written above, so a missing file is not what
    // makes the call fail.
    EXPECT_FALSE(sound.SetWordFile("../secret.mp3"));
    // With .mp3 added this would be audio/jpn/x/y.mp3: a folder below the recordings is refused
    // like one above them.
    EXPECT_FALSE(sound.SetWordFile("x/y"));
    EXPECT_FALSE(sound.SetWordFile(".."));
    EXPECT_FALSE(sound.SetEnglishWord(QStringLiteral("a/b")));
    EXPECT_FALSE(sound.SetEnglishWord(QStringLiteral("a/../../secret")));
    EXPECT_FALSE(sound.IsLoaded());

    EXPECT_TRUE(isSafeSoundFileName(QStringLiteral("たべる 食べる.mp3")));
    // Leading dots alone are harmless; only the exact names "." and ".." mean folders.
    EXPECT_TRUE(isSafeSoundFileName(QStringLiteral("..x")));
    // The last name holds a zero character, at which a C file function would cut it short to "a".
    for (const QString& name : { QString(), QStringLiteral("."), QStringLiteral(".."),
             QStringLiteral("a/b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b") })
        EXPECT_FALSE(isSafeSoundFileName(name)) << name.toStdString();
}

TEST(WordSound, SetFileLoadsAnyExistingFileUnnamed)
{
    TemporaryDataFolder data;
    const auto path = data.write("any.wav", "bytes");
    CSound sound;
    // The path is given whole, so the file need not lie in an audio folder.
    sound.SetFile(QString::fromStdString(path.string()));
    EXPECT_TRUE(sound.IsLoaded());
    EXPECT_EQ(sound.Name(), QString());
    sound.SetFile(QStringLiteral("/no/such/file.wav"));
    EXPECT_FALSE(sound.IsLoaded());
}
