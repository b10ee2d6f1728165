/*
 * Turns a text into runs of one script each, gives every run a language and a voice, and hands the
 * list to the shared speaker. speechRuns drops bracketed parts, then peels runs off the front with
 * nextLanguageRun until nothing is left. The language number picks a code, and the code picks the
 * first matching voice. The installed speaker pointer is the only shared state that changes, and
 * Installed objects put it back when they end.
 */
#include "documents/Speech.h"

#include <QCoreApplication>

#include "documents/EspeakSpeaker.h"
#include "japanese/ScriptClasses.h"
#include "util/text/TextCleanups.h"
#include "util/text/UniChars.h"

namespace {

constexpr qsizetype kLongestSpokenText = 256;
constexpr qsizetype kShortestCut = 32;

Speaker* gInstalledSpeaker = nullptr;

bool isGermanLetter(char16_t unit)
{
    return unit == u'Ä' || unit == u'ä' || unit == u'Ö' || unit == u'ö' || unit == u'Ü'
        || unit == u'ü' || unit == u'ß';
}

} // namespace

QString speakableText(const QString& text)
{
    if (text.size() <= kLongestSpokenText)
        return text;
    // The text has more than 256 characters here, so index 256 is valid. The delimiter itself is
    // left out: one at index 40 gives the first 40 characters.
    for (qsizetype index = kLongestSpokenText; index > kShortestCut; --index) {
        if (isAsciiDelimiterChar(text[index].unicode()))
            return text.left(index);
    }
    return text.left(kShortestCut);
}

int nextLanguageRun(const QString& text, qsizetype* length)
{
    *length = 0;
    if (text.isEmpty())
        return kScriptNone;
    int runClass = kScriptNone;
    std::optional<int> latin1Language;
    qsizetype end = 1; // the first character always belongs to the run
    for (; end < text.size(); ++end) {
        const char16_t unit = text[end].unicode();
        const int charClass = scriptClassOfChar(unit);
        // The run's script is that of the first character after index 0 that has one. A text of
        // one character therefore gives kScriptNone with length 1.
        if (runClass == kScriptNone) {
            runClass = charClass;
            continue;
        }
        if (charClass == kScriptNone)
            continue;
        // The first such letter settles the language and later ones do not change it: the ß of
        // "Straße" gives German.
        if (unit >= 0xC0 && unit <= 0xFF && !latin1Language)
            latin1Language = isGermanLetter(unit) ? kSpeechGerman : kSpeechFrench;
        if (charClass != runClass)
            break;
    }
    *length = end;
    return latin1Language ? *latin1Language : runClass;
}

int refinedRunLanguage(int language, int lang1, int lang2)
{
    if (language != kScriptLatin)
        return language;
    // There is no break, so a later candidate overwrites an earlier one: the pair 125 and 101
    // gives Italian in either order.
    for (const int candidate : { kSpeechFrench, kSpeechGerman, kSpeechSpanish, kSpeechItalian }) {
        if (lang1 == candidate || lang2 == candidate)
            language = candidate;
    }
    return language;
}

QString speechLanguageCode(int language)
{
    switch (language) {
    case kScriptJapanese:
        return QStringLiteral("ja");
    case kScriptCyrillic:
        return QStringLiteral("ru");
    case kSpeechFrench:
        return QStringLiteral("fr");
    case kSpeechGerman:
        return QStringLiteral("de");
    case kSpeechItalian:
        return QStringLiteral("it");
    case kSpeechSpanish:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

std::optional<QString> voiceForLanguage(int language, const QList<SpeechVoice>& voices)
{
    const QString code = speechLanguageCode(language);
    for (const SpeechVoice& voice : voices) {
        for (const QString& voiceLanguage : voice.languages) {
            // A substring test, so "en" also finds "en-gb".
            if (voiceLanguage.contains(code, Qt::CaseInsensitive))
                return voice.name;
        }
    }
    return std::nullopt;
}

QList<SpeechRun> speechRuns(const QString& text, std::optional<std::pair<int, int>> viewPair,
    const QList<SpeechVoice>& voices)
{
    QList<SpeechRun> runs;
    QString rest = removeBracketedText(text);
    while (!rest.isEmpty()) {
        qsizetype length = 0;
        int language = nextLanguageRun(rest, &length);
        // Without progress the loop would never end.
        if (length == 0)
            break;
        if (viewPair)
            language = refinedRunLanguage(language, viewPair->first, viewPair->second);
        runs.append({ rest.left(length), language, voiceForLanguage(language, voices) });
        rest = rest.mid(length);
    }
    return runs;
}

Speaker& Speaker::shared()
{
    if (gInstalledSpeaker)
        return *gInstalledSpeaker;
    // Owned by the application, so its player goes before the audio system does.
    static EspeakSpeaker* const espeak = new EspeakSpeaker(QCoreApplication::instance());
    return *espeak;
}

// Keeps the speaker replaced, which may be null for the default one. Nested objects must end in
// reverse order, or an outer one's speaker comes back too early.
Speaker::Installed::Installed(Speaker& speaker)
    : mPrevious(std::exchange(gInstalledSpeaker, &speaker))
{
}

Speaker::Installed::~Installed()
{
    gInstalledSpeaker = mPrevious;
}

void speakTextWithLanguageVoices(const QString& text, std::optional<std::pair<int, int>> viewPair)
{
    Speaker& speaker = Speaker::shared();
    const QList<SpeechRun> runs = speechRuns(text, viewPair, speaker.voices());
    // With nothing to say, speak is not called, so speech already under way goes on.
    if (!runs.isEmpty())
        speaker.speak(runs);
}
