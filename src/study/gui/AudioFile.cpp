/*
 * Plays one stretch of a sound file through QMediaPlayer and reports its end by signal. SetFile
 * must succeed before PlayInterval, which turns seconds into milliseconds and either starts at
 * once or, while the media still loads, leaves the start to onMediaStatus. The end can come from
 * the position, the end of the media, an error, Stop or a new request; these meet in finish,
 * called only while mPlaying is set, so a part reports its end once.
 */
#include "study/gui/AudioFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QUrl>

#include "util/process/ThreadHandOff.h"

Q_LOGGING_CATEGORY(lcRecording, "yomira.study.recording")

namespace {

// Drops the fraction of a millisecond instead of rounding: 1.2345 s becomes 1234 ms.
int64_t secondsToMs(double seconds)
{
    return static_cast<int64_t>(seconds * 1000.0);
}

} // namespace

AudioFile::AudioFile(QObject* parent)
    : QObject(parent)
{
    mPlayer.setAudioOutput(&mOutput);
    connect(&mPlayer, &QMediaPlayer::mediaStatusChanged, this, &AudioFile::onMediaStatus);
    // An end of 0 never matches here; such a part runs until EndOfMedia. The test is made only
    // when the player reports a position, so a part may run slightly past mEndMs.
    connect(&mPlayer, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (mPlaying && !mWaitingForMedia && mEndMs > 0 && position >= mEndMs)
            finish(0);
    });
    connect(&mPlayer, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error error, const QString& text) {
            qCWarning(lcRecording, "Error: %s (%d)", qUtf8Printable(text), static_cast<int>(error));
            if (mPlaying)
                finish(1);
        });
}

AudioFile::~AudioFile() = default;

int16_t AudioFile::SetFile(const char* path)
{
    // Cleared first, so that a receiver of the intervalEnded sent below already finds no valid
    // file.
    mFileValid = false;
    if (mPlaying)
        finish(0);
    if (!path)
        return kFileNotFound;
    const QString name = QFile::decodeName(path);
    if (!QFileInfo(name).isFile())
        return kFileNotFound;
    // Valid means only that the file exists: the source loads asynchronously, and content that
    // cannot be played shows up later as an error or InvalidMedia.
    mPlayer.setSource(QUrl::fromLocalFile(name));
    mFileValid = true;
    return 0;
}

int AudioFile::PlayInterval(double from, double to)
{
    if (!mFileValid)
        return -1;
    if (mPlaying)
        finish(0);
    mStartMs = 0;
    mEndMs = 0;
    // (1.5, 3.0) gives 1500 and 3000; (-1, 3.0) leaves both at 0, so the end is ignored too.
    if (from >= 0) {
        mStartMs = secondsToMs(from);
        if (to > from)
            mEndMs = secondsToMs(to);
    }
    // Set before the player is started, because onMediaStatus ignores statuses while no part is
    // under way.
    mPlaying = true;
    switch (mPlayer.mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        startPart();
        break;
    default:
        // Loading is asynchronous; the part starts once the media is there.
        mWaitingForMedia = true;
        break;
    }
    return 0;
}

void AudioFile::Stop()
{
    if (QThread::currentThread() != thread()) {
        postToThreadOf(this, [this] { Stop(); });
        return;
    }
    if (mPlaying)
        finish(0);
}

void AudioFile::onMediaStatus(QMediaPlayer::MediaStatus status)
{
    // A file that finishes loading before any PlayInterval is ignored here; PlayInterval then
    // reads the loaded status itself.
    if (!mPlaying)
        return;
    if (status == QMediaPlayer::EndOfMedia)
        finish(0);
    else if (status == QMediaPlayer::InvalidMedia)
        finish(1);
    else if (mWaitingForMedia && status == QMediaPlayer::LoadedMedia)
        startPart();
}

void AudioFile::startPart()
{
    mWaitingForMedia = false;
    mPlayer.setPosition(mStartMs);
    mPlayer.play();
}

void AudioFile::finish(int result)
{
    // Cleared before the player stops: signals raised by the stop find no part to end again, and
    // receivers of intervalEnded already see isPlaying() false.
    mPlaying = false;
    mWaitingForMedia = false;
    mPlayer.stop();
    emit intervalEnded(result);
}
