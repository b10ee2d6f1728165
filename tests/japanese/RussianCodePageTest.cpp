#include "japanese/RussianCodePage.h"

#include <gtest/gtest.h>

#include "japanese/TextConverter.h"

using namespace Qt::StringLiterals;

// The three code pages read the same bytes as different Cyrillic letters; the reading that looks
// like Russian tells the one the text was written in. What no code page reads as Russian, or
// too little to tell, gives nothing.
TEST(RussianCodePage, IsTheOneWhoseReadingLooksRussian)
{
    const auto in = [](CFStringEncoding encoding, const QString& text) {
        return encodeCompletely(text, encoding).value_or("(none)");
    };
    const struct {
        QByteArray bytes;
        std::optional<CFStringEncoding> codePage;
    } cases[] = {
        // Windows Cyrillic reads РТЙЧЕФ НЙТ, capitals of other letters.
        { in(Encoding::KOI8R, u"привет мир"_s), Encoding::KOI8R },
        { in(Encoding::KOI8R, u"МОСКВА"_s), Encoding::KOI8R },
        // Mac Cyrillic reads these capitals as signs: “ебе, ≈вропу.
        { in(Encoding::WindowsCyrillic, u"Тебе пора в Европу."_s), Encoding::WindowsCyrillic },
        // Windows Cyrillic reads its capitals as signs and Serbian letters.
        { in(Encoding::MacCyrillic, u"Москва — столица России."_s), Encoding::MacCyrillic },
        // я is € in Mac Cyrillic; Mac Cyrillic's ё is Windows Cyrillic's Ю.
        { in(Encoding::WindowsCyrillic, u"обезьяна"_s), Encoding::WindowsCyrillic },
        { in(Encoding::MacCyrillic, u"ещё раз"_s), Encoding::MacCyrillic },
        { in(Encoding::DOSJapanese, u"こんにちは、世界。"_s), std::nullopt },
        // Half-width katakana, box drawing in KOI8-R.
        { in(Encoding::DOSJapanese, u"ｺﾝﾆﾁﾊ ｾｶｲ"_s), std::nullopt },
        // Words mixing Latin and Cyrillic letters: Зa coыte trиs cher.
        { in(Encoding::ISOLatin1, u"Ça coûte très cher"_s), std::nullopt },
        { in(Encoding::WindowsCyrillic, u"да"_s), std::nullopt },
        { "plain", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(russianCodePageOfBytes(c.bytes), c.codePage);
    }
}
