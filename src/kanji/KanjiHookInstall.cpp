#include "kanji/KanjiHookInstall.h"

#include "engine/KanjiHooks.h"
#include "kanji/KanjiTables.h"
#include "util/UniChars.h"

namespace {

// -1 while no kanji dictionary is loaded; the engine keeps codes outside the kanji range away.
int kanjiNumberOfSjisCode(uint16_t code)
{
    if (gKanjiDict == nullptr || code < kFirstKanjiSjisCode || code > kLastKanjiSjisCode)
        return -1;
    return sjisToKanji[code - kFirstKanjiSjisCode];
}

} // namespace

void installKanjiHooks(int32_t kanjiCount)
{
    const auto count = static_cast<size_t>(kanjiCount);
    gKanjiGrade.assign(kGrade.begin(), kGrade.begin() + count);
    gKanjiUnicodeCodes.assign(kUnicode.begin(), kUnicode.begin() + count);
    setKanjiIndexLookup(&kanjiNumberOfSjisCode);
}

void removeKanjiHooks()
{
    setKanjiIndexLookup(nullptr);
    gKanjiGrade.clear();
    gKanjiUnicodeCodes.clear();
}
