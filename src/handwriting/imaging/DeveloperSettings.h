#pragma once

// The process-wide settings and outputs the developer image views share. They keep their
// initial values until the recogniser window reads the preferences, so the diagnostic views
// and the stroke extraction work without that window.
//
//   loadDeveloperViewSettings();            // when the recogniser window is created
//   developerFont(gDeveloperSettings.fontNumber).databaseSuffix   // -> "Kaku GP"

#include "handwriting/imaging/SegmentDatabase.h"

#include <QString>

#include <functional>

struct DeveloperViewSettings {
    bool hwDraw = true; // the kanji from KanjiVG data instead of a font
    bool showEndings = false;
    bool zhangSuen = false; // thinBitmap's binary-image thinning instead of the skeleton
    int fontNumber = 0;
    int kvgMargin = 60;
};

extern DeveloperViewSettings gDeveloperSettings;

struct DeveloperFont {
    QString family;
    int weight; // CSS weight, as QFont::Weight counts
    const char* databaseSuffix;
};

// Font number modulo 4 (a negative number counts as its remainder's positive twin).
const DeveloperFont& developerFont(int fontNumber);

// Reads "HWDraw", "ShowEndings", "Zhangsuen", "FontNum" and "kvgMargin" (limited to 10..100).
void loadDeveloperViewSettings();

// One set per kanji of the developer segment database, 6355 empty sets until loaded.
inline constexpr int kSegmentDbKanjiCount = 6355;
KDL& kanjiSegmentDB();

// Where the diagnostic views write their candidates, log text and angles; a write to an
// output nobody has set is dropped.
struct DeveloperOutputs {
    std::function<void(const QString&)> result;
    std::function<void(const QString&)> info;
    std::function<void(const QString&)> angles;
};
extern DeveloperOutputs gDeveloperOutputs;
void writeDeveloperOutput(const std::function<void(const QString&)>& output, const QString& text);
