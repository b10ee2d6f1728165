#pragma once

// What the JLPT player needs of a sound: load a recording, play it, tell whether it still
// plays, stop it, and say when it ended. The program's player is a word sound (CSound); the
// tests use a fake, since a test machine has no sound device.

#include <QObject>
#include <QString>

#include "gui/core/WordSound.h"

class RecordingPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Lets go of the recording held and loads the file: false when it cannot be read.
    virtual bool load(const QString& path) = 0;
    virtual void play() = 0;
    // Started and not yet ended.
    virtual bool isPlaying() const = 0;
    // Ends the recording under way; finished follows.
    virtual void stop() = 0;

signals:
    // Once per play: the recording came to its end, was stopped or failed.
    void finished();
};

class WordSoundPlayer : public RecordingPlayer {
    Q_OBJECT
public:
    using RecordingPlayer::RecordingPlayer;
    ~WordSoundPlayer() override;

    bool load(const QString& path) override;
    void play() override;
    bool isPlaying() const override { return mAwaitingEnd; }
    void stop() override;

private:
    void reportEnd();

    CSound mSound;
    bool mAwaitingEnd = false;
};
