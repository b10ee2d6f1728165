/*
 * Keeps a play interval and hands it to the player in use, owned or borrowed.
 */
#include "study/gui/MP3AudioFile.h"

MP3AudioFile::MP3AudioFile()
    : mOwnedAudioFile(std::make_unique<AudioFile>())
    , mAudioFile(mOwnedAudioFile.get())
{
}

MP3AudioFile::MP3AudioFile(AudioFile& audioFile)
    : mAudioFile(&audioFile)
{
}

MP3AudioFile::~MP3AudioFile() = default;

void MP3AudioFile::setIntervalFromTo(double from, double to)
{
    mPlayFrom = from;
    mPlayTo = to;
}

int MP3AudioFile::playInterval()
{
    // A negative end skips this test and reaches the player unchanged.
    if (mPlayTo >= 0 && mPlayTo < mPlayFrom)
        return -1;
    return mAudioFile->PlayInterval(mPlayFrom, mPlayTo);
}
