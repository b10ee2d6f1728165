#pragma once

// Speaking text with a voice per language: the text is cut to a speakable length, split into
// runs of one script each, and every run is spoken with the first voice whose language holds
// the run's code. The speaker works in the background; a new request cancels the one still
// speaking. Main thread only, except where a function says otherwise.
//
//   speakTextWithLanguageVoices(u"Hund いぬ"_s, 1, 102);
//   // "Hund" with a German voice, then " いぬ" with a Japanese one

#include <memory>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

// The engine's language numbers that speech tells apart.
inline constexpr int kSpeechFrench = 101;
inline constexpr int kSpeechGerman = 102;
inline constexpr int kSpeechItalian = 125;
inline constexpr int kSpeechSpanish = 141;

// A text of more than 256 characters is cut before the last ASCII delimiter at index 256 or
// below (down to 33); without one, to its first 32 characters. Shorter texts stay whole.
QString speakableText(const QString& text);

// The first run of one script at the start of the text and its language: 0 Latin, 1 Japanese,
// 7 Cyrillic, 118 Greek, 12 punctuation, -1 other; a Latin run holding one of U+00C0..U+00FF
// after its first character is French (101), or German (102) when that is one of ÄäÖöÜüß.
// Characters of no script are taken into the run. -1 and length 0 for an empty text.
int nextLanguageRun(const QString& text, qsizetype* length);

// A Latin run (0) in a view whose pair holds French, German, Spanish or Italian takes that
// language (the last of those four in this order wins); others are unchanged.
int refinedRunLanguage(int language, int lang1, int lang2);

// "ja" 1, "ru" 7, "fr" 101, "de" 102, "it" 125, "es" 141, "en" for every other number.
QString speechLanguageCode(int language);

struct SpeechVoice {
    QString name; // what the synthesizer selects the voice by
    QStringList languages; // e.g. "en-gb", "en"
};

// The name of the first voice one of whose languages holds the code, ignoring case.
std::optional<QString> voiceForLanguage(int language, const QList<SpeechVoice>& voices);

struct SpeechRun {
    QString text;
    int language = 0;
    std::optional<QString> voice; // none: the synthesizer keeps the voice it has
};

// The runs of the text without its bracketed parts, each with its language (refined by the
// view's pair when one is given) and its voice among the voices.
QList<SpeechRun> speechRuns(const QString& text, std::optional<std::pair<int, int>> viewPair,
    const QList<SpeechVoice>& voices);

// The synthesizer.
class Speaker {
public:
    virtual ~Speaker() = default;
    // The voices it offers, in its own order.
    virtual QList<SpeechVoice> voices() const = 0;
    // Speaks the runs one after the other, in the background; cancels what is still spoken.
    virtual void speak(const QList<SpeechRun>& runs) = 0;
    // Stops speaking.
    virtual void stop() = 0;
    // Whether anything spoken or played can be heard: false without an audio output.
    virtual bool hasAudioOutput() const = 0;

    // The speaker installed (tests), else espeak-ng's, made on first use.
    static Speaker& shared();

    // Makes the speaker the shared one while this lives.
    class Installed {
    public:
        explicit Installed(Speaker& speaker);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        Speaker* mPrevious;
    };
};

// Speaks the text with a voice per language run; a view's language pair refines Latin runs.
void speakTextWithLanguageVoices(
    const QString& text, std::optional<std::pair<int, int>> viewPair = std::nullopt);
