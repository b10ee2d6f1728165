#pragma once

// Component tables set up in memory for a test and put back afterwards: the records, the
// display order (component numbers) and the per-kanji lists.

#include <algorithm>
#include <vector>

#include "kanji/RadTable.h"

namespace yomira::test {

class ComponentTablesGuard {
public:
    ComponentTablesGuard() = default;
    ~ComponentTablesGuard()
    {
        descriptorList = mSavedDescriptors;
        patternList = mSavedPatterns;
        patternCount = mSavedCount;
        patternOrder = mSavedOrder;
        patternsByStrokes = mSavedByStrokes;
    }
    ComponentTablesGuard(const ComponentTablesGuard&) = delete;
    ComponentTablesGuard& operator=(const ComponentTablesGuard&) = delete;

    // Publishes the tables; patternsByStrokes is derived from the order.
    void install() const
    {
        descriptorList = compounds;
        patternList = patterns;
        patternCount = static_cast<int32_t>(patterns.size());
        patternOrder.fill(0);
        std::copy(order.begin(), order.end(), patternOrder.begin());
        patternsByStrokes.fill(-1);
        size_t listed = 0;
        for (int strokes = 1; strokes <= kMaxPatternStrokes; ++strokes) {
            for (const int16_t number : order) {
                if (number >= 1 && number <= patternCount
                    && patterns[static_cast<size_t>(number - 1)].strokes == strokes)
                    patternsByStrokes[listed++] = static_cast<int16_t>(number - 1);
            }
        }
    }

    std::vector<PatternRecord> patterns;
    std::vector<int16_t> order; // component numbers
    std::vector<KanjiComponents> compounds;

private:
    std::vector<KanjiComponents> mSavedDescriptors = descriptorList;
    std::vector<PatternRecord> mSavedPatterns = patternList;
    int32_t mSavedCount = patternCount;
    decltype(patternOrder) mSavedOrder = patternOrder;
    decltype(patternsByStrokes) mSavedByStrokes = patternsByStrokes;
};

} // namespace yomira::test
