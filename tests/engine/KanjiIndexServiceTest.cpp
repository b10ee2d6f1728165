// Kanji numbers of strings, through the installed kanji data.

#include "engine/prefs/KanjiIndexService.h"

#include "support/QStringPrinters.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Kanji data that knows two kanji: 亜 (0x889F) and 漢 (0x8ABF).
class TwoKanji : public KanjiIndexService {
protected:
    int lookUpKanji(uint16_t code) const override
    {
        return code == 0x889F ? 0 : code == 0x8ABF ? 912 : -1;
    }
};

TEST(KanjiIndexService, KanjiNumbersOfStringsNeedTheKanjiData)
{
    EXPECT_EQ(kanjiIndexOfString(u"亜"_s), -1); // nothing loaded
    const KanjiIndexService::Installed kanji(std::make_shared<const TwoKanji>());
    EXPECT_EQ(kanjiIndexOfString(u"亜"_s), 0);
    EXPECT_EQ(kanjiIndexOfString(u"漢字"_s), 912); // the first kanji
    EXPECT_EQ(kanjiIndexOfString(u"あ亜"_s), -1); // a kana-initial string
    EXPECT_EQ(kanjiIndexOfString(QString()), -1);
}

} // namespace
