// The strokes of a kanji map record as the stroke view draws them.

#include "kanji/KanjiMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Figure = std::vector<KanjiMapStroke>;

KanjiMapPoint pt(int x, int y)
{
    return { static_cast<int16_t>(x), static_cast<int16_t>(y) };
}

TEST(KanjiMapFigure, StrokesOfARecordEveryPointKept)
{
    // Record 0: two strokes; 1: empty; 2: one that starts with a stroke mark; 3: 100 points in
    // 50 strokes (149 point entries with the separators); then filler records past 100 bytes.
    KanjiMap map;
    map.words = { 7, 100, 200, 10300, 400, 500, 600, 1, 5, 10007, 8, 9, 10 };
    Figure many;
    map.words.push_back(201);
    for (int i = 0; i < 100; ++i) {
        const bool starts = i % 2 == 0;
        map.words.push_back(static_cast<int16_t>((starts && i > 0 ? 10000 : 0) + i));
        map.words.push_back(static_cast<int16_t>(i + 1));
        if (starts)
            many.emplace_back();
        many.back().push_back(pt(i, i + 1));
    }
    map.words.resize(map.words.size() + 10, 1);

    const struct {
        int kanji;
        std::optional<Figure> figure;
    } cases[] = {
        { 0, Figure { { pt(100, 200) }, { pt(300, 400), pt(500, 600) } } },
        { 1, Figure {} },
        { 2, Figure { { pt(7, 8), pt(9, 10) } } }, // no empty stroke before the first
        { 3, many }, // past the 128 point entries of a handwriting record
        { 13, Figure {} }, // the last filler record
        { 14, std::nullopt }, // past the map
        { -1, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kanjiMapFigure(map, c.kanji), c.figure) << c.kanji;

    // A length word that runs past the map, and a map under 100 bytes, read nothing.
    KanjiMap cut = map;
    cut.words[0] = 500;
    EXPECT_EQ(kanjiMapFigure(cut, 0), std::nullopt);
    KanjiMap small;
    small.words = { 7, 100, 200, 10300, 400, 500, 600 };
    EXPECT_EQ(kanjiMapFigure(small, 0), std::nullopt);
}

} // namespace
