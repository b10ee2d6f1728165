#pragma once

// What the engine's statistics ask of the kanji data: the kanji number of a Shift-JIS code
// and the grade of a kanji. The kanji data installs its answers when it loads (where a hook
// setKanjiIndexLookup and a grade table gKanjiGrade would be filled); until then there is no
// kanji number and no grade.
//
//   KanjiIndexService::install(std::make_shared<const KanjiDataIndex>(data));
//   kanjiIndexOfSjisCode(0x88A0);   // -> its kanji number; -1 before the install

#include <cstdint>

#include <QString>

#include "util/process/Service.h"

class KanjiIndexService : public Service<KanjiIndexService> {
public:
    ~KanjiIndexService() override;

    // The kanji number (0..6354) of the code: -1 outside 0x889F..0xEAA5, else lookUpKanji's.
    int kanjiIndexOfSjisCode(uint16_t sjisCode) const;
    // The school grade of the kanji number, 0 or negative when unknown; the default: 0.
    virtual int16_t kanjiGrade(int kanjiIndex) const;

protected:
    // The kanji number of a code within 0x889F..0xEAA5, or -1; the default: -1.
    virtual int lookUpKanji(uint16_t sjisCode) const;
};

// The installed service's kanji number of the code.
int kanjiIndexOfSjisCode(uint16_t sjisCode);
// The kanji number of the string's Shift-JIS code (sjisCodeOfString); -1 when it is no kanji
// of the loaded kanji data, or none is loaded.
int32_t kanjiIndexOfString(const QString& string);
