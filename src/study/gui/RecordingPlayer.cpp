#include "study/gui/RecordingPlayer.h"

#include <QMediaPlayer>

WordSoundPlayer::~WordSoundPlayer()
{
    // The sound's player may report a stop while it is taken down: no end is due then.
    mAwaitingEnd = false;
}

bool WordSoundPlayer::load(const QString& path)
{
    mAwaitingEnd = false;
    mSound.SetFile(path);
    QMediaPlayer* player = mSound.Player();
    if (!player)
        return false;
    // The player goes with the next load, and its connections with it.
    connect(player, &QMediaPlayer::playbackStateChanged, this,
        [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::StoppedState)
                reportEnd();
        });
    connect(player, &QMediaPlayer::errorOccurred, this, &WordSoundPlayer::reportEnd);
    return true;
}

void WordSoundPlayer::play()
{
    if (!mSound.IsLoaded())
        return;
    mAwaitingEnd = true;
    mSound.Play();
}

void WordSoundPlayer::stop()
{
    if (QMediaPlayer* player = mSound.Player())
        player->stop();
    // A player that never left its stopped state reports no change.
    reportEnd();
}

void WordSoundPlayer::reportEnd()
{
    if (!mAwaitingEnd)
        return;
    mAwaitingEnd = false;
    emit finished();
}
