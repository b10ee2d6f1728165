/*
 * Turns a text into WAV bytes with espeak-ng. The library is tried first: its functions are looked
 * up at run time, the synthesiser hands its samples to a callback that gathers them in a global
 * buffer, and a WAV header is put before them. If any of that gives nothing, the program is run
 * instead and the file it wrote is read back. Because of the shared buffer, two threads must not
 * use this at once.
 */
#include "SpokenWordFixture.h"

#include <cstring>
#include <vector>

#include <QDataStream>
#include <QFile>
#include <QLibrary>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/ProgramRun.h"

namespace {

// The few entry points of the espeak-ng C library (speak_lib.h), declared here so that the
// tests build where its headers are not installed.
constexpr int kOutputSynchronous = 2; // AUDIO_OUTPUT_SYNCHRONOUS
constexpr int kPositionCharacter = 1; // POS_CHARACTER
constexpr unsigned kCharsUtf8 = 1; // espeakCHARS_UTF8
constexpr int kOk = 0; // EE_OK
using SynthCallback = int (*)(short* samples, int count, void* events);
using InitializeFunction = int (*)(int output, int bufferLength, const char* path, int options);
using SetCallbackFunction = void (*)(SynthCallback callback);
using SetVoiceFunction = int (*)(const char* name);
using SynthFunction = int (*)(const void* text, size_t size, unsigned position, int positionType,
    unsigned endPosition, unsigned flags, unsigned* identifier, void* userData);

// Filled by collectSamples during a synth call and cleared before each one, so that no earlier
// word is left in the recording.
std::vector<short> gSamples;

int collectSamples(short* samples, int count, void*)
{
    // espeak-ng also calls with null samples, to mark the end of the speech. Returning 0 lets the
    // synthesis go on; 1 would stop it.
    if (samples && count > 0)
        gSamples.insert(gSamples.end(), samples, samples + count);
    return 0;
}

QByteArray wavOfSamples(const std::vector<short>& samples, int sampleRate)
{
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    const auto dataBytes = static_cast<quint32>(samples.size() * sizeof(short));
    out.writeRawData("RIFF", 4);
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte chunk, PCM, one channel, the rate, bytes per second, bytes per frame, bits per
    // sample. At 22050 Hz that is 44100 bytes per second.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (short sample : samples)
        out << qint16(sample);
    return wav;
}

// Through the library, without linking it: the tests run where it is missing too.
std::optional<QByteArray> speakWithLibrary(const QString& text)
{
    QLibrary library(QStringLiteral("espeak-ng"), 1);
    if (!library.load())
        return std::nullopt;
    const auto initialize
        = reinterpret_cast<InitializeFunction>(library.resolve("espeak_Initialize"));
    const auto setCallback
        = reinterpret_cast<SetCallbackFunction>(library.resolve("espeak_SetSynthCallback"));
    const auto setVoice
        = reinterpret_cast<SetVoiceFunction>(library.resolve("espeak_SetVoiceByName"));
    const auto synth = reinterpret_cast<SynthFunction>(library.resolve("espeak_Synth"));
    if (!initialize || !setCallback || !setVoice || !synth)
        return std::nullopt;
    // Returns the sample rate in Hz, or a negative number on failure. The null path selects the
    // library's default data folder.
    const int sampleRate = initialize(kOutputSynchronous, 0, nullptr, 0);
    if (sampleRate <= 0)
        return std::nullopt;
    setCallback(collectSamples);
    setVoice("en");
    gSamples.clear();
    const QByteArray utf8 = text.toUtf8();
    // The size includes the terminating zero. In synchronous mode the call returns after the
    // callback has had all the samples, so the buffer can be read at once.
    if (synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, kPositionCharacter, 0,
            kCharsUtf8, nullptr, nullptr)
            != kOk
        || gSamples.empty())
        return std::nullopt;
    return wavOfSamples(gSamples, sampleRate);
}

std::optional<QByteArray> speakWithProgram(const QString& text)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    QTemporaryDir folder;
    if (program.isEmpty() || !folder.isValid())
        return std::nullopt;
    const QString path = folder.filePath(QStringLiteral("word.wav"));
    // The "--" ends the options, so a text that starts with a dash is still spoken.
    const yomira::test::ProgramRun speak = yomira::test::runProgram(program,
        { QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("-w"), path,
            QStringLiteral("--"), text },
        30000);
    if (speak.exitCode != 0)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes must be read before returning, as the temporary folder is deleted with its object.
    return file.readAll();
}

} // namespace

std::optional<QByteArray> spokenWordWav(const QString& text)
{
    if (auto wav = speakWithLibrary(text))
        return wav;
    return speakWithProgram(text);
}
