/*
 * Loads the stroke map file into memory and reads the points of chosen kanji from it. Records have
 * no index, so walkKanjiMap steps from length word to length word and passes each point to a
 * callback; kanjiMapFigure uses it for one kanji and groups the points into strokes. A map must be
 * loaded before it is walked.
 */
#include "kanji/KanjiMap.h"

#include "util/files/FileManagerUtils.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <QFile>

KanjiMap gKanjiMap;

namespace {

constexpr int kStrokeStartOffset = 10000;

} // namespace

int64_t loadKanjiMap(KanjiMap& map)
{
    const QString resources = resourcesPath();
    if (resources.isEmpty())
        return 0;
    return loadKanjiMap(map, (resources + QStringLiteral("kanjimap.dat")).toStdString());
}

int64_t loadKanjiMap(KanjiMap& map, const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return 0;
    map.words.resize(static_cast<size_t>(bytes.size() / 2));
    if (!map.words.empty())
        std::memcpy(map.words.data(), bytes.constData(), map.words.size() * 2);
    return bytes.size();
}

bool walkKanjiMap(const KanjiMap& map, std::span<const int> numbers, const KanjiMapPointSink& point)
{
    if (!map.holdsRecords())
        return false;
    // One walk through the map for all of them: the records are reached in ascending order.
    std::vector<size_t> order(numbers.size());
    // Sorts positions, not the numbers, so the callback still gets the caller's index: numbers {5,
    // 2} are visited as k = 1, then k = 0.
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::sort(
        order.begin(), order.end(), [&](size_t x, size_t y) { return numbers[x] < numbers[y]; });
    const std::vector<int16_t>& words = map.words;
    size_t at = 0;
    int reached = 0;
    for (const size_t k : order) {
        const int n = numbers[k];
        if (n < 0)
            return false;
        for (; reached < n; ++reached) {
            // A length below 1 would keep the walk from advancing.
            if (at >= words.size() || words[at] < 1)
                return false;
            at += static_cast<size_t>(words[at]);
        }
        // The whole record must fit before its points are read. A repeated number finds the walk
        // still at its record and hands it over again.
        if (at >= words.size() || words[at] < 1
            || at + static_cast<size_t>(words[at]) > words.size())
            return false;
        const size_t pairs = static_cast<size_t>(words[at] - 1) / 2;
        for (size_t p = 0; p < pairs; ++p) {
            const int x = words[at + 1 + 2 * p];
            const int y = words[at + 2 + 2 * p];
            const bool startsStroke = x > kStrokeStartOffset;
            point(k, startsStroke ? x - kStrokeStartOffset : x, y, startsStroke);
        }
    }
    return true;
}

std::optional<std::vector<KanjiMapStroke>> kanjiMapFigure(const KanjiMap& map, int n)
{
    std::vector<KanjiMapStroke> strokes;
    const bool read = walkKanjiMap(map, std::span(&n, 1), [&](size_t, int x, int y, bool starts) {
        // The first point opens a stroke even without the start mark.
        if (starts || strokes.empty())
            strokes.emplace_back();
        strokes.back().push_back({ static_cast<int16_t>(x), static_cast<int16_t>(y) });
    });
    if (!read)
        return std::nullopt;
    return strokes;
}
