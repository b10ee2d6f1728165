/*
 * Checks two functions on DSL dictionary text through tables of inputs and expected results.
 * normalisedDslLayout works on UTF-8 text: it rewrites line ends and blank lines and keeps a
 * leading byte-order mark. dslTextInUtf8 turns raw bytes into UTF-8: it drops the mark but leaves
 * CR LF as it stands. Neither is run on the other's result here.
 */
#include "formats/udict/DslLayout.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::utf16Bytes;

// Whatever the line ends and blank lines, the cards come out one blank line apart with LF.
TEST(DslLayout, CardsComeOutOneBlankLineApartWithLineFeeds)
{
    // Lines that start with a tab are a card's body, and dog and hound are two headwords of one
    // card, so no blank line may come between them.
    const std::string laidOut = "#NAME \"x\"\n#INDEX_LANGUAGE \"English\"\n\ncat\n\tkoshka\n"
                                "\t[m1]more[/m]\n\ndog\nhound\n\tsobaka\n";
    // The second row has no blank lines and no last line end, so both must be added; in the CR row
    // three CRs in a row shrink to one blank line. The laid-out row shows that a second pass
    // changes nothing.
    const struct {
        const char* what;
        std::string text;
        std::string expected;
    } cases[] = {
        { "CR LF with blank lines",
            "#NAME \"x\"\r\n#INDEX_LANGUAGE \"English\"\r\n\r\ncat\r\n\tkoshka\r\n"
            "\t[m1]more[/m]\r\n\r\ndog\r\nhound\r\n\tsobaka\r\n",
            laidOut },
        { "CR LF without blank lines",
            "#NAME \"x\"\r\n#INDEX_LANGUAGE \"English\"\r\ncat\r\n\tkoshka\r\n\t[m1]more[/m]\r\n"
            "dog\r\nhound\r\n\tsobaka",
            laidOut },
        { "CR",
            "#NAME \"x\"\r#INDEX_LANGUAGE \"English\"\rcat\r\tkoshka\r\t[m1]more[/m]\r\r\r"
            "dog\rhound\r\tsobaka\r",
            laidOut },
        { "LF as laid out", laidOut, laidOut },
        { "blank-only lines and a byte-order mark",
            "\xEF\xBB\xBF#NAME \"x\"\n \t\ncat\n\tkoshka\n  \n\ndog\n\tsobaka\n",
            "\xEF\xBB\xBF#NAME \"x\"\n\ncat\n\tkoshka\n\ndog\n\tsobaka\n" },
        { "no header", "cat\n\tkoshka\ndog\n\tsobaka\n", "cat\n\tkoshka\n\ndog\n\tsobaka\n" },
        { "empty", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalisedDslLayout(c.text), c.expected) << c.what;
}

// The same text reads the same in every encoding a DSL file comes in; a text that is not whole
// in its encoding is refused with the reason.
TEST(DslLayout, TheEncodingIsToldByItsMarkOrItsZeroBytes)
{
    // The ASCII characters have a zero byte each in UTF-16, which is what tells the byte order
    // when no mark is there.
    const std::string text = "#NAME \"犬\"\r\n犬\r\n\t[m1]собака[/m]\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "UTF-16LE with its mark", "\xFF\xFE" + utf16Bytes(text, false) },
        { "UTF-16LE without", utf16Bytes(text, false) },
        { "UTF-16BE with its mark", "\xFE\xFF" + utf16Bytes(text, true) },
        { "UTF-16BE without", utf16Bytes(text, true) },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + text },
        { "UTF-8 without", text },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(dslTextInUtf8(c.bytes, &error), text) << c.what;
        EXPECT_EQ(error, "") << c.what;
    }

    // The added x leaves an odd number of bytes, half a UTF-16 unit. C0 AF is never valid in
    // UTF-8, and that row has neither a mark nor zero bytes to suggest UTF-16.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } refused[] = {
        { "UTF-16 cut inside a character", "\xFF\xFE" + utf16Bytes(text, false) + "x",
            "Its UTF-16 text ends inside a character." },
        { "neither", "#NAME \"\xC0\xAF\"\n", "Its text is neither UTF-16 nor UTF-8." },
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_EQ(dslTextInUtf8(c.bytes, &error), std::nullopt) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // Empty input is an empty text, not a refusal, and the error pointer may be null.
    EXPECT_EQ(dslTextInUtf8("", nullptr), "");
}
