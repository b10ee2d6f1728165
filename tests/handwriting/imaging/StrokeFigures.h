#pragma once

// Handwriting records drawn from strokes in the frame the shape detectors use (0..1000, y
// down), with their features computed.
//
//   const KanjiData record = figure({ { { 200, 500 }, { 800, 500 } } });   // one bar

#include <utility>
#include <vector>

#include "handwriting/KanjiData.h"

namespace yomira::test {

using Stroke = std::vector<std::pair<int, int>>;

inline KanjiData figure(const std::vector<Stroke>& strokes)
{
    KanjiData record;
    record.Clear();
    for (size_t s = 0; s < strokes.size(); ++s) {
        if (s > 0)
            record.AppendPoint(-1, -1);
        for (const auto& [x, y] : strokes[s])
            record.AppendPoint(x, y);
    }
    record.ComputeFeatures();
    return record;
}

// A box: the left upright, the top and right side in one stroke, the bottom.
inline KanjiData boxFigure()
{
    return figure({ { { 200, 200 }, { 200, 800 } }, { { 200, 200 }, { 800, 200 }, { 800, 800 } },
        { { 200, 800 }, { 800, 800 } } });
}

} // namespace yomira::test
