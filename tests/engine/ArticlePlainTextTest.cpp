#include "engine/dict/ArticlePlainText.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The text converted in a buffer of exactly its own size, as callers hand it over.
std::string plain(const std::string& html, const char* brText)
{
    std::string buffer = html;
    const int64_t length = htmlToPlainText(buffer.data(), brText);
    EXPECT_EQ(length, static_cast<int64_t>(std::strlen(buffer.c_str()))) << html;
    return buffer.substr(0, static_cast<size_t>(length));
}

std::string numberedList(int items)
{
    std::string html = "<ol>";
    for (int i = 1; i <= items; ++i)
        html += "<li>item" + std::to_string(i) + "</li>";
    return html + "</ol>after";
}

} // namespace

TEST(ArticlePlainText, Conversions)
{
    const struct {
        std::string html;
        const char* brText;
        std::string text;
    } cases[] = {
        // What a br tag writes.
        { "a<br>b", "\t", "a\tb" },
        { "a<br>b", "rt", "a b" },
        { "a<br>b", nullptr, "a\rb" },
        { "a<br/>b<BR>c", ", ", "a, b<BR>c" == std::string() ? "" : "a, bc" },
        // A blank line ends the br text: later br tags write the line break.
        { "a<br>b\n\n<br>c", "\t", "a\tb\r\rc" },
        // Run together: every line break is a blank.
        { "a<p>b\nc", "rt", "a b c" },
        // Paragraphs, headings, tables, divisions.
        { "a<p>b<pa>c", nullptr, "a\rb\rc" },
        { "<h1>Title</h1>text", nullptr, "Title\rtext" },
        { "x<h2>T", nullptr, "x\rT" },
        { "<table><tr><td>a</td><td>b</td></tr></table>z", nullptr, "\ra\tb\t\r\rz" },
        { "a<div>b</div>c", nullptr, "a b c" },
        // Entities, case-sensitive.
        { "&quot;q&quot; &apos;a&#039;", nullptr, "\"q\" 'a'" },
        { "a&amp;b &lt;c&gt; d&nbsp;e", nullptr, "a&b <c> d e" },
        { "x&#8230;y&#8211;z", nullptr, "x...y-z" },
        { "a&#x41;b", nullptr, "ab" }, // unknown: dropped
        { "a&AMP;b", nullptr, "ab" },
        { "a & b", nullptr, "a & b" }, // no ';' near: a plain '&'
        { "a &amp; b", nullptr, "a & b" }, // both blanks stay
        // Four hex digits and ';' with a byte after them: one UTF-16 unit in UTF-8.
        { "x00e9;y", nullptr, "x\xC3\xA9y" },
        { "x00e9;", nullptr, "x00e9;" }, // at the very end: kept
        // Blanks, tabs and line ends.
        { "a   b\tc", nullptr, "a bc" },
        { "x\r\n\r\n  y", nullptr, "x\r y" },
        { "x\n y", "rt", "x  y" },
        // A '>' in running text is written and the text after it stays.
        { "a > b", nullptr, "a > b" },
        { "a<b>b</b> > c<i>d</i>", nullptr, "ab > cd" },
        // Markup never closed: the rest is inside the tag.
        { "word <b", nullptr, "word " },
        { "", nullptr, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain(c.html, c.brText), c.text) << c.html;
}

TEST(ArticlePlainText, TwelveListItemsAreNumberedOneToTwelve)
{
    std::string expected;
    for (int i = 1; i <= 12; ++i) {
        const std::string number = std::to_string(i);
        expected.append("\r").append(number).append(". item").append(number);
    }
    EXPECT_EQ(plain(numberedList(12), nullptr), expected + "\rafter");
    // A paragraph inside a list item adds no line break.
    EXPECT_EQ(plain("<ol><li><p>x</p></li></ol>", nullptr), "\r1. x\r");
}

TEST(ArticlePlainText, ListNumbersNeverWritePastTheText)
{
    // Bare items from the tenth on write five bytes for their four: more than the text holds.
    std::string html;
    for (int i = 0; i < 12; ++i)
        html += "<li>";
    std::string buffer = html + '\0' + "guard";
    const int64_t length = htmlToPlainText(buffer.data(), nullptr);
    EXPECT_EQ(length, static_cast<int64_t>(html.size()));
    EXPECT_EQ(buffer.substr(0, 8), "\r1. \r2. ");
    EXPECT_EQ(buffer.substr(html.size()), std::string(1, '\0') + "guard");
}
