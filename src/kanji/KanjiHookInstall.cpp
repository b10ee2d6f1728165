#include "kanji/KanjiHookInstall.h"

#include "engine/prefs/KanjiIndexService.h"
#include "kanji/KanjiTables.h"
#include "util/text/UniChars.h"

#include <memory>
#include <vector>

namespace {

// The loaded kanji tables as the engine sees them. The grades are copied at install time so
// that a reader on another thread never sees the tables being refilled.
class KanjiDataIndex final : public KanjiIndexService {
public:
    explicit KanjiDataIndex(size_t kanjiCount)
        : mGrades(kGrade.begin(), kGrade.begin() + kanjiCount)
    {
    }

    int16_t kanjiGrade(int kanjiIndex) const override
    {
        if (kanjiIndex < 0 || static_cast<size_t>(kanjiIndex) >= mGrades.size())
            return 0;
        return mGrades[static_cast<size_t>(kanjiIndex)];
    }

protected:
    // -1 while no kanji dictionary is loaded.
    int lookUpKanji(uint16_t sjisCode) const override
    {
        if (gKanjiDict == nullptr)
            return -1;
        return sjisToKanji[sjisCode - kFirstKanjiSjisCode];
    }

private:
    std::vector<int16_t> mGrades;
};

} // namespace

void installKanjiHooks(int32_t kanjiCount)
{
    const auto count = static_cast<size_t>(kanjiCount);
    gKanjiUnicodeCodes.assign(kUnicode.begin(), kUnicode.begin() + count);
    KanjiIndexService::install(std::make_shared<const KanjiDataIndex>(count));
}

void removeKanjiHooks()
{
    KanjiIndexService::install(nullptr);
    gKanjiUnicodeCodes.clear();
}
