/*
 * Builds two resources as byte strings and leaves writing them to the caller. The reading table
 * asks the kanjidic for the readings and the grade of each kanji number and packs them into one
 * byte; the chart converts fixed rows of kana to Shift-JIS.
 */
#include "ReadingResources.h"

#include "KanjidicSource.h"

#include "japanese/SjisConversions.h"
#include "kanji/KanjidicFields.h"
#include "util/text/UniChars.h"

#include <algorithm>
#include <vector>

namespace {

// The limits are the largest values of a 3-bit and a 4-bit field; a higher one would spill into
// the neighbouring bits.
constexpr int kMaxOn = 7;
constexpr int kMaxKun = 15;
constexpr int kJouyouGrades = 8;

// The rows of the chart: the plain sounds, the voiced ones and the contracted ones.
constexpr const char16_t* kChartRows[] = {
    u"あ　い　う　え　お",
    u"か　き　く　け　こ",
    u"さ　し　す　せ　そ",
    u"た　ち　つ　て　と",
    u"な　に　ぬ　ね　の",
    u"は　ひ　ふ　へ　ほ",
    u"ま　み　む　め　も",
    u"や　　　ゆ　　　よ",
    u"ら　り　る　れ　ろ",
    u"わ　　　　　　　を",
    u"ん",
    u"",
    u"が　ぎ　ぐ　げ　ご",
    u"ざ　じ　ず　ぜ　ぞ",
    u"だ　ぢ　づ　で　ど",
    u"ば　び　ぶ　べ　ぼ",
    u"ぱ　ぴ　ぷ　ぺ　ぽ",
    u"",
    u"きゃ　きゅ　きょ　　ぎゃ　ぎゅ　ぎょ",
    u"しゃ　しゅ　しょ　　じゃ　じゅ　じょ",
    u"ちゃ　ちゅ　ちょ　　にゃ　にゅ　にょ",
    u"ひゃ　ひゅ　ひょ　　びゃ　びゅ　びょ",
    u"ぴゃ　ぴゅ　ぴょ　　みゃ　みゅ　みょ",
    u"りゃ　りゅ　りょ",
};

} // namespace

uint8_t kanjiReadingInfoByte(int onCount, int kunCount, int grade)
{
    const int on = std::clamp(onCount, 0, kMaxOn);
    const int kun = std::clamp(kunCount, 0, kMaxKun);
    const bool jouyou = grade >= 1 && grade <= kJouyouGrades;
    // With 2 on readings, 10 kun readings and grade 1 this is 2 | 80 | 128 = 210.
    return static_cast<uint8_t>(on | (kun << 3) | (jouyou ? 0x80 : 0));
}

std::string kanjiReadingInfo(const KanjidicSource& kanjidic)
{
    std::string table(kKanjiCount, '\0');
    // The table keeps its fixed size of kKanjiCount bytes: a larger dictionary is cut off here, a
    // smaller one leaves zeros at the end.
    const int32_t count = std::min<int32_t>(kanjidic.kanjiCount(), kKanjiCount);
    for (int32_t k = 0; k < count; ++k) {
        const KanjidicSource::Readings readings = kanjidic.readings(k);
        table[static_cast<size_t>(k)] = static_cast<char>(
            kanjiReadingInfoByte(static_cast<int>(readings.on.size()),
                static_cast<int>(readings.kun.size()), kanjidic.fieldValue(k, kTagGrade)));
    }
    return table;
}

std::string hiraganaChart()
{
    std::string chart;
    std::vector<char> buffer(256);
    for (const char16_t* row : kChartRows) {
        // The buffer is reused, so each row is appended before the next overwrites it. The longest
        // rows have 18 double-byte characters, 36 bytes. An empty row adds only its CR, which
        // gives a blank line between the groups.
        chart += stringToSjisBuffer(
            QString::fromUtf16(row), buffer.data(), static_cast<int64_t>(buffer.size()));
        chart += '\r';
    }
    return chart;
}
