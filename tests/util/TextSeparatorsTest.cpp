/*
 * Runs detectTextSeparators over short byte strings and checks both results: the line separator it
 * returns and the field separator it writes through its last argument.
 */
#include "util/text/TextSeparators.h"

#include <string_view>

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

TEST(TextSeparators, AreCountedFromTheBytes)
{
    struct Case {
        // The sv literals carry their length, so the NUL in the last case and the CRs after it do
        // reach the function.
        std::string_view bytes;
        const char* lineSeparator;
        char fieldSeparator;
    };
    using namespace std::string_view_literals;
    for (const Case& c : {
             Case { "a\tb\nc\td\n"sv, "\n", '\t' }, Case { "a,b\r\nc,d\r\n"sv, "\r\n", ',' },
             Case { "a b\rc d\r"sv, "\r", ' ' },
             Case { "a\r\nb\nc\n"sv, "\n", '\t' }, // more LFs than CR LF pairs
             Case { "ab\ncd\n"sv, "\n", '\t' }, // no field separator at all
             Case { "a,b\nc\0\r\r\r\r"sv, "\n", ',' }, // the NUL ends the count
         }) {
        uint32_t field = 0;
        const QString lines
            = detectTextSeparators(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), &field);
        EXPECT_EQ(lines, QString::fromLatin1(c.lineSeparator)) << c.bytes;
        EXPECT_EQ(field, static_cast<uint32_t>(c.fieldSeparator)) << c.bytes;
    }
    // The field pointer may be null when only the line separator is wanted.
    EXPECT_EQ(detectTextSeparators("a\rb", 3, nullptr), QStringLiteral("\r"));
}
