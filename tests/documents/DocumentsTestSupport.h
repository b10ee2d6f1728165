#pragma once

// What the text-view tests share: a private preferences file with the text size put back, and
// a speaker that records what it was asked to say.

#include <QDir>
#include <QImage>
#include <QList>

#include "documents/Speech.h"
#include "engine/prefs/EngineGlobals.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/TextFonts.h"

// Saved where YOMIRA_GRAB_DIR names a folder, to be looked at.
inline void keepGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("YOMIRA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

struct TextViewTestEnvironment {
    PrivateSettings settings;
    yomira::test::ScopedGlobal<int16_t> textSize { gTextSize, gTextSize };
};

class RecordingSpeaker : public Speaker {
public:
    explicit RecordingSpeaker(QList<SpeechVoice> voices = {})
        : mVoices(std::move(voices))
    {
    }
    QList<SpeechVoice> voices() const override { return mVoices; }
    void speak(const QList<SpeechRun>& runs) override { requests.append(runs); }
    void stop() override { ++stops; }
    bool hasAudioOutput() const override { return audioOutput; }

    QList<QList<SpeechRun>> requests;
    int stops = 0;
    bool audioOutput = true;

private:
    QList<SpeechVoice> mVoices;
};
