/*
 * Checks the conversions between C strings and strings whose first byte holds their length, which
 * limits a text to 255 bytes. The pascal() helper builds the inputs through cToPascalString, and
 * chars() reads results back by the length byte alone, so the append, compare and decode tests
 * also depend on that conversion.
 */
#include "util/text/PascalStrings.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace {

using PString = std::array<unsigned char, kPascalBufferSize>;

// The array is returned by value, so in a nested call such as pascal("de").data() the bytes last
// only until the end of the full expression.
PString pascal(const std::string& text)
{
    PString p {};
    cToPascalString(text.c_str(), p.data());
    return p;
}

std::string chars(const unsigned char* p)
{
    return std::string(p + 1, p + 1 + p[0]);
}

} // namespace

TEST(PascalStrings, ConversionsBothWays)
{
    const PString p = pascal("hello");
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(chars(p.data()), "hello");

    std::array<char, kPascalBufferSize> c {};
    EXPECT_STREQ(pascalToCString(p.data(), c.data()), "hello");

    const std::string longText(300, 'x');
    const PString cut = pascal(longText);
    EXPECT_EQ(cut[0], 255);
    EXPECT_EQ(chars(cut.data()), longText.substr(0, 255));

    // The zero fill ends the 300 characters with a null byte, and both in-place conversions then
    // work in this one buffer.
    std::array<char, 400> inPlace {};
    std::copy(longText.begin(), longText.end(), inPlace.begin());
    unsigned char* converted = cToPascalInPlace(inPlace.data());
    EXPECT_EQ(converted[0], 255);
    EXPECT_EQ(chars(converted), longText.substr(0, 255));
    EXPECT_EQ(std::string(pascalToCInPlace(converted)), longText.substr(0, 255));

    PString copy {};
    copyPascalString(copy.data(), p.data());
    EXPECT_EQ(chars(copy.data()), "hello");
}

TEST(PascalStrings, AppendRefusesToPassTheLengthByte)
{
    PString dst = pascal("abc");
    EXPECT_EQ(appendPascalString(dst.data(), pascal("de").data()), dst.data());
    EXPECT_EQ(chars(dst.data()), "abcde");

    PString full = pascal(std::string(200, 'a'));
    const PString before = full;
    EXPECT_EQ(appendPascalString(full.data(), pascal(std::string(100, 'b')).data()), nullptr);
    EXPECT_EQ(full, before);

    // 200 + 55 is exactly 255 and fits, while the 300 above was refused with the target left
    // unchanged.
    EXPECT_NE(appendPascalString(full.data(), pascal(std::string(55, 'b')).data()), nullptr);
    EXPECT_EQ(full[0], 255);
    EXPECT_EQ(chars(full.data()), std::string(200, 'a') + std::string(55, 'b'));
}

TEST(PascalStrings, CompareStartsWithTheLengthByte)
{
    // Length decides first: 2 is below 3, although 'b' sorts after 'a'.
    EXPECT_LT(comparePascalStrings(pascal("ab").data(), pascal("aaa").data()), 0);
    EXPECT_GT(comparePascalStrings(pascal("aaa").data(), pascal("ab").data()), 0);
    EXPECT_EQ(comparePascalStrings(pascal("abc").data(), pascal("abc").data()), 0);
    EXPECT_LT(comparePascalStrings(pascal("abc").data(), pascal("abd").data()), 0);
    EXPECT_EQ(comparePascalStrings(pascal("").data(), pascal("").data()), 0);
}

TEST(PascalStrings, StringFromUTF8Bytes)
{
    EXPECT_EQ(stringFromPascal(pascal("\xE6\xBC\xA2\xE5\xAD\x97").data()), QStringLiteral("漢字"));
    EXPECT_TRUE(stringFromPascal(pascal("\xFF\xFE").data()).isNull());
    EXPECT_TRUE(stringFromPascal(nullptr).isNull());
    const QString empty = stringFromPascal(pascal("").data());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}
