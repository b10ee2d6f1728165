/*
 * Follows text on its way to speech: it is cut to a speakable length, split into runs of one
 * script, each run is given a voice, and the runs go to a speaker. The early tests call the plain
 * functions with a fixed voice list. The later ones put a recording speaker behind a text view,
 * let espeak-ng synthesize into memory, and run EspeakSpeaker with a synthesizer of their own to
 * watch threads and cancelling.
 */
#include "documents/Speech.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <QTest>
#include <QTextCursor>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/EspeakSpeaker.h"
#include "documents/ExtTextView.h"

using namespace Qt::StringLiterals;

namespace {

// No voice here speaks Russian, so the code of a Cyrillic run, 7, finds none.
const QList<SpeechVoice> kVoices {
    { u"English"_s, { u"en-gb"_s, u"en"_s } },
    { u"German"_s, { u"de"_s } },
    { u"French"_s, { u"fr-fr"_s } },
    { u"Japanese"_s, { u"ja"_s } },
};

QString letters(qsizetype count)
{
    return QString(count, u'x');
}

TEST(Speech, LongTextsAreCutAtADelimiter)
{
    // The cut falls on the blank at index 200 and drops it, which leaves 200 letters; without a
    // delimiter only the first 32 characters remain.
    QString blankAt200 = letters(300);
    blankAt200[200] = u' ';
    EXPECT_EQ(speakableText(blankAt200), letters(200));
    EXPECT_EQ(speakableText(letters(300)), letters(32));
    QString blankAt20 = letters(300);
    blankAt20[20] = u' ';
    EXPECT_EQ(speakableText(blankAt20), blankAt20.left(32)); // below 33 does not count
    EXPECT_EQ(speakableText(letters(256)), letters(256));
    // 256 characters pass whole. In a text of 257 the comma at index 256 still counts as a
    // delimiter, so all 256 letters before it are kept.
    QString blankAt256 = letters(257);
    blankAt256[256] = u',';
    EXPECT_EQ(speakableText(blankAt256), letters(256));
}

TEST(Speech, RunsSplitAtChangesOfScript)
{
    // A blank ends a run even when the same script follows: "добрый день" stops after 6
    // characters. Text that fixes no language gives -1 but still reports its length.
    const struct {
        QString text;
        int language;
        qsizetype length;
    } cases[] = {
        { u"Hund いぬ"_s, 0, 4 },
        { u" いぬ"_s, 1, 3 }, // the blank joins the kana that follow it
        { u"abé"_s, 101, 3 },
        { u"abü"_s, 102, 3 },
        { u"aé"_s, 0, 2 }, // é as the second character only fixes the class
        { u"добрый день"_s, 7, 6 },
        { u"x"_s, -1, 1 },
        { u""_s, -1, 0 },
    };
    for (const auto& test : cases) {
        // Starts at -1 so that a length left unset cannot pass for the 0 expected of the empty
        // text.
        qsizetype length = -1;
        EXPECT_EQ(nextLanguageRun(test.text, &length), test.language) << test.text.toStdString();
        EXPECT_EQ(length, test.length) << test.text.toStdString();
    }
}

TEST(Speech, TheViewsPairRefinesLatinRunsAndVoicesFollowTheLanguage)
{
    // "Hund" alone is plain Latin, 0; the 102 of the pair turns it into German, while the kana run
    // keeps its own 1.
    const QList<SpeechRun> runs = speechRuns(u"Hund いぬ"_s, std::pair(1, 102), kVoices);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, u"Hund"_s);
    EXPECT_EQ(runs[0].voice, u"German"_s);
    EXPECT_EQ(runs[1].text, u" いぬ"_s);
    EXPECT_EQ(runs[1].voice, u"Japanese"_s);

    // "abé" is already 101 and stays French although the pair names 102; "aé" is only 0, so the
    // pair decides.
    EXPECT_EQ(speechRuns(u"abé"_s, std::pair(0, 102), kVoices).value(0).voice, u"French"_s);
    EXPECT_EQ(speechRuns(u"aé"_s, std::pair(0, 102), kVoices).value(0).voice, u"German"_s);
    EXPECT_EQ(refinedRunLanguage(0, 101, 125), 125); // the later match wins
    EXPECT_EQ(refinedRunLanguage(1, 101, 102), 1);
    QString spoken; // bracketed parts are not spoken
    for (const SpeechRun& run : speechRuns(u"кот (cat)"_s, std::nullopt, kVoices))
        spoken += run.text;
    EXPECT_EQ(spoken, u"кот "_s);

    EXPECT_EQ(voiceForLanguage(7, kVoices), std::nullopt);
    EXPECT_EQ(voiceForLanguage(118, kVoices), u"English"_s);
}

TEST(Speech, TheViewSpeaksItsSelectionOrTheTextGiven)
{
    const TextViewTestEnvironment environment;
    // The speaker is declared before its installation and the view, so it is destroyed after both.
    RecordingSpeaker speaker(kVoices);
    const Speaker::Installed installed(speaker);
    ExtTextView view;
    view.setLang(1, 102);
    view.sayIt(); // nothing selected, no text
    EXPECT_TRUE(speaker.requests.isEmpty());
    view.sayIt(u"Hund いぬ"_s);
    ASSERT_EQ(speaker.requests.size(), 1);
    EXPECT_EQ(speaker.requests[0].size(), 2);

    view.setPlainText(u"Katze und Hund"_s);
    QTextCursor cursor(view.document());
    // The anchor stays at 0, which selects "Katze"; a selection wins over the text passed in.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    view.sayIt(u"ignored"_s);
    ASSERT_EQ(speaker.requests.size(), 2);
    EXPECT_EQ(speaker.requests[1].value(0).text, u"Katze"_s);
    EXPECT_EQ(speaker.requests[1].value(0).voice, u"German"_s);
}

TEST(Speech, EspeakSpeaksARunIntoMemory)
{
    const QList<SpeechVoice> voices = espeakVoices();
    if (voices.isEmpty())
        GTEST_SKIP() << "espeak-ng has no voices here";
    ASSERT_TRUE(voiceForLanguage(1, voices));
    const QList<SpeechRun> runs = speechRuns(u"hello にほん"_s, std::nullopt, voices);
    ASSERT_EQ(runs.size(), 2);
    const std::optional<SpeechAudio> audio = synthesizeSpeech(runs);
    ASSERT_TRUE(audio);
    EXPECT_GT(audio->sampleRate, 0);
    EXPECT_GT(audio->samples.size(), static_cast<size_t>(audio->sampleRate) / 10);
    int calls = 0;
    // The callback answers false once and true from its second call on, so the synthesis is given
    // up after it has started and returns nothing.
    EXPECT_FALSE(synthesizeSpeech(runs, [&calls] { return ++calls > 1; }));
}

// Each request is spoken into memory on a thread of the shared pool (none is started for it); a
// newer request cancels the synthesis before it, and closing the speaker cancels the running one
// and returns once it ended.
TEST(Speech, TheSpeakerSynthesizesOnThePoolAndANewerRequestCancels)
{
    // Guards the thread list, which pool threads fill while the test reads it.
    std::mutex lock;
    std::vector<QThread*> threads;
    std::atomic<int> cancelledSeen = 0;
    std::atomic<int> ended = 0;
    auto speaker = std::make_unique<EspeakSpeaker>(nullptr,
        [&](const QList<SpeechRun>& runs, const std::function<bool()>& cancelled) {
            {
                const std::lock_guard hold(lock);
                threads.push_back(QThread::currentThread());
            }
            // A "wait" run ends only when cancelled, so the first request can finish only if the
            // second one cancels it.
            if (runs.value(0).text == u"wait"_s) {
                while (!cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++cancelledSeen;
            }
            ++ended;
            return std::optional<SpeechAudio>();
        });
    const QList<SpeechRun> waiting { { u"wait"_s, 0, std::nullopt } };
    speaker->speak(waiting);
    speaker->speak({ { u"now"_s, 0, std::nullopt } });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 2; }, 10000));
    EXPECT_EQ(cancelledSeen, 1);

    speaker->speak(waiting);
    // The third synthesis must have started before the speaker is closed, or there might be no
    // running one to cancel. The counts are then checked without waiting, since closing returns
    // only after it ended.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::lock_guard hold(lock);
        return threads.size() == 3;
    }, 10000));
    speaker.reset();
    EXPECT_EQ(cancelledSeen, 2);
    EXPECT_EQ(ended, 3);
    const std::lock_guard hold(lock);
    ASSERT_EQ(threads.size(), 3u);
    for (const QThread* thread : threads)
        EXPECT_TRUE(QThreadPool::globalInstance()->contains(thread));
}

} // namespace
