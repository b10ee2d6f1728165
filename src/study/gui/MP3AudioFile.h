#pragma once

// A recording player with a stored play interval, over an AudioFile of its own or one the
// caller keeps. Results as AudioFile's: -1 without a valid file, 0 once playing.

#include <memory>

#include "study/gui/AudioFile.h"

class MP3AudioFile {
public:
    MP3AudioFile();
    // Plays through the caller's player, which must outlive this object.
    explicit MP3AudioFile(AudioFile& audioFile);
    ~MP3AudioFile();
    MP3AudioFile(const MP3AudioFile&) = delete;
    MP3AudioFile& operator=(const MP3AudioFile&) = delete;

    int setFile(const char* path) { return mAudioFile->SetFile(path); }
    AudioFile& audioFile() const { return *mAudioFile; }
    bool valid() const { return mAudioFile->isValid(); }
    int playFromTo(double from, double to) { return mAudioFile->PlayInterval(from, to); }
    // The whole file.
    int play() { return mAudioFile->PlayInterval(0, -1); }
    void setIntervalFromTo(double from, double to);
    // The stored interval; -1 (nothing plays) for an end that is not negative and below the
    // start, where playFromTo would play to the end of the file.
    int playInterval();
    void stop() { mAudioFile->Stop(); }

private:
    std::unique_ptr<AudioFile> mOwnedAudioFile;
    AudioFile* mAudioFile;
    double mPlayFrom = 0;
    double mPlayTo = 0;
};
