#pragma once

// Playback of recordings of words: a whole sound file, or the part between two times in
// seconds, through the default audio output. Playing never blocks: it starts, and
// intervalEnded reports the end of the part (or a stop, or an error). Lives on the thread that
// made it; Stop may be called from any thread.

#include <cstdint>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>

class AudioFile : public QObject {
    Q_OBJECT
public:
    // The status of a path that names no readable file.
    static constexpr int16_t kFileNotFound = -43;

    explicit AudioFile(QObject* parent = nullptr);
    ~AudioFile() override;

    // Stops any playing and takes the file: 0, or kFileNotFound for a null path or one that
    // names no regular file (the previous file is then no longer valid either).
    int16_t SetFile(const char* path);
    bool isValid() const { return mFileValid; }

    // Plays from `from` to `to` seconds: -1 without a valid file (nothing plays), else 0 and
    // the part is under way. A negative start plays the whole file; an end not after the start
    // plays to the end of the file. (2.0, 1.0) plays from 2 s to the end.
    int PlayInterval(double from, double to);
    // Ends the part under way, from any thread; intervalEnded(0) follows on this object's thread.
    void Stop();
    bool isPlaying() const { return mPlaying; }

    // The player, for its media status.
    const QMediaPlayer& mediaPlayer() const { return mPlayer; }
    // Where the part under way ends, in milliseconds; 0 means the end of the file.
    int64_t intervalEndMs() const { return mEndMs; }

signals:
    // The part ended: 0 when it was played or stopped, 1 after a playback error.
    void intervalEnded(int result);

private:
    void onMediaStatus(QMediaPlayer::MediaStatus status);
    void startPart();
    void finish(int result);

    QAudioOutput mOutput; // before the player, which sends to it
    QMediaPlayer mPlayer;
    bool mFileValid = false;
    bool mPlaying = false;
    bool mWaitingForMedia = false;
    int64_t mStartMs = 0;
    int64_t mEndMs = 0;
};
