// Builds the handwriting data into a resources folder (the build's share/yomira) from
// KanjiVG's drawings and the Debian kanjidic:
//   yomira_hwgen <output> <kanjidic> <KanjiVG folder> <work folder>
//   kanjimap.dat         every kanji's strokes by kanji number: KanjiVG's paths flattened,
//                        simplified, scaled from 109 units to 0..1000 (y down)
//   handwriting-ja.txt   one sample per kanji: those strokes drawn through the pad's capture
//                        pipeline on a kDataPadWidth x kDataPadHeight pad and turned into
//                        the recogniser's frame as for the pad's input
//   kanjiData.cdb        the compact database built from the samples
// The full database, kaniData.db, stays in the work folder. A sample that would not fit the
// 128 point entries of a record is simplified further (each stroke keeps its two ends).

#include "KanjiVgFiles.h"
#include "KanjiVgStrokes.h"
#include "OutputFile.h"
#include "WorkKanjidic.h"

#include "handwriting/FigureFitting.h"
#include "handwriting/KanjiData.h"
#include "handwriting/PadReplay.h"
#include "handwriting/PointGeometry.h"
#include "handwriting/SampleDatabaseBuild.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QLoggingCategory>

namespace {

// Simplification tolerances in KanjiVG units, the lightest first.
constexpr std::array kTolerances { 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0 };
constexpr int kStrokeStartOffset = 10000;

void say(const std::string& text)
{
    std::fprintf(stderr, "yomira_hwgen: %s\n", text.c_str());
}

// Replaces the file atomically; false (with a message) when that fails.
bool writeOutput(const std::filesystem::path& path, const std::string& bytes)
{
    return writeOutputFile("yomira_hwgen", path, bytes);
}

struct Sample {
    std::vector<FrameStroke> drawn; // what was drawn on the pad: the kanji map's entry
    KanjiData record; // the pad's drawing in the recogniser's frame
    int padStrokes = 0;
    bool fits = false;
};

// The entries the drawing needs: its points after near-duplicates go, and separators.
int entriesNeeded(StrokeContext drawing)
{
    const auto strokes
        = std::span(drawing.strokes).first(static_cast<size_t>(strokeContextStrokeCount(drawing)));
    removeNearDuplicatePoints(strokes, nearDuplicateGap(strokes));
    int entries = static_cast<int>(strokes.size()) - 1;
    for (const StrokePoints& stroke : strokes)
        entries += stroke.pointCount;
    return entries;
}

Sample drawSample(const std::vector<Polyline>& strokes)
{
    Sample sample;
    for (const double tolerance : kTolerances) {
        sample.drawn = kanjiVgFrameStrokes(strokes, tolerance);
        StrokeContext drawing;
        sample.padStrokes
            = replayStrokesOnPad(drawing, sample.drawn, kDataPadWidth, kDataPadHeight);
        sample.fits = entriesNeeded(drawing) <= kMaxPointEntries;
        sample.record.FromStrokes(drawing, kDataPadWidth, kDataPadHeight);
        if (sample.fits)
            break;
    }
    return sample;
}

void appendMapRecord(std::vector<int16_t>& words, const std::vector<FrameStroke>& strokes)
{
    const size_t start = words.size();
    words.push_back(1);
    for (size_t s = 0; s < strokes.size(); ++s) {
        for (size_t j = 0; j < strokes[s].size(); ++j) {
            const HwPoint point = strokes[s][j];
            words.push_back(
                static_cast<int16_t>(point.x + (s > 0 && j == 0 ? kStrokeStartOffset : 0)));
            words.push_back(point.y);
        }
    }
    words[start] = static_cast<int16_t>(words.size() - start);
}

std::string sampleLine(const QString& kanji, const KanjiData& record)
{
    std::string line = kanji.toStdString() + ": ";
    bool strokeStart = true;
    for (const HwPoint& point : record.Entries()) {
        if (point.x < 0) {
            line += '/';
            strokeStart = true;
            continue;
        }
        if (!strokeStart)
            line += ';';
        line += std::to_string(point.x) + ' ' + std::to_string(point.y);
        strokeStart = false;
    }
    return line + '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(
            stderr, "usage: yomira_hwgen <output> <kanjidic> <KanjiVG folder> <work folder>\n");
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    const std::filesystem::path kanjidic(argv[2]);
    const std::filesystem::path kanjiVg(argv[3]);
    const std::filesystem::path workFolder(argv[4]);
    // The summary line is printed below; warnings still show.
    QLoggingCategory::setFilterRules(QStringLiteral("yomira.handwriting.info=false"));

    const WorkKanjidic work(kanjidic, workFolder);
    if (!work.loaded()) {
        say("cannot read the kanjidic " + kanjidic.string());
        return 1;
    }
    const TKanjiDict& dict = work.dict();

    std::vector<int16_t> map;
    std::string samples;
    int missing = 0;
    int simplifiedFurther = 0;
    int lostStrokes = 0;
    int tooLong = 0;
    for (int32_t n = 0; n < dict.kanjiCount(); ++n) {
        const QString kanji = kanjiStringForIndex(n);
        const auto strokes
            = strokesOfKanjiVgFile(kanjiVgFile(kanjiVg, kUnicode[static_cast<size_t>(n)]));
        if (!strokes || kanji.isEmpty()) {
            say("no KanjiVG drawing of kanji " + std::to_string(n));
            ++missing;
            appendMapRecord(map, {});
            continue;
        }
        const Sample sample = drawSample(*strokes);
        simplifiedFurther += sample.drawn != kanjiVgFrameStrokes(*strokes, kTolerances[0]);
        tooLong += !sample.fits;
        if (sample.padStrokes != static_cast<int>(strokes->size())) {
            ++lostStrokes;
            say(kanji.toStdString() + ": the pad kept " + std::to_string(sample.padStrokes) + " of "
                + std::to_string(strokes->size()) + " strokes");
        }
        appendMapRecord(map, sample.drawn);
        samples += sampleLine(kanji, sample.record);
    }

    const std::string mapBytes(
        reinterpret_cast<const char*>(map.data()), map.size() * sizeof(int16_t));
    if (!writeOutput(output / "kanjimap.dat", mapBytes)
        || !writeOutput(output / "handwriting-ja.txt", samples))
        return 1;

    // A stale image would be read instead of built.
    const std::filesystem::path image = workFolder / "kaniData.db";
    std::filesystem::remove(image);
    SampleStatistics stats;
    SampleBuildReport report;
    const FullDatabaseFiles files { image.string(), (output / "handwriting-ja.txt").string(),
        (output / "kanjiData.cdb").string() };
    if (!loadOrBuildFullDatabase(stats, files, &report)) {
        say("no sample was read");
        return 1;
    }
    std::printf("%s\n", sampleBuildSummary(report).toUtf8().constData());
    std::printf("yomira_hwgen: %d kanji, %d without a drawing, %d simplified further to fit, "
                "%d still too long, %d with strokes the pad did not keep\n",
        dict.kanjiCount(), missing, simplifiedFurther, tooLong, lostStrokes);
    return missing == 0 && tooLong == 0 && lostStrokes == 0 ? 0 : 1;
}
