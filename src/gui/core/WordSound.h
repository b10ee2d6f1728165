#pragma once

// The recorded pronunciation of one word, for the speaker button, the study pages and sound
// links. Recordings live in the data folder: Japanese words in "audio/jpn/" ("たべる 食べる.mp3",
// "taberu.wav"), English words in "audio/eng/<first letter>/<key>.wav". A recording is read into
// memory and played from there. Main thread only.

#include <memory>

#include <QByteArray>
#include <QString>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

// The file-name key of an English word: lower-cased and trimmed of blanks, quotes and
// punctuation at both ends; "Hello!" gives "hello", "!!!" gives "".
QString englishSoundKey(const QString& word);

// Whether a name may stand for a file directly inside a recordings folder: not empty, no '/',
// no NUL, and neither "." nor "..". Words and readings come from dictionaries and documents.
bool isSafeSoundFileName(const QString& name);

class CSound {
public:
    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Every Set first lets go of the sound held, so a failed Set leaves no sound.

    // audio/jpn/"<reading> <word>.mp3", or "<word>.mp3" when the reading is null or equal to
    // the word; a null word takes the reading. True when a recording was loaded.
    bool SetWord(const QString& word, const QString& reading);
    // audio/jpn/<name>, then <name>.wav, then <name>.mp3; the name's bytes read as Shift-JIS,
    // else as UTF-8. The sound is named with the file name found.
    bool SetWordFile(const char* name);
    // Loads the file when it exists (unnamed).
    void SetFile(const QString& path);
    // audio/eng/<first byte of the key>/<key>.wav with englishSoundKey of the word.
    bool SetEnglishWord(const QString& word);
    // Sound data made elsewhere (a book's WAVE); the file name tells the player its format.
    // False, holding no sound, for empty data.
    bool SetData(const QByteArray& data, const QString& fileName);

    // Starts playing the sound held, if any; returns at once.
    void Play();
    bool IsLoaded() const { return static_cast<bool>(mSound); }
    // The name of the sound held: its file name, or the English key; empty when unnamed.
    QString Name() const;
    // The recording's bytes as read; empty without a sound.
    QByteArray Data() const;
    // The player of the sound held, or null (for the speaker button's state).
    QMediaPlayer* Player() const;

private:
    struct LoadedSound;

    void release();
    // Loads an existing regular file; true on success.
    bool load(const QString& path, const QString& name);
    // Holds the bytes as the sound; the path names their format to the player.
    bool adopt(QByteArray data, const QString& path, const QString& name);

    std::unique_ptr<LoadedSound> mSound;
};
