#pragma once

// The JLPT player's playback: plays the recording of the list's current entry, waits the
// interval after it ends, moves on, and after a block of entries goes back so that the next
// block starts one entry earlier. With block length 3 from entry p: p, p+1, p+2, then p-1, p,
// p+1, then p-2, ... Main thread only; every wait is a timer, never a blocking call.

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

#include "study/gui/JLPTPlayerList.h"
#include "study/gui/RecordingPlayer.h"

// Runs one step after a delay; a new start replaces the step still waiting.
class StepTimer {
public:
    virtual ~StepTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> step) = 0;
    virtual void cancel() = 0;
};

class QtStepTimer : public StepTimer {
public:
    QtStepTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> step) override;
    void cancel() override { mTimer.stop(); }

private:
    QTimer mTimer;
    std::function<void()> mStep;
};

class JLPTPlaybackLoop : public QObject {
    Q_OBJECT
public:
    // The block length used when none or one below 1 is set.
    static constexpr int kDefaultBlockLength = 30;
    static constexpr std::chrono::milliseconds kRetryDelay { 500 };

    JLPTPlaybackLoop(JLPTPlayerList& list, std::unique_ptr<RecordingPlayer> player,
        std::unique_ptr<StepTimer> timer, QObject* parent = nullptr);
    ~JLPTPlaybackLoop() override;

    // The pause after each recording, in seconds; a recording never starts with less than 1.
    void setInterval(float seconds) { mInterval = seconds; }
    float interval() const { return mInterval; }
    void setBlockLength(int length) { mBlockLength = length; }
    int blockLength() const { return mBlockLength; }
    int playCount() const { return mPlayCount; }
    bool isPlaying() const { return mPlaying; }

    // On: plays the current entry at once and goes on from there. Off: the recording under
    // way ends by itself and nothing more starts.
    void setPlaying(bool on);
    // One step: the current entry (moveFirst false) or the next one of the block order.
    void handlePlaying(bool moveFirst);

signals:
    void playingChanged(bool playing);
    // The entry at this position is the one playing (or, without a recording, where the
    // playback stopped).
    void positionShown(int64_t position);
    // The playback stopped at an entry without a recording.
    void stoppedWithoutRecording();

private:
    void recordingFinished();
    std::chrono::milliseconds intervalDelay() const;

    JLPTPlayerList& mList;
    std::unique_ptr<RecordingPlayer> mPlayer;
    std::unique_ptr<StepTimer> mTimer;
    bool mPlaying = false;
    float mInterval = 1.0F;
    int mBlockLength = kDefaultBlockLength;
    int mPlayCount = 0;
    bool mStartedInPass = false;
};
