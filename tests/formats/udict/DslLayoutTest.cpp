#include "formats/udict/DslLayout.h"

#include <gtest/gtest.h>

// Whatever the line ends and blank lines, the cards come out one blank line apart with LF.
TEST(DslLayout, CardsComeOutOneBlankLineApartWithLineFeeds)
{
    const std::string laidOut = "#NAME \"x\"\n#INDEX_LANGUAGE \"English\"\n\ncat\n\tkoshka\n"
                                "\t[m1]more[/m]\n\ndog\nhound\n\tsobaka\n";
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
