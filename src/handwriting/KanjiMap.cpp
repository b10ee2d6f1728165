#include "handwriting/KanjiMap.h"

#include "handwriting/KanjiData.h"
#include "util/files/FileManagerUtils.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <QFile>

KanjiMap gKanjiMap;

namespace {

constexpr int kStrokeStartOffset = 10000;
constexpr int64_t kSmallestMap = 100; // bytes; less counts as no map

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

bool kanjiMapStrokes(const KanjiMap& map, int n, KanjiData& record)
{
    return kanjiMapStrokes(map, std::span(&n, 1), std::span(&record, 1));
}

bool kanjiMapStrokes(
    const KanjiMap& map, std::span<const int> numbers, std::span<KanjiData> records)
{
    if (map.byteSize() < kSmallestMap || numbers.size() != records.size())
        return false;
    for (KanjiData& record : records)
        record.Clear();
    // One walk through the map for all of them: the records are reached in ascending order.
    std::vector<size_t> order(numbers.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::sort(order.begin(), order.end(),
        [&](size_t x, size_t y) { return numbers[x] < numbers[y]; });
    const std::vector<int16_t>& words = map.words;
    size_t at = 0;
    int reached = 0;
    for (const size_t k : order) {
        const int n = numbers[k];
        if (n < 0)
            return false;
        for (; reached < n; ++reached) {
            if (at >= words.size() || words[at] < 1)
                return false;
            at += static_cast<size_t>(words[at]);
        }
        if (at >= words.size() || words[at] < 1
            || at + static_cast<size_t>(words[at]) > words.size())
            return false;
        KanjiData& record = records[k];
        const size_t pairs = static_cast<size_t>(words[at] - 1) / 2;
        for (size_t p = 0; p < pairs; ++p) {
            int x = words[at + 1 + 2 * p];
            const int y = words[at + 2 + 2 * p];
            if (x > kStrokeStartOffset) {
                x -= kStrokeStartOffset;
                record.AppendPoint(kStrokeSeparator.x, kStrokeSeparator.y);
            }
            record.AppendPoint(x, y);
        }
    }
    return true;
}
