#pragma once

// The full handwriting database built from a text file of samples, one kanji per line:
//   漢: 120 300;880 300/500 100;500 600;480 900
// the kanji in UTF-8, ":" or a blank, then strokes separated by "/" of points separated by
// ";", each "x y" in the 0..1000 frame (y down). Every sample becomes the full record of its
// kanji number in gFullKanjiDB with its features computed; CKanjiDataBase::Write then writes
// kaniData.db and kanjiData.cdb. Main thread only (the feature globals are shared).

#include <cstdint>
#include <string>

#include <QString>

#include "handwriting/HandwritingDatabase.h"

// Clears every record of the image, then reads the file (empty: readableFullDatabasePath())
// whole when it has exactly the image's size. The bytes read; 0 otherwise.
int64_t readFullDatabase(FullKanjiDatabase& db, const std::string& path = {});

// All counts 0 and `bins` bins (100 when outside 0..100).
void initSampleStatistics(SampleStatistics& stats, int bins);

// What one build read, besides what it stores in the image's header.
struct SampleBuildReport {
    int lines = 0; // lines read, also those skipped
    int maxPoints = 0;
    int records = 0; // lines that named a kanji
    int strokeDiff = 0; // samples whose stroke count differs from the kanji data's
    int strokeDiff2 = 0; // of them, by more than one
};

// The summary line of a build ("maxPts= ... stroke_diff_2=...").
QString sampleBuildSummary(const SampleBuildReport& report);

// Reads the samples file (empty: samplesFilePath()) into gFullKanjiDB and fills stats with 40
// bins. A missing file reads nothing and logs nothing. Kanji numbers come from the loaded
// kanji data; a line whose kanji it lacks is skipped, as is one numbered beyond the image. A point
// that does not scan is logged
// ("Error in line %d %s") and repeats the previous point ((0, 0) before the first).
SampleStatistics& buildDatabaseFromSamples(
    SampleStatistics& stats, const std::string& fileName = {}, SampleBuildReport* report = nullptr);

struct FullDatabaseFiles {
    std::string full; // kaniData.db; empty: the data folder's
    std::string samples; // empty: samplesFilePath()
    std::string compact; // kanjiData.cdb written; empty: the data folder's
};

// Loads kaniData.db into gFullKanjiDB (stats then come from its header), else builds it from
// the samples, stores stats in its header and writes both databases; the write is skipped
// when no sample was read, so an existing kanjiData.cdb is never emptied. True when the image
// was read or built from at least one sample.
bool loadOrBuildFullDatabase(SampleStatistics& stats, const FullDatabaseFiles& files = {},
    SampleBuildReport* report = nullptr);
