/*
 * Answers kanji number queries through a replaceable process-wide function pointer.
 */
#include "engine/KanjiHooks.h"

#include <atomic>

namespace {

constexpr uint16_t kFirstKanjiCode = 0x889F;
constexpr uint16_t kLastKanjiCode = 0xEAA5;

std::atomic<KanjiIndexLookup> gKanjiIndexLookup { nullptr };

} // namespace

std::vector<int16_t> gKanjiGrade;

int kanjiIndexOfSjisCode(uint16_t sjisCode)
{
    if (sjisCode < kFirstKanjiCode || sjisCode > kLastKanjiCode)
        return -1;
    // Loaded once into a local, so that a concurrent removal cannot null the pointer between test
    // and call.
    const KanjiIndexLookup lookup = gKanjiIndexLookup.load();
    return lookup ? lookup(sjisCode) : -1;
}

void setKanjiIndexLookup(KanjiIndexLookup lookup)
{
    gKanjiIndexLookup.store(lookup);
}
