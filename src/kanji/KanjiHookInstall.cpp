#include "kanji/KanjiHookInstall.h"

#include "engine/prefs/KanjiIndexService.h"
#include "kanji/KanjiTables.h"
#include "util/text/KanjiCodeList.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// The loaded kanji tables as the engine sees them. The grades and the code table are copied at
// install time so that a reader on another thread (any dictionary's renderer) never sees the
// tables being refilled by a rebuild.
class KanjiDataIndex final : public KanjiIndexService {
public:
    explicit KanjiDataIndex(size_t kanjiCount)
        : mGrades(kGrade.begin(), kGrade.begin() + kanjiCount)
        , mKanjiOfSjis(sjisToKanji)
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
        return mKanjiOfSjis[sjisCode - kFirstKanjiSjisCode];
    }

private:
    std::vector<int16_t> mGrades;
    std::array<int16_t, kSjisToKanjiSize> mKanjiOfSjis;
};

} // namespace

void installKanjiHooks(int32_t kanjiCount)
{
    const auto count = static_cast<size_t>(kanjiCount);
    setKanjiUnicodeCodes(std::vector<uint16_t>(kUnicode.begin(), kUnicode.begin() + count));
    KanjiIndexService::install(std::make_shared<const KanjiDataIndex>(count));
}

void removeKanjiHooks()
{
    KanjiIndexService::install(nullptr);
    setKanjiUnicodeCodes({});
}
