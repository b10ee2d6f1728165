#include "study/gui/JLPTPlaybackLoop.h"

#include <algorithm>
#include <cmath>

QtStepTimer::QtStepTimer()
{
    mTimer.setSingleShot(true);
    QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this] {
        // The step may start the timer again.
        const std::function<void()> step = std::move(mStep);
        if (step)
            step();
    });
}

void QtStepTimer::start(std::chrono::milliseconds delay, std::function<void()> step)
{
    mStep = std::move(step);
    mTimer.start(delay);
}

JLPTPlaybackLoop::JLPTPlaybackLoop(JLPTPlayerList& list, std::unique_ptr<RecordingPlayer> player,
    std::unique_ptr<StepTimer> timer, QObject* parent)
    : QObject(parent)
    , mList(list)
    , mPlayer(std::move(player))
    , mTimer(std::move(timer))
{
    connect(mPlayer.get(), &RecordingPlayer::finished, this, &JLPTPlaybackLoop::recordingFinished);
}

JLPTPlaybackLoop::~JLPTPlaybackLoop()
{
    // The player goes after the timer; an end it reports on its way out must find no step.
    disconnect(mPlayer.get(), nullptr, this, nullptr);
}

void JLPTPlaybackLoop::setPlaying(bool on)
{
    if (on == mPlaying)
        return;
    mPlaying = on;
    emit playingChanged(on);
    if (!on) {
        mTimer->cancel();
        return;
    }
    mPlayCount = 0;
    mStartedInPass = false;
    handlePlaying(false);
}

void JLPTPlaybackLoop::handlePlaying(bool moveFirst)
{
    if (mPlayer->isPlaying()) {
        // A recording of the previous pass still plays: a new pass waits for it, a pass under
        // way cuts it short (its end moves the pass on).
        if (mPlaying && mPlayCount == 0)
            mTimer->start(kRetryDelay, [this, moveFirst] { handlePlaying(moveFirst); });
        else
            mPlayer->stop();
        return;
    }
    mInterval = std::max(mInterval, 1.0F);
    if (moveFirst) {
        int64_t step = 1;
        if (mPlayCount == mBlockLength) {
            mPlayCount = 0;
            step = -mBlockLength;
        }
        mList.move(step);
    }
    const std::optional<QString> audio = mList.currentAudioFile();
    const int64_t position = mList.currentPosition();
    if (audio && mPlayer->load(*audio)) {
        mStartedInPass = true;
        mPlayer->play();
    } else if (mPlaying) {
        // Nothing plays, so no end comes to move on: the playback stops here.
        mPlaying = false;
        mTimer->cancel();
        emit playingChanged(false);
        emit stoppedWithoutRecording();
    }
    emit positionShown(position);
}

void JLPTPlaybackLoop::recordingFinished()
{
    // The end of a recording of an earlier pass moves nothing: the retries wait for it.
    if (!mPlaying || !mStartedInPass)
        return;
    ++mPlayCount;
    mTimer->start(intervalDelay(), [this] { handlePlaying(true); });
}

std::chrono::milliseconds JLPTPlaybackLoop::intervalDelay() const
{
    return std::chrono::milliseconds(std::lround(std::max(mInterval, 1.0F) * 1000.0F));
}
