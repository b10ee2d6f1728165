#pragma once

// Sets the kanji component lists aside while it lives, so that shape tests see only the lists
// they set up, whatever an earlier test loaded.

#include "kanji/RadTable.h"
#include "util/text/UniChars.h"

#include <utility>
#include <vector>

namespace yomira::test {

class ComponentTablesGuard {
public:
    ComponentTablesGuard()
        : mDescriptors(std::exchange(descriptorList, std::vector<KanjiComponents>(kKanjiCount)))
        , mPatterns(std::exchange(patternList, {}))
        , mPatternCount(std::exchange(patternCount, 0))
    {
    }
    ~ComponentTablesGuard()
    {
        descriptorList = std::move(mDescriptors);
        patternList = std::move(mPatterns);
        patternCount = mPatternCount;
    }
    ComponentTablesGuard(const ComponentTablesGuard&) = delete;
    ComponentTablesGuard& operator=(const ComponentTablesGuard&) = delete;

    // The kanji lists the components (0-based numbers).
    static void list(int kanji, const std::vector<int>& components)
    {
        KanjiComponents& record = descriptorList[static_cast<size_t>(kanji)];
        record = {};
        for (const int component : components)
            record.components[static_cast<size_t>(record.count++)]
                = static_cast<int16_t>(component + 1);
    }

private:
    std::vector<KanjiComponents> mDescriptors;
    std::vector<PatternRecord> mPatterns;
    int32_t mPatternCount;
};

} // namespace yomira::test
