#pragma once

// Waiting for a media player in tests that play sounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaPlayer>

// The player's status once it has read the sound (or given up), within 10 s.
inline QMediaPlayer::MediaStatus settledStatus(const QMediaPlayer& player)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && player.error() == QMediaPlayer::NoError
        && (player.mediaStatus() == QMediaPlayer::NoMedia
            || player.mediaStatus() == QMediaPlayer::LoadingMedia))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return player.mediaStatus();
}
