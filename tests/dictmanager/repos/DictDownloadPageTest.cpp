// The list page we write from scraped links: escaped values, flags only for known pairs,
// rows left out, and the names of the page copies kept in "www".

#include "dictmanager/repos/DictDownloadPage.h"

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"

namespace {

int count(const QString& text, const QString& part)
{
    return static_cast<int>(text.count(part));
}

} // namespace

TEST(DictDownloadPage, RowsShowFlagsOnlyForKnownPairsAndValuesOnlyAsText)
{
    const QString html = htmlForLinks(
        {
            QStringLiteral("https://h.example/a/jmdict-ja-en.tar.bz2#1=0=4MB"),
            QStringLiteral("https://h.example/a/half.tar.bz2#-1=7=1K"),
            QStringLiteral("https://h.example/a/odd.tar.bz2#105=9999="),
            QStringLiteral("https://h.example/a/%3Cimg%20src=x%20onerror=alert(1)%3E.tar.bz2"
                           "#x=y=%3Cscript%3Ealert(2)%3C/script%3E"),
            QStringLiteral("https://h.example/a/folder#1=0="),
            QStringLiteral("https://h.example/a/README#1=0="),
            QStringLiteral("https://h.example/a/index.html#1=0="),
            QStringLiteral("https://h.example/a/.hidden.tar.bz2#1=0="),
            QStringLiteral("javascript:alert(3)//x.tar.bz2#1=0="),
        },
        QStringLiteral("stardict<b>1"));
    EXPECT_TRUE(html.startsWith(
        QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"")));
    EXPECT_TRUE(html.contains(QLatin1String("<h1>9 STARDICT&lt;B&gt;1 dictionaries </h1>")));
    EXPECT_TRUE(html.contains(QLatin1String("script-src 'none'")));
    EXPECT_TRUE(html.contains(QLatin1String("<a href=\"yomira://stardict3\">")));
    // Only the first row (Japanese-English) and the odd pair have flags: jp, us, then two
    // fallbacks for languages with no image of their own.
    EXPECT_EQ(count(html, QStringLiteral("<img src=\"file://")), 4);
    EXPECT_EQ(count(html, QStringLiteral("/jp.png\">")), 1);
    EXPECT_EQ(count(html, QStringLiteral("/us.png\">")), 1);
    EXPECT_EQ(count(html, QStringLiteral("/world.png\">")), 2);
    EXPECT_TRUE(html.contains(QLatin1String(
        "<a href=\"https://h.example/a/jmdict-ja-en.tar.bz2\">jmdict-ja-en.tar.bz2</a>")));
    EXPECT_TRUE(html.contains(QLatin1String("> 4MB  </td>")));
    // Markup in names and sizes is shown, never run.
    EXPECT_FALSE(html.contains(QLatin1String("<img src=x")));
    EXPECT_FALSE(html.contains(QLatin1String("<script")));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;img src=x onerror=alert(1)&gt;.tar.bz2</a>")));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;script&gt;alert(2)&lt;/script&gt;")));
    // A name without an extension is a folder; the others are left out.
    EXPECT_TRUE(
        html.contains(QLatin1String("<a href=\"https://h.example/a/folder/\">folder/</a>")));
    for (const char* left : { "README", "index.html", ".hidden", "javascript:" })
        EXPECT_FALSE(html.contains(QLatin1String(left))) << left;
    EXPECT_TRUE(htmlForLinks({}, QStringLiteral("xdxf")).isEmpty());
}

TEST(DictDownloadPage, PageCopiesAreOneFileNameInsideTheFolder)
{
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        { "https://ftp.example.org/pub/Nihongo/00INDEX.html",
            "ftp.example.org\\\\pub\\Nihongo\\00INDEX.html" },
        { "https://sf.example/projects/xdxf/files/dicts-XDXF/atla02/",
            "sf.example\\\\projects\\xdxf\\files\\dicts-XDXF\\atla02.html" },
        { "http://m.example/290%20StarDict%20Dictionaries/",
            "m.example\\\\290%20StarDict%20Dictionaries.html" },
        { "http://m.example/a/%2E%2E%2F%2E%2E%2Fetc/passwd",
            "m.example\\\\a\\..%2F..%2Fetc\\passwd.html" },
        { "http://m.example/", "m.example\\.html" },
    };
    for (const auto& c : cases) {
        const QString name = pageCopyFileName(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.url;
        EXPECT_FALSE(name.contains(u'/')) << c.url;
    }
}
