// Builds the stroke outlines into a resources folder (the build's share/yomira) from KanjiVG's
// drawings and the Debian kanjidic:
//   yomira_strokepages <output> <kanjidic> <KanjiVG folder> <work folder>
// The kanji are drawn onto stroke pages (work folder/pages) by KanjiVG stroke count, then
// kanji number, so that each new stroke colour is met in a kanji of one stroke more; the
// colours are learnt and every kanji traced into <output>/strokes.plist.

#include "KanjiVgFiles.h"
#include "KanjiVgStrokes.h"
#include "WorkKanjidic.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/gui/StrokePages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Goes to stderr, so that stdout carries nothing but the closing summary.
void say(const std::string& text)
{
    std::fprintf(stderr, "yomira_strokepages: %s\n", text.c_str());
}

// The sort by stroke count moves entries away from their kanji number, so each one carries its
// number and code along.
struct CatalogKanji {
    int32_t number;
    char16_t code;
    std::vector<Polyline> strokes;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
            "usage: yomira_strokepages <output> <kanjidic> <KanjiVG folder> <work folder>\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path output(argv[1]);
    const std::filesystem::path kanjiVg(argv[3]);
    const std::filesystem::path pages = std::filesystem::path(argv[4]) / "pages";

    const WorkKanjidic work(argv[2], argv[4]);
    if (!work.loaded()) {
        say(std::string("cannot read the kanjidic ") + argv[2]);
        return 1;
    }
    std::vector<CatalogKanji> catalog;
    int missing = 0;
    // n is both the kanji number and the index into kUnicode, so the table must be at least as
    // long as the dictionary's count.
    for (int32_t n = 0; n < work.dict().kanjiCount(); ++n) {
        const uint16_t code = kUnicode[static_cast<size_t>(n)];
        auto strokes = strokesOfKanjiVgFile(kanjiVgFile(kanjiVg, code));
        // A kanji without strokes is left out of the catalogue and the run goes on, but the count
        // makes the exit status 1 at the end.
        if (!strokes || strokes->empty()) {
            say("no usable KanjiVG drawing of kanji " + std::to_string(n));
            ++missing;
            continue;
        }
        catalog.push_back({ n, code, std::move(*strokes) });
    }
    // Stability matters: entries were added by rising number, and equal stroke counts keep that
    // order. Were a kanji of three strokes to come when only the first stroke's colour is known,
    // it would bring two new colours at once and be refused.
    std::ranges::stable_sort(catalog, {}, [](const CatalogKanji& k) { return k.strokes.size(); });

    // With an error code the call doesn't throw on a failed creation; a folder that can't be used
    // shows up below, when the pages fail to save.
    std::error_code error;
    std::filesystem::create_directories(pages, error);
    // One builder serves all pages, because colours learnt on one page are needed on the next.
    StrokeOutlineBuilder builder;
    int refused = 0;
    for (size_t first = 0; first < catalog.size(); first += kKanjiPerStrokePage) {
        // The last page may be part full: at 24 a page, 50 kanji give pages of 24, 24 and 2.
        const size_t end = std::min(catalog.size(), first + kKanjiPerStrokePage);
        std::vector<std::vector<Polyline>> kanji;
        for (size_t i = first; i < end; ++i)
            kanji.push_back(catalog[i].strokes);
        const QImage page = drawStrokePage(kanji);
        const QString name = strokePageFileName(strokePageNumber(static_cast<long>(first)));
        // A failed save is only reported, since the cells are cut from the image in memory and not
        // from the written file.
        if (!page.save(QString::fromStdString(pages.string()) + '/' + name))
            say("cannot write the page " + name.toStdString());
        for (size_t i = first; i < end; ++i)
            if (builder.feed(
                    QString(QChar(catalog[i].code)), strokeCell(page, static_cast<int>(i - first)))
                == StrokeLearning::Refused) {
                say("kanji " + std::to_string(catalog[i].number) + " refused");
                ++refused;
            }
    }

    QString message;
    // Written once, after the last page; on failure the program ends here without a summary.
    if (!saveStrokesFile((output / "strokes.plist").string(), builder.data(), &message)) {
        say(message.toStdString());
        return 1;
    }
    const auto seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Traced can be lower than drawn, as kanji with an empty trace have no dictionary entry.
    std::printf(
        "yomira_strokepages: %zu kanji drawn, %lld traced, %zu colours, %d refused, %d without a "
        "drawing, %.1f s\n",
        catalog.size(), static_cast<long long>(builder.data().strokeDict.size()),
        builder.data().colorList.size(), refused, missing, seconds);
    // The outlines are already saved at this point, even when the status reports missing drawings.
    return missing == 0 ? 0 : 1;
}
