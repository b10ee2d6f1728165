// Builds the stroke-order data into a resources folder (the build's share/yomira) from
// KanjiVG's drawings and the Debian kanjidic:
//   yomira_kvggen <output> <kanjidic> <KanjiVG folder> <work folder>
//   kvg_data       one kanji data line per kanjidic kanji, in kanji-number order
//   stroke_order   the stroke-direction text (Shift-JIS), each kanji in the section of its
//                  KanjiVG stroke count; kanji of more than 24 strokes stay out

#include "KanjiVgFiles.h"
#include "KanjiVgStrokes.h"
#include "OutputFile.h"
#include "StrokeOrderLines.h"
#include "WorkKanjidic.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/StrokeInfo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void say(const std::string& text)
{
    std::fprintf(stderr, "yomira_kvggen: %s\n", text.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(
            stderr, "usage: yomira_kvggen <output> <kanjidic> <KanjiVG folder> <work folder>\n");
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    const std::filesystem::path kanjidic(argv[2]);
    const std::filesystem::path kanjiVg(argv[3]);
    const std::filesystem::path workFolder(argv[4]);

    const WorkKanjidic work(kanjidic, workFolder);
    if (!work.loaded()) {
        say("cannot read the kanjidic " + kanjidic.string());
        return 1;
    }
    const TKanjiDict& dict = work.dict();

    std::string data;
    std::vector<std::string> sections(kStrokeSections);
    int missing = 0;
    int tooMany = 0;
    for (int32_t n = 0; n < dict.kanjiCount(); ++n) {
        const auto index = static_cast<size_t>(n);
        const char32_t code = kUnicode[index];
        const auto drawing = readKanjiVgDrawing(kanjiVgFile(kanjiVg, code));
        const auto line = drawing ? kvgDataLine(code, *drawing) : std::nullopt;
        const auto strokes = drawing ? strokesOfDrawing(*drawing) : std::nullopt;
        if (!line || !strokes) {
            say("no usable KanjiVG drawing of kanji " + std::to_string(n));
            ++missing;
            continue;
        }
        data += *line + '\n';
        if (strokes->size() > static_cast<size_t>(kStrokeSections)) {
            ++tooMany;
            continue;
        }
        std::string& section = sections[strokes->size() - 1];
        section += static_cast<char>(kSjisCode[index] >> 8);
        section += static_cast<char>(kSjisCode[index] & 0xFF);
        for (const Polyline& stroke : *strokes)
            section += strokeLetterGroup(stroke);
    }

    if (!writeOutputFile("yomira_kvggen", output / "kvg_data", data)
        || !writeOutputFile("yomira_kvggen", output / "stroke_order", strokeOrderText(sections)))
        return 1;
    std::printf("yomira_kvggen: %d kanji, %d without a drawing, %d of more than %d strokes "
                "left out of the stroke-order text\n",
        dict.kanjiCount(), missing, tooMany, kStrokeSections);
    return missing == 0 ? 0 : 1;
}
