// Measures the handwriting recogniser on noisy drawings of the kanji's own strokes:
//   yomira-hweval DATA-DIR [--dev] [--quick | --sweep] [--kanjidic FILE] [--kanjivg FOLDER]
// DATA-DIR holds the generated handwriting data (kanjiData.cdb, kanjimap.dat) and the kanji
// resources. Two sets are drawn with the same noise: every 13th kanji of the stroke-count
// order (--dev: the development set beside it), and KanjiVG's "-Kaisho" forms that have the
// main form's stroke count, shapes the database has never seen. Then the first set again
// as writers depart from the strokes: two consecutive strokes joined where the pen naturally
// joins them (the kanji that have such a pair), every dot shortened to 1..3 units (the kanji
// that have a dot), and a sweep over pad sizes and writing sizes. All sets come from KanjiVG
// drawings, so the figures measure tolerance of jitter, size, slant and placement, not of
// real handwriting. --quick leaves out the Kaisho set and the sweep; --sweep runs the sweep
// alone.

#include "HandwritingEvaluation.h"

#include "KanjiVgFiles.h"
#include "KanjiVgStrokes.h"

#include "handwriting/HandwritingDatabase.h"
#include "handwriting/KanjiMap.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <string>

#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

namespace {

std::string utf8(char16_t character)
{
    return character == u'-' ? "-" : QString(QChar(character)).toStdString();
}

void report(const char* title, const EvaluationCounts& counts)
{
    std::printf("%s\n", title);
    std::printf("  kanji %d, drawings %d\n", counts.kanji, counts.drawings);
    std::printf("  top-1 %.1f %%, top-5 %.1f %%, top-8 %.1f %%\n", counts.percent(counts.top1),
        counts.percent(counts.top5), counts.percent(counts.top8));
    std::printf("  time per recognition: mean %.2f ms, 95th percentile %.2f ms\n",
        counts.meanMilliseconds(), counts.percentileMilliseconds(0.95));
    std::printf("  confusions (drawn -> recognised first, drawings):\n");
    for (const auto& [pair, drawings] : counts.topConfusions(10))
        std::printf(
            "    %s -> %s  %d\n", utf8(pair.first).c_str(), utf8(pair.second).c_str(), drawings);
}

// The "-Kaisho" forms of the set's characters with as many strokes as the main form.
void reportLine(const char* title, const EvaluationCounts& counts)
{
    std::printf("  %-24s top-1 %5.1f %%, top-5 %5.1f %%, mean %.2f ms, p95 %.2f ms\n", title,
        counts.percent(counts.top1), counts.percent(counts.top5), counts.meanMilliseconds(),
        counts.percentileMilliseconds(0.95));
}

std::vector<SetKanji> kanjiWith(
    const std::vector<SetKanji>& set, bool (*has)(std::span<const FrameStroke>))
{
    std::vector<SetKanji> chosen;
    std::copy_if(set.begin(), set.end(), std::back_inserter(chosen),
        [has](const SetKanji& kanji) { return has(kanji.strokes); });
    return chosen;
}

bool hasNaturalJoin(std::span<const FrameStroke> strokes)
{
    return naturallyJoinedStroke(strokes) >= 0;
}

// The pads from the smallest the main window allows to a large one, each with the writing
// filling the area and at half its size.
void sweepPadSizes(const std::vector<SetKanji>& set, uint32_t seedOffset)
{
    struct Pad {
        int width;
        int height;
    };
    constexpr std::array pads { Pad { 200, 220 }, Pad { 300, 320 }, Pad { 400, 420 },
        Pad { 600, 600 } };
    constexpr std::array sizes { 1.0, 0.5 };
    std::printf("Pad-size sweep (first set)\n");
    double lowest = 100;
    double highest = 0;
    for (const Pad& pad : pads) {
        for (const double size : sizes) {
            PadTrial trial { pad.width, pad.height, {} };
            trial.style.writingSize = size;
            const EvaluationCounts counts = evaluateDrawings(set, seedOffset, trial);
            const std::string title = std::to_string(pad.width) + "x" + std::to_string(pad.height)
                + ", writing " + std::to_string(static_cast<int>(size * 100)) + " %";
            reportLine(title.c_str(), counts);
            lowest = std::min(lowest, counts.percent(counts.top1));
            highest = std::max(highest, counts.percent(counts.top1));
        }
    }
    std::printf("  top-1 spread %.1f points\n", highest - lowest);
}

std::vector<SetKanji> kaishoSet(const std::filesystem::path& kanjiVg)
{
    std::vector<SetKanji> set;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(kanjiVg, error)) {
        const std::string name = item.path().filename().string();
        if (name.size() > 11 && name.ends_with("-Kaisho.svg"))
            files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const auto code
            = static_cast<char32_t>(std::stoul(name.substr(0, name.find('-')), nullptr, 16));
        if (code > 0xFFFF)
            continue;
        const int kanji = kanjiIndexOfUnicode(static_cast<char16_t>(code));
        if (kanji < 0)
            continue;
        const auto polylines = strokesOfKanjiVgFile(file);
        const std::vector<FrameStroke> main = strokesOfKanji(kanji);
        if (!polylines || polylines->size() != main.size() || main.empty())
            continue;
        set.push_back({ kanji, static_cast<char16_t>(code), kanjiVgFrameStrokes(*polylines) });
    }
    return set;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path data;
    std::filesystem::path kanjidic = "/usr/share/edict/kanjidic";
    std::filesystem::path kanjiVg = YOMIRA_KANJIVG_SVG_DIR;
    bool development = false;
    bool quick = false;
    bool sweepOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--dev")
            development = true;
        else if (argument == "--quick")
            quick = true;
        else if (argument == "--sweep")
            sweepOnly = true;
        else if (argument == "--kanjidic" && i + 1 < argc)
            kanjidic = argv[++i];
        else if (argument == "--kanjivg" && i + 1 < argc)
            kanjiVg = argv[++i];
        else if (data.empty() && !argument.starts_with("--"))
            data = argument;
        else
            data.clear(), argc = 0;
    }
    if (data.empty()) {
        std::fprintf(
            stderr, "usage: yomira-hweval DATA-DIR [--dev] [--quick | --sweep] [--kanjidic FILE] "
                    "[--kanjivg FOLDER]\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("yomira.handwriting.info=false"));
    qputenv("YOMIRA_RESOURCES", QByteArray::fromStdString(data.string()));

    // The kanji dictionary indexes its file: a copy of its own.
    const QTemporaryDir work;
    const std::filesystem::path dictionary = work.path().toStdString() + "/kanjidic";
    std::error_code error;
    std::filesystem::copy_file(kanjidic, dictionary, error);
    TKanjiDict dict(dictionary.c_str());
    gKanjiDict = &dict;
    if (error || dict.MakeIndex(nullptr) != 1 || dict.kanjiCount() < 1) {
        std::fprintf(stderr, "yomira-hweval: cannot read the kanjidic %s\n", kanjidic.c_str());
        return 1;
    }
    if (loadKanjiMap(gKanjiMap, (data / "kanjimap.dat").string()) <= 0) {
        std::fprintf(stderr, "yomira-hweval: cannot read %s\n", (data / "kanjimap.dat").c_str());
        return 1;
    }
    // The shipped database; the variants from the data folder, built in memory when missing.
    const std::filesystem::path variants = data / "kanjiData.cdbv";
    gHandwritingDB.load({ (data / "kanjiData.cdb").string(),
        std::filesystem::is_regular_file(variants) ? variants.string() : std::string(), {} });
    if (gHandwritingDB.kanjiCount() < 1) {
        std::fprintf(stderr, "yomira-hweval: no records in %s\n", (data / "kanjiData.cdb").c_str());
        return 1;
    }

    // A drawing beyond the record's 128 point entries is cut short, each time with a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("yomira.handwriting.warning=false\n"
                                                    "yomira.handwriting.info=false"));
    const std::vector<SetKanji> noisy
        = setOfKanji(kanjiOfSet(development ? kDevelopmentOffset : kEvaluationOffset));
    const uint32_t seedOffset = development ? kDevelopmentSeedOffset : 0;
    if (sweepOnly) {
        sweepPadSizes(noisy, seedOffset);
        return 0;
    }
    report(development ? "Development set (noisy drawings)" : "Noisy set",
        evaluateDrawings(noisy, development ? kDevelopmentSeedOffset : 0));
    if (!quick)
        report("Kaisho set (shapes the database has not seen, same noise)",
            evaluateDrawings(kaishoSet(kanjiVg), seedOffset));
    PadTrial joined;
    joined.style.joinStrokes = true;
    report("Stroke-merging set (two consecutive strokes drawn as one, same noise)",
        evaluateDrawings(kanjiWith(noisy, hasNaturalJoin), seedOffset, joined));
    PadTrial shortDots;
    shortDots.style.shortDots = true;
    report("Dots set (every dot 1..3 units long, same noise)",
        evaluateDrawings(kanjiWith(noisy, hasDot), seedOffset, shortDots));
    if (!quick)
        sweepPadSizes(noisy, seedOffset);
    return 0;
}
