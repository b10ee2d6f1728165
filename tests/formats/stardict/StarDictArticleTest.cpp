/*
 * Pins down the exact HTML that StarDict entry text turns into, with whole input and output
 * strings set against each other in tables. Most checks go through one helper with a roomy size
 * limit; those about cutting call formatStarDictArticle themselves with a limit of 200. Whether a
 * link comes out depends on the data file path and the links switch as well as on the markup. The
 * last test covers two helpers that edit an entry in place before or apart from formatting.
 */
#include "formats/stardict/StarDictArticle.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The limit of 90000 is far above what these short entries produce, so cutting plays no part in
// the checks that come through here.
std::string format(const std::string& text, const char* dataPath = nullptr, bool links = true)
{
    return formatStarDictArticle(text, 90000, dataPath, links);
}

TEST(StarDictArticle, TagsBecomeHtml)
{
    const struct {
        const char* entry;
        const char* html;
    } cases[] = {
        { "<k>a</k>\n<k>b</k>",
            " <font size=\"+1\"><b>a</b> </font><br><br> <font size=\"+1\"><b>b</b> </font>" },
        { "<abr>n.</abr> <i>x</i><br>", "<font color=\"#007700\"><i>n.</i></font> <i>x</i><br>" },
        { "<c>a</c><co>b</co>", "<font color=\"#5588aa\">a</font><small>b</small>" },
        { "<c c=\"tomatoish\">r</c>", "<font color=\"#991c00\">r</font>" },
        { "<c c=nothing-known>r</c>", "<font color=\"#444488\">r</font>" },
        // A colour tag without its ">" is shown as text.
        { "<c c=\"red", "&lt;c c=\"red" },
        { "<dtrn>x</dtrn><nu />", "x" },
        { "a < b", "a < b" },
        { "<kref>dog", "<kref>dog" },
        { "<kref>dog</kref>", "<font color=\"#2222aa\"> dog </font>" },
        { "<kref><b>x</b></kref>", "<font color=\"#2222aa\"> &lt;b&gt;x&lt;/b&gt; </font>" },
        { "日本\xe8", "日本\xe8" },
    };
    // No data path is given, so a closed kref comes out as coloured text rather than as a link.
    for (const auto& c : cases)
        EXPECT_EQ(format(c.entry), c.html) << c.entry;
    // With links off, the whole reference goes, its word included, not just the anchor around it.
    EXPECT_EQ(format("<kref>dog</kref>", nullptr, false), "");
}

TEST(StarDictArticle, LinksCannotLeaveTheDictionary)
{
    // The link target is the data file's name and the word, both percent-encoded.
    EXPECT_EQ(format("<kref>a b\"&c</kref>", "/d/Dicts/stardict/x/x y.dict.dz"),
        " ☞ <a href=\"x%20y.dict.dz&a%20b%22%26c\">a b&quot;&amp;c</a>");
    const struct {
        const char* entry;
        const char* html;
    } cases[] = {
        { "<rref>pic.JPG</rref>", "<img src=\"pic.JPG\">" },
        { "<rref>readme</rref>", "<a href=\"readme\">readme</a>" },
        { "<rref>a b.png</rref>", "<img src=\"a%20b.png\">" },
        { "<rref>../../etc/passwd</rref>", "../../etc/passwd" },
        { "<rref>/etc/passwd</rref>", "/etc/passwd" },
        { "<rref>file:x.png</rref>", "file:x.png" },
        { "<rref>a\\b.png</rref>", "a\\b.png" },
        { "<rref>\"><script></rref>",
            "<a href=\"%22%3E%3Cscript%3E\">&quot;&gt;&lt;script&gt;</a>" },
        { "<rref>open", "<rref>open" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.entry), c.html) << c.entry;
    EXPECT_TRUE(isSoundExtension("OGG"));
    EXPECT_FALSE(isSoundExtension(""));
    EXPECT_TRUE(isImageExtension("jpeg"));
    EXPECT_TRUE(isImageExtension("TIFF"));
    EXPECT_FALSE(isImageExtension("pngx"));
}

TEST(StarDictArticle, SoundIconsAreReachedFromTheResourceFolder)
{
    // Unlike the rref cases above, this one passes a data path. The href keeps the bare file name,
    // and only the icon is addressed by climbing folders.
    const std::string html = format("<rref>word_us.mp3</rref>", "/h/Dicts/stardict/d/d.dict");
    EXPECT_EQ(html, "<a href=\"word_us.mp3\"><img src=\"../../../pron-us.png/\"> listen</a>");
}

TEST(StarDictArticle, OutputStopsShortOfTheLimit)
{
    // Uncut, 1000 line feeds at four bytes of <br> each would make 4000 bytes. The lower bound
    // catches output that stops much too early.
    const std::string html = formatStarDictArticle(std::string(1000, '\n'), 200, nullptr, true);
    EXPECT_LE(html.size(), 200u);
    EXPECT_GE(html.size(), 150u);

    // Plain text is taken by whole characters while the output is short of the limit less
    // its margin (here 150 bytes); a character begun before that comes whole.
    std::string water;
    for (int i = 0; i < 100; ++i)
        water += "\xE6\xB0\xB4";
    const struct {
        std::string text;
        size_t length;
    } cases[] = { { water, 150 }, { "ab" + water, 152 }, { std::string(300, 'a'), 150 } };
    // With three bytes a character, 50 of them make exactly 150. After "ab", 49 characters reach
    // 149, still short of 150, so one more is taken and the length is 152.
    for (const auto& c : cases)
        EXPECT_EQ(formatStarDictArticle(c.text, 200, nullptr, true), c.text.substr(0, c.length));
    // A lead byte takes its sequence's length whatever follows: the tag or line feed inside is
    // text, one after it is not.
    const struct {
        const char* text;
        const char* html;
    } leads[] = {
        { "\xE3<b>x", "\xE3<b>x" },
        { "ab\xC3\ncd", "ab\xC3\ncd" },
        { "x\xF8<k>", "x\xF8<k>" }, // five bytes, cut at the end
        { "a\xE3\x81<k>", "a\xE3\x81<k>" },
        { "a\xE3\x81\x82<k>", "a\xE3\x81\x82 <font size=\"+1\"><b>" },
        { "a\xE3\x81\x82\n", "a\xE3\x81\x82<br>" },
    };
    // In the first text E3 announces three bytes and so takes "<b" along, which leaves ">x" as
    // plain text.
    for (const auto& c : leads)
        EXPECT_EQ(formatStarDictArticle(c.text, 200, nullptr, true), c.html) << c.text;
}

TEST(StarDictArticle, MarkedSpansAndRepeatedHeadwords)
{
    std::string text = "a<sup> (1)</sup>  b";
    // The opening mark and the contents go, the closing mark stays, and two spaces become one: 19
    // bytes come down to 9.
    EXPECT_EQ(removeMarkedSpans(text, "<sup> (", "</sup>"), 9);
    EXPECT_EQ(text, "a</sup> b");

    const struct {
        const char* entry;
        const char* headword;
        const char* result;
    } cases[] = {
        { "<k>cat</k> Cat, kitten", "cat", "<k>cat</k> kitten" },
        { "<K>cat</K>\nCAT. x", "cat", "<K>cat</K>\nx" },
        { "<k>кот</k> кот, x", "кот", "<k>кот</k> кот, x" },
        { "cat cat", "cat", "cat cat" },
        { "<i>x</i></b><k>cat</k> cat, y", "cat", "<i>x</i></b><k>cat</k> y" },
        { "<k>cat</k", "cat", "<k>cat</k" },
    };
    for (const auto& c : cases) {
        std::string entry = c.entry;
        // The entry is edited in place, hence the copy. The repeat goes together with the
        // punctuation and space after it, whatever the case of its Latin letters; without a
        // complete closing k tag the entry stays as it was.
        dropRepeatedHeadword(entry, c.headword);
        EXPECT_EQ(entry, c.result) << c.entry;
    }
}

} // namespace
