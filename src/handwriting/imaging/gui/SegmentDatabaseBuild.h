#pragma once

// Builds kanjidb.dat: every kanji drawn into an image of its own (font or KanjiVG strokes),
// grabbed, thinned and cut into stroke segments. Touches no widget, so it runs on a worker
// thread; the KanjiVG lines are looked up on the main thread beforehand.
//
//   SegmentBuildInput input = segmentBuildInput(200, QSize(280, 280));   // main thread
//   buildSegmentDatabase(input, path, progress.get());                   // any thread

#include <QSize>
#include <QString>

#include <string>
#include <vector>

class CProgressT;

struct SegmentBuildInput {
    int count = 0;
    QSize viewSize;
    int margin = 10;
    int fontNumber = 0;
    bool hwDraw = false;
    bool zhangSuen = false;
    std::vector<std::string> kvgLines; // per kanji, with hwDraw
};

// The current developer settings and, with HWDraw, the first count kanji's KanjiVG lines.
// Main thread only.
SegmentBuildInput segmentBuildInput(int count, QSize viewSize);

// 0; -38 when the file cannot be written, -128 when cancelled (the old file stays).
int buildSegmentDatabase(const SegmentBuildInput& input, const QString& path, CProgressT* progress);
