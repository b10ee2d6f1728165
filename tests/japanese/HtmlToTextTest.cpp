#include "japanese/HtmlToText.h"

#include "support/QStringPrinters.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HtmlToText, ScannerCases)
{
    struct Case {
        QString html;
        QString text;
    };
    const std::vector<Case> cases = {
        { u"a <b>bold</b>  text"_s, u"a bold text"_s },
        { u"x<br>y<p>z"_s, u"x\ry\rz"_s },
        { u"x<br/>y<BR>z"_s, u"x\ryz"_s }, // "br" is matched exactly
        { u"<ol><li>one</li><li>two</li></ol>"_s, u"\r1. one\r2. two\r"_s },
        { u"<ol><li>a<p>b</ol>"_s, u"\r1. ab\r"_s }, // no paragraph break inside a list
        { u"a&nbsp;&amp;&lt;b&gt;"_s, u"a &<b>"_s },
        { u"&quot;q&quot; &#8220;r&#8221; x&#8212;y&#8230;"_s, u"\"q\" \"r\" x-y..."_s },
        { u"don&#039;t"_s, u"don't"_s },
        { u"&eacute;t&eacute;"_s, u"t"_s },
        { u"a & b; c"_s, u"a c"_s }, // "& b;" reads as an unknown entity
        { u"a &amp; b&nbsp; c"_s, u"a & b c"_s }, // decoded characters join the space run
        { u"AT&T"_s, u"AT&T"_s }, // no ';' within reach: plain text
        { u"line1\r\n   \r\n  line2"_s, u"line1\r line2"_s },
        { u"a\tb<td>c</td>d</tr>"_s, u"abc\td\r"_s },
        { u"<h1>Title</h1>body"_s, u"\rTitle\rbody"_s },
        { u"<div>a</div>b"_s, u" a b"_s },
        { u"<table><tr><th>k</th></table>"_s, u"\rk\t\r"_s },
        { u"x 2014; y"_s, u"x — y"_s }, // four hex digits and ';' anywhere
        { u"日本<i>語</i>"_s, u"日本語"_s },
        { u"cut\u0000<b>off"_s, u"cut"_s },
        // Plain stretches end where anything may start, even a hex unit four bytes on.
        { u"ab2014;cd  e"_s, u"ab—cd e"_s },
        { u"<a href=x2014;y>t</a>z"_s, u"—tz"_s }, // a hex unit is written even in a tag
        { u"a>b<q c=d>e>f"_s, u"a>be>f"_s },
        { u"x &amp;y\t z&lt;2014;"_s, u"x &y z<2014;"_s }, // no hex unit in the last five
        { u"end2014;"_s, u"end2014;"_s },
        // A blank inside a stretch counts for the run of blanks after it.
        { u"a b c  d <i> e</i>  f"_s, u"a b c d e f"_s },
        { u"<a  b> x"_s, u" x"_s },
        // A ';' that ends no unit: the next one still does.
        { u"a;b 2014;c"_s, u"a;b —c"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::htmlToText(c.html), c.text) << c.html.toStdString();
}

// A plain stretch ends at the first byte that starts something, wherever it lies in the blocks
// the scanner looks at together, and a blank ends it only after a blank.
TEST(HtmlToText, PlainStretchesEndAtTheFirstByteThatStartsSomething)
{
    struct Case {
        std::string_view inserted;
        std::string_view written;
    };
    const Case cases[] = { { "<b>", "" }, { ">", ">" }, { "&amp;", "&" }, { "\n", "\r" },
        { "\r", "\r" }, { "\t", "" }, { "  ", " " }, { " ", " " }, { "\xE6\xB0\xB4", "\xE6\xB0\xB4" } };
    for (const Case& c : cases) {
        for (size_t at = 1; at < 40; ++at) {
            const std::string before = std::string(at, 'a');
            const std::string after = "b" + std::string(40 - at, 'c');
            SCOPED_TRACE(::testing::PrintToString(std::string(c.inserted)) + " at "
                + std::to_string(at));
            EXPECT_EQ(htmlBytesToPlainText(before + std::string(c.inserted) + after, {}),
                before + std::string(c.written) + after);
        }
    }
}

TEST(HtmlToText, ListNumbersGrowPastNine)
{
    QString html = u"<ol>"_s;
    for (int i = 1; i <= 10; ++i)
        html += u"<li>item %1</li>"_s.arg(i);
    const QString text = *Utils::htmlToText(html + u"</ol>after"_s);
    EXPECT_TRUE(text.contains(u"\r9. item 9\r10. item 10\rafter"_s)) << text.toStdString();
}

TEST(HtmlToText, EmptyInputGivesNothingAndEmptyOutputAnEmptyString)
{
    EXPECT_EQ(Utils::htmlToText(u""_s), std::nullopt);
    EXPECT_EQ(Utils::htmlToText(u"<b></b>"_s), u""_s);
    // Half a surrogate pair cannot be written as UTF-8: a substitute takes its place.
    const std::optional<QString> half = Utils::htmlToText(u"aD800;b"_s);
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->startsWith(u'a') && half->endsWith(u'b')) << half->toStdString();
    EXPECT_FALSE(half->contains(QChar(0xD800)));
}

TEST(HtmlToText, StripHtmlKeepsOnlyCharacterData)
{
    struct Case {
        QString html;
        QString text;
    };
    const std::vector<Case> cases = {
        { u"<b>a</b> b"_s, u"a b"_s },
        { u"x &amp; y &#x3042;"_s, u"x & y あ"_s },
        { u"<p>one<br/>two</p>"_s, u"onetwo"_s },
        { u"kept &nbsp;lost"_s, u"kept "_s }, // XML does not define the entity: reading ends
        { u"<i>unclosed"_s, u"unclosed"_s },
        // Neither a document type nor external entities are read.
        { u"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>&e;"_s, u""_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripHtml::stripHtml(c.html), c.text) << c.html.toStdString();
}

} // namespace
