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
