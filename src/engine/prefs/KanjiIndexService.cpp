/*
 * Answers kanji number and grade queries through the current service; without an override the
 * answers are -1 and 0. The range check comes before the virtual lookUpKanji, so 0x889E gives -1
 * there and an override called this way sees only codes in range.
 */
#include "engine/prefs/KanjiIndexService.h"

#include "japanese/SjisConversions.h"

namespace {

constexpr uint16_t kFirstKanjiCode = 0x889F;
constexpr uint16_t kLastKanjiCode = 0xEAA5;

} // namespace

KanjiIndexService::~KanjiIndexService() = default;

int KanjiIndexService::kanjiIndexOfSjisCode(uint16_t sjisCode) const
{
    if (sjisCode < kFirstKanjiCode || sjisCode > kLastKanjiCode)
        return -1;
    return lookUpKanji(sjisCode);
}

int16_t KanjiIndexService::kanjiGrade(int) const
{
    return 0;
}

int KanjiIndexService::lookUpKanji(uint16_t) const
{
    return -1;
}

int kanjiIndexOfSjisCode(uint16_t sjisCode)
{
    return KanjiIndexService::current()->kanjiIndexOfSjisCode(sjisCode);
}

int32_t kanjiIndexOfString(const QString& string)
{
    return kanjiIndexOfSjisCode(sjisCodeOfString(string));
}
