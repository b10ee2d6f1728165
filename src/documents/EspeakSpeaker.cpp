/*
 * Turns runs of text into 16-bit mono samples with espeak-ng and plays them through a Qt audio
 * sink. speak() drops whatever is under way, runs the synthesis as a pool job and plays the result
 * when the job ends, provided no later speak() or stop() has changed the request number. The
 * engine's state is global, so listing voices and synthesizing hold one lock from start to end,
 * and a second synthesis waits for the first.
 */
#include "documents/EspeakSpeaker.h"

#include <cstring>
#include <mutex>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>

#include "util/process/CancelToken.h"
#include "util/process/PoolJob.h"

#include <espeak-ng/speak_lib.h>

namespace {

Q_LOGGING_CATEGORY(lcSpeech, "yomira.documents.speech")

// espeak-ng keeps one global state: every use goes through this lock.
std::mutex& espeakMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Reaches collectSamples as the user data of espeak_Synth. It points at locals of
// synthesizeSpeech, which is sound because synchronous synthesis returns only after its last
// callback.
struct SynthesisJob {
    std::vector<int16_t>* samples;
    const std::function<bool()>* cancelled;
};

// Answering 1 makes espeak-ng stop the synthesis.
int collectSamples(short* samples, int count, espeak_EVENT* events)
{
    const auto* job = events ? static_cast<const SynthesisJob*>(events->user_data) : nullptr;
    if (!job)
        return 0;
    // espeak-ng marks the end of a synthesis with a call that has null samples, so nothing is
    // appended then.
    if (samples && count > 0)
        job->samples->insert(job->samples->end(), samples, samples + count);
    return (*job->cancelled && (*job->cancelled)()) ? 1 : 0;
}

// The sample rate; 0 when espeak-ng cannot start. Called with the lock held.
int startedEspeak()
{
    // Runs once per process, and a failure is remembered too: after a 0 no further start is tried.
    // Synchronous output hands the samples to the callback instead of playing them.
    static const int sampleRate = [] {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate <= 0) {
            qCWarning(lcSpeech) << "espeak-ng did not start";
            return 0;
        }
        espeak_SetSynthCallback(collectSamples);
        return rate;
    }();
    return sampleRate;
}

// The language list of a voice: a priority byte, then a NUL-terminated name, until a 0 byte.
QStringList languagesOfVoice(const char* languages)
{
    QStringList names;
    if (!languages)
        return names;
    // For the bytes 5 "en" 0, 2 "en-gb" 0, 0 the loop skips the 5, takes "en", steps over its NUL
    // to the 2, takes "en-gb" and stops at the last 0.
    while (*languages != 0) {
        const char* name = languages + 1;
        names.append(QString::fromUtf8(name));
        languages = name + std::strlen(name) + 1;
    }
    return names;
}

} // namespace

QList<SpeechVoice> espeakVoices()
{
    std::lock_guard lock(espeakMutex());
    QList<SpeechVoice> voices;
    if (startedEspeak() == 0)
        return voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    // The array ends with a null pointer and belongs to espeak-ng; the names are copied while the
    // lock is held.
    for (; list && *list; ++list) {
        if ((*list)->name)
            voices.append(
                { QString::fromUtf8((*list)->name), languagesOfVoice((*list)->languages) });
    }
    return voices;
}

std::optional<SpeechAudio> synthesizeSpeech(
    const QList<SpeechRun>& runs, const std::function<bool()>& cancelled)
{
    std::lock_guard lock(espeakMutex());
    SpeechAudio audio;
    audio.sampleRate = startedEspeak();
    if (audio.sampleRate == 0)
        return std::nullopt;
    SynthesisJob job { &audio.samples, &cancelled };
    for (const SpeechRun& run : runs) {
        // A run without a voice is spoken with the one set last, since the voice is part of the
        // global state.
        if (run.voice)
            espeak_SetVoiceByName(run.voice->toUtf8().constData());
        const QByteArray text = run.text.toUtf8();
        // The size counts the closing NUL: "猫" is three bytes in UTF-8, so 4 is passed. The
        // samples of successive runs collect in the same vector.
        const espeak_ERROR result
            = espeak_Synth(text.constData(), static_cast<size_t>(text.size()) + 1, 0, POS_CHARACTER,
                0, espeakCHARS_UTF8, nullptr, &job);
        // Cancelling is tested apart from the result, so partial audio is dropped whatever
        // espeak_Synth answered.
        if (result != EE_OK || (cancelled && cancelled()))
            return std::nullopt;
    }
    return audio;
}

EspeakSpeaker::EspeakSpeaker(QObject* parent, Synthesize synthesize)
    : QObject(parent)
    , mSynthesize(std::move(synthesize))
{
}

// The synthesis jobs are children: they go after this, cancelled and waited for, and touch
// nothing of it meanwhile.
EspeakSpeaker::~EspeakSpeaker()
{
    stop();
}

QList<SpeechVoice> EspeakSpeaker::voices() const
{
    // Listed once and shared by all speakers; an empty list from a failed start is kept as well.
    // The first call waits for a synthesis in progress.
    static const QList<SpeechVoice> voices = espeakVoices();
    return voices;
}

void EspeakSpeaker::speak(const QList<SpeechRun>& runs)
{
    stop();
    const uint64_t request = mRequest;
    // Shared by the job and its end callback. The job captures copies of the runs and the
    // synthesizer, not this object.
    auto audio = std::make_shared<std::optional<SpeechAudio>>();
    mSynthesis = PoolJob::run(
        this,
        [runs, synthesize = mSynthesize, audio] {
            *audio = synthesize(runs, [] { return isJobCancelled(); });
        },
        [this, request, audio] {
            // If this was request 5 and speak() has been called again, mRequest is 6 and the late
            // result is ignored. Cancelled, failed and silent results are not played either.
            if (request == mRequest && *audio && !(*audio)->samples.empty())
                play(std::move(**audio));
        });
}

void EspeakSpeaker::stop()
{
    // Raised besides cancelling, because a job may have finished already with its end callback
    // still to come.
    ++mRequest;
    if (mSynthesis)
        mSynthesis->cancel();
    stopPlaying();
}

bool EspeakSpeaker::hasAudioOutput() const
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void EspeakSpeaker::play(SpeechAudio audio)
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        qCDebug(lcSpeech) << "no audio output; speech not played";
        return;
    }
    QAudioFormat format;
    format.setSampleRate(audio.sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    stopPlaying();
    mBuffer = std::make_unique<QBuffer>();
    // setData copies the bytes, so the samples may go when this returns. The size is in bytes:
    // 22050 samples make 44100.
    mBuffer->setData(reinterpret_cast<const char*>(audio.samples.data()),
        static_cast<qsizetype>(audio.samples.size() * sizeof(int16_t)));
    mBuffer->open(QIODevice::ReadOnly);
    mSink = std::make_unique<QAudioSink>(output, format);
    mSink->start(mBuffer.get());
}

void EspeakSpeaker::stopPlaying()
{
    // The sink reads from the buffer, so it is stopped and destroyed first.
    if (mSink)
        mSink->stop();
    mSink.reset();
    mBuffer.reset();
}
