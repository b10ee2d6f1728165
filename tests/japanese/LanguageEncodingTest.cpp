/*
 * Checks, row by row, which encoding encodingOfLanguage returns for a language number; the rows
 * for 0, 2, 108 and -1 all expect MacRoman, and a failing row prints its number.
 */
#include "japanese/LanguageEncoding.h"

#include <array>
#include <utility>

#include <gtest/gtest.h>

TEST(LanguageEncoding, GivesEachLanguageItsDefaultEncoding)
{
    const std::array<std::pair<int32_t, CFStringEncoding>, 9> cases { {
        { 1, Encoding::MacJapanese },
        { 7, Encoding::MacCyrillic },
        { 103, Encoding::MacCyrillic },
        { 101, Encoding::ISOLatin1 },
        { 102, Encoding::ISOLatin1 },
        { 0, Encoding::MacRoman },
        { 108, Encoding::MacRoman },
        { -1, Encoding::MacRoman },
        { 2, Encoding::MacRoman },
    } };
    for (const auto& [language, encoding] : cases)
        EXPECT_EQ(encodingOfLanguage(language), encoding) << language;
}
