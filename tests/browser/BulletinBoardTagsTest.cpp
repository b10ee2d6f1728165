#include <gtest/gtest.h>

#include "browser/BulletinBoardTags.h"
#include "support/QStringPrinters.h"

namespace {

TEST(BulletinBoardTags, ConvertsLinksImagesAndFrames)
{
    struct Case {
        const char* source;
        const char* html;
    };
    const Case cases[] = {
        // The link text keeps a blank after the '>' and a line break follows the link.
        { "[url=http://a/]A[/url] and [img]x.png[/img]",
            "<a href=\"http://a/\"> A</a><br> and <img src=\"x.png\" alt=\"\" />" },
        { "[Url=a]1[/URL][url=b]2[/url]", "<a href=\"a\"> 1</a><br><a href=\"b\"> 2</a><br>" },
        { "[URL]http://b[/url]", "<a href=\"http://b\">link</a>" },
        { "[img]y[/img] [b]bold[/b]", "<img src=\"y\" alt=\"\" /> <b>bold</B>" },
        { "[url=a]t[/url][iframe]f[/iframe]", "<a href=\"a\"> t</a><br><frame src=\"f\"/>" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        const std::optional<QString> html = convertBulletinBoardTags(QString::fromUtf8(row.source));
        ASSERT_TRUE(html.has_value());
        EXPECT_EQ(*html, QString::fromUtf8(row.html));
    }
}

TEST(BulletinBoardTags, AddressesAreEscapedAndOnlyWebMailAndRelativeOnesConverted)
{
    struct Case {
        const char* source;
        const char* html; // nullptr: nothing converted
    };
    const Case cases[] = {
        // A quote cannot end the attribute; the page's "&amp;" is one '&', written back once.
        { "[url=http://a/?q=\" onmouseover=\"alert(1)]A[/url]",
            "<a href=\"http://a/?q=&quot; onmouseover=&quot;alert(1)\"> A</a><br>" },
        { "[img]x.png\" onerror=\"alert(1)[/img]",
            "<img src=\"x.png&quot; onerror=&quot;alert(1)\" alt=\"\" />" },
        { "[url]http://a/?x=1&amp;y=<2>[/url]",
            "<a href=\"http://a/?x=1&amp;y=&lt;2&gt;\">link</a>" },
        { "[URL=HTTPS://a/]s[/url] [url=mailto:me@a]m[/url] [url=../up]r[/url]",
            "<a href=\"HTTPS://a/\"> s</a><br> <a href=\"mailto:me@a\"> m</a><br> "
            "<a href=\"../up\"> r</a><br>" },
        // Other schemes stay as written, however they are spelt; the other tags still convert.
        { "[url=javascript:alert(1)]x[/url] [img]y[/img]",
            "[url=javascript:alert(1)]x[/url] <img src=\"y\" alt=\"\" />" },
        { "[url] JaVa\tScRiPt:alert(1)[/url]", nullptr },
        { "[iframe]data:text/html,<script>alert(1)</script>[/iframe][url]file:///etc/passwd[/url]",
            nullptr },
        { "[img]javascript&#58;alert(1)[/img]",
            "<img src=\"javascript&amp;#58;alert(1)\" alt=\"\" />" },
        { "[url=vbscript:x]a[/url]", nullptr },
        // An image in a link is converted; a tag begun inside an address never reaches out of it.
        { "[url=http://a/][img]b.png[/img][/url]",
            "<a href=\"http://a/\"> <img src=\"b.png\" alt=\"\" /></a><br>" },
        { "[url]a[img][/url] onmouseover=alert(1) x[/img]",
            "<a href=\"a[img]\">link</a> onmouseover=alert(1) x[/img]" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.source);
        const std::optional<QString> html = convertBulletinBoardTags(QString::fromUtf8(row.source));
        if (!row.html) {
            EXPECT_EQ(html, std::nullopt);
            continue;
        }
        ASSERT_TRUE(html.has_value());
        EXPECT_EQ(*html, QString::fromUtf8(row.html));
    }
}

TEST(BulletinBoardTags, NothingWhenNoCountedTagIsConverted)
{
    for (const char* source : { "", "[B]bold only[/B]",
             // "[url" is there, but the link never closes: the bold stays unconverted.
             "[url=http://a/] open [B]b[/B]", "[urlx]" }) {
        SCOPED_TRACE(source);
        EXPECT_EQ(convertBulletinBoardTags(QString::fromUtf8(source)), std::nullopt);
    }
}

} // namespace
