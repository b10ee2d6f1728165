/*
 * Turns KanjiVG data lines into flattened strokes and sorts kanji by how many strokes they have. A
 * kanji's line is looked up, cut into paths and flattened; strokeCatalog sees only the resulting
 * count, through whatever stroke source it is given. Failure at any of these steps gives an empty
 * stroke list, which in turn keeps the kanji out of the catalogue.
 */
#include "kanji/gui/StrokeCatalog.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiTables.h"
#include "kanji/KvgData.h"
#include "kanji/KvgLog.h"
#include "kanji/gui/KvgDrawing.h"

#include <algorithm>
#include <cstring>

// The line is taken by value because it is cut up in place with NUL bytes: "4e00:M1,1/M2,2X5,5"
// becomes the parts ":M1,1" and "M2,2", the first still with its colon.
std::vector<StrokePolyline> kvgLineStrokes(std::string line)
{
    char* colon = std::strchr(line.data(), ':');
    if (colon == nullptr)
        return {};
    if (char* numbers = std::strchr(colon, 'X'))
        *numbers = '\0';
    std::vector<StrokePolyline> strokes;
    for (char* part = colon; part != nullptr;) {
        char* next = std::strchr(part, '/');
        if (next != nullptr)
            *next++ = '\0';
        const KvgPath built = buildKvgPath(part);
        // One bad or empty path drops the whole kanji, as leaving out a single stroke would shift
        // the numbers of those after it.
        if (built.error != 0 || built.path.isEmpty()) {
            qCWarning(lcStrokeOrder)
                << "stroke pages: a path of" << line.substr(0, 5).c_str() << "does not parse";
            return {};
        }
        StrokePolyline stroke;
        for (const QPolygonF& piece : built.path.toSubpathPolygons())
            stroke.insert(stroke.end(), piece.begin(), piece.end());
        strokes.push_back(std::move(stroke));
        part = next;
    }
    return strokes;
}

std::vector<StrokePolyline> bundledKanjiStrokes(char16_t kanji)
{
    std::string line(kKvgLineBufferSize, '\0');
    if (!findKvgLine(kanji, line.data()))
        return {};
    line.resize(std::strlen(line.c_str()));
    return kvgLineStrokes(std::move(line));
}

QString strokeCatalog(const std::vector<char16_t>& kanji, const StrokeSource& strokes)
{
    struct Counted {
        char16_t kanji;
        size_t strokes;
    };
    std::vector<Counted> counted;
    for (const char16_t k : kanji)
        if (const size_t n = strokes(k).size(); n > 0)
            counted.push_back({ k, n });
    std::ranges::stable_sort(counted, {}, &Counted::strokes);
    QString catalog;
    catalog.reserve(static_cast<qsizetype>(counted.size()));
    for (const Counted& c : counted)
        catalog.append(QChar(c.kanji));
    return catalog;
}

std::vector<char16_t> dictionaryKanji(const TKanjiDict* kanjiDict)
{
    std::vector<char16_t> kanji;
    if (kanjiDict == nullptr)
        return kanji;
    // The table is indexed by kanji number, so a larger dictionary is cut off at kMaxKanji.
    for (int32_t n = 0; n < std::min<int32_t>(kanjiDict->kanjiCount(), kMaxKanji); ++n)
        kanji.push_back(kUnicode[static_cast<size_t>(n)]);
    return kanji;
}
