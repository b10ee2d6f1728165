#pragma once

// Speech through espeak-ng: runs are synthesized to memory as a job on the shared pool, one voice
// per run, and the samples are played on the main thread through the default audio output (none
// played when there is no output). A new request cancels the synthesis and the playing of the
// one before it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "documents/Speech.h"

class QAudioSink;
class QBuffer;
class PoolJob;

// 16-bit mono samples at a rate.
struct SpeechAudio {
    std::vector<int16_t> samples;
    int sampleRate = 0;
};

// The voices of espeak-ng; empty when it cannot start. Any thread.
QList<SpeechVoice> espeakVoices();

// The runs spoken into memory, each with its voice. Nothing when espeak-ng cannot start, a run
// fails, or cancelled answers true while samples arrive. Any thread; calls are serialised.
std::optional<SpeechAudio> synthesizeSpeech(
    const QList<SpeechRun>& runs, const std::function<bool()>& cancelled = {});

class EspeakSpeaker : public QObject, public Speaker {
    Q_OBJECT

public:
    // Speaks runs into memory on a pool thread; cancelled answers true once a newer request
    // came. synthesizeSpeech unless a test hands in another.
    using Synthesize = std::function<std::optional<SpeechAudio>(
        const QList<SpeechRun>& runs, const std::function<bool()>& cancelled)>;

    explicit EspeakSpeaker(QObject* parent = nullptr, Synthesize synthesize = synthesizeSpeech);
    // Cancels the synthesis and waits for it to end.
    ~EspeakSpeaker() override;

    QList<SpeechVoice> voices() const override;
    void speak(const QList<SpeechRun>& runs) override;
    void stop() override;
    bool hasAudioOutput() const override;

private:
    void play(SpeechAudio audio);
    void stopPlaying();

    Synthesize mSynthesize;
    uint64_t mRequest = 0;
    QPointer<PoolJob> mSynthesis;
    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<QBuffer> mBuffer;
};
