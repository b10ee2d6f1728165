// Builds the kanji resources into a resources folder (the build's share/yomira):
//   yomira_kanjigen <output> <kanjidic> <edict> <unicode folder> <radkfile> <KanjiVG folder>
// from the Debian kanjidic and edict (EUC-JP), the Unicode character database, the radkfile
// and KanjiVG's drawings:
//   jlptlev, jlpt_kanji/jlpt1..4      the old JLPT levels (kanjidic field J)
//   multirad.txt                      "number forms" per classical radical
//   kanji_info/radTab.res             readings, stroke counts and form counts of the radicals
//   kanji_info/patTab.res, compounds.res, patNum.res   the component tables
//   kanjiSamples.txt                  example words
//   graphemes.png                     the pictures of the components (GraphemeSheet.h)
//   kanji-reading-info, hiragana.txt  reading counts per kanji and the kana chart
//                                     (ReadingResources.h)
// An input given as "" or missing is skipped with a warning, and so are the files made from it;
// without the radkfile the kanji list only their radicals, without KanjiVG no component has
// parts. A failure to write, or components that do not fit their table, fail the program.

#include "ComponentBuilder.h"
#include "ExampleWords.h"
#include "GraphemeSheet.h"
#include "KanjiVgParts.h"
#include "KanjidicSource.h"
#include "Radkfile.h"
#include "ReadingResources.h"
#include "UnicodeRadicals.h"

#include "OutputFile.h"

#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "kanji/KanjiInfoFiles.h"
#include "kanji/KanjiTables.h"
#include "kanji/KanjidicFields.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QDir>
#include <QGuiApplication>

namespace {

constexpr int kJlptLevels = 4;
constexpr int kReadingBytes = 30; // a length byte, the text and a NUL in 32 bytes

void warn(const std::string& text)
{
    std::fprintf(stderr, "yomira_kanjigen: %s\n", text.c_str());
}

std::filesystem::path input(const char* argument, const char* what)
{
    const std::filesystem::path path(argument);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        warn(std::string(what) + " \"" + argument + "\" is missing: skipped");
        return {};
    }
    return path;
}

// Replaces the file atomically; false (with a message) when that fails.
bool writeOutput(const std::filesystem::path& path, const std::string& bytes)
{
    return writeOutputFile("yomira_kanjigen", path, bytes);
}

std::string utf8(const std::vector<char32_t>& characters)
{
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()))
        .toStdString();
}

std::string multiradText(const std::array<UnicodeRadical, kClassicalRadicals>& radicals)
{
    std::string text;
    for (int radical = 1; radical <= kClassicalRadicals; ++radical)
        text += std::to_string(radical) + ' ' + utf8(radicals[radical - 1].forms) + '\n';
    return text;
}

std::vector<RadicalRecord> radicalRecords(
    const std::array<UnicodeRadical, kClassicalRadicals>& radicals, const KanjidicSource* kanjidic)
{
    std::vector<RadicalRecord> records;
    for (int radical = 1; radical <= kClassicalRadicals; ++radical) {
        RadicalRecord record {};
        const int32_t kanji = kanjidic ? kanjidic->kanjiOf(radicals[radical - 1].ideograph) : -1;
        if (kanji >= 0) {
            char bytes[64] = {};
            int64_t length = 0;
            cfStringToBytes(kanjidic->firstReading(kanji), bytes, kReadingBytes + 1,
                Encoding::ShiftJISX0213, &length);
            record.reading[0] = static_cast<unsigned char>(length);
            std::memcpy(record.reading.data() + 1, bytes, static_cast<size_t>(length));
        }
        record.strokes = static_cast<int16_t>(radicals[radical - 1].strokes);
        record.forms = static_cast<int16_t>(
            radical < kClassicalRadicals ? radComponent[radical] - radComponent[radical - 1] : 1);
        records.push_back(record);
    }
    return records;
}

bool writeJlptFiles(const std::filesystem::path& output, KanjidicSource& kanjidic)
{
    std::string levels;
    std::array<std::string, kJlptLevels> kanjiOfLevel;
    for (int32_t k = 0; k < kanjidic.kanjiCount(); ++k) {
        const int level = kanjidic.fieldValue(k, kTagJlpt);
        const bool known = level >= 1 && level <= kJlptLevels;
        levels += static_cast<char>(known ? level : 0);
        if (known) {
            kanjiOfLevel[level - 1] += static_cast<char>(kSjisCode[k] >> 8);
            kanjiOfLevel[level - 1] += static_cast<char>(kSjisCode[k] & 0xFF);
        }
    }
    bool written = writeOutput(output / "jlptlev", levels);
    for (int level = 1; level <= kJlptLevels; ++level)
        written = writeOutput(output / "jlpt_kanji" / ("jlpt" + std::to_string(level)),
                      kanjiOfLevel[level - 1])
            && written;
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr,
            "usage: yomira_kanjigen <output> <kanjidic> <edict> <unicode folder> <radkfile> "
            "<KanjiVG folder>\n");
        return 2;
    }
    // The picture sheet is drawn with fonts, which need a GUI application; no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::filesystem::path output(argv[1]);
    const auto kanjidicPath = input(argv[2], "the kanjidic");
    const auto edictPath = input(argv[3], "the EDICT file");
    const auto unicodeFolder = input(argv[4], "the Unicode data folder");
    const auto radkfilePath = input(argv[5], "the radkfile");
    const KanjiVgParts kanjiVg(input(argv[6], "the KanjiVG folder"));

    bool written = true;
    std::unique_ptr<KanjidicSource> kanjidic;
    if (!kanjidicPath.empty()) {
        kanjidic = KanjidicSource::load(kanjidicPath);
        if (!kanjidic) {
            warn("the kanjidic cannot be read: no kanji resources");
        } else {
            written = writeJlptFiles(output, *kanjidic) && written;
            written = writeOutput(output / "kanji-reading-info", kanjiReadingInfo(*kanjidic))
                && written;
        }
    }
    written = writeOutput(output / "hiragana.txt", hiraganaChart()) && written;

    const auto radicals = unicodeFolder.empty() ? std::nullopt : loadUnicodeRadicals(unicodeFolder);
    if (!unicodeFolder.empty() && !radicals)
        warn("the Unicode data cannot be read: no radical tables");
    if (radicals) {
        written = writeOutput(output / "multirad.txt", multiradText(*radicals)) && written;
        if (kanjidic)
            written = writeOutput(output / "kanji_info" / "radTab.res",
                          encodeRadTab(radicalRecords(*radicals, kanjidic.get())))
                && written;
    }

    if (kanjidic && radicals) {
        std::vector<RadkElement> elements;
        if (!radkfilePath.empty()) {
            if (auto read = readRadkfile(radkfilePath))
                elements = std::move(*read);
            else
                warn("the radkfile cannot be read: the kanji list only their radicals");
        }
        if (!kanjiVg.available())
            warn("without KanjiVG no component has parts");
        std::string error;
        const auto tables = buildComponentTables(*kanjidic, *radicals, elements, kanjiVg, error);
        if (!tables) {
            warn(error);
            return 1;
        }
        const auto folder = output / "kanji_info";
        written = writeOutput(folder / "patTab.res", encodePatTab(tables->patterns)) && written;
        written
            = writeOutput(folder / "compounds.res", encodeCompounds(tables->kanjiLists)) && written;
        written = writeOutput(folder / "patNum.res", encodePatNums(tables->order)) && written;
        written
            = writeOutput(output / "graphemes.png",
                  graphemeSheetPng(drawGraphemeSheet(tables->pictures, tables->pictureFallbacks)))
            && written;
    }

    if (!edictPath.empty()) {
        if (const auto samples = exampleWordsFromEdict(edictPath))
            written = writeOutput(output / "kanjiSamples.txt", *samples) && written;
        else
            warn("the EDICT file cannot be read: no example words");
    }
    return written ? 0 : 1;
}
