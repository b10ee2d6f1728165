// Which pages a key fetches: the repositories' index pages from the settings (ours by
// default), their sub-pages in order, and keys that fetch nothing.

#include "dictmanager/repos/DictDownloadSources.h"

#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

TEST(DictDownloadSources, KeysChooseTheirIndexPageAndSubPagesInOrder)
{
    PrivateSettings settings;
    // The address ends in a slash, and the folder names of the sub-pages are added straight after
    // it.
    defaultsSetObjectForKey(
        QStringLiteral("http://127.0.0.1:9/mirror/"), QStringLiteral("downloads:stardictDataURL"));
    // A null first or last address is not compared. Cases with 0 pages need null in both, because
    // first() and last() require a list that is not empty.
    const struct {
        const char* keyOrUrl;
        int pages;
        const char* first;
        const char* last;
    } cases[] = {
        { "yomira://stardict2", 7, "http://127.0.0.1:9/mirror/290%20StarDict%20Dictionaries/",
            "http://127.0.0.1:9/mirror/Vietnamese/" },
        { "yomira://xdxf", 6, "https://sourceforge.net/projects/xdxf/files/dicts-XDXF/atla02/",
            nullptr },
        { "stardict1", 6,
            "https://sourceforge.net/projects/xdxf/files/dicts-stardict-form-xdxf/002e/",
            "https://sourceforge.net/projects/xdxf/files/dicts-stardict-form-xdxf/001/" },
        { "yomira://stardict3", 1, "http://download.huzheng.org/dict.org/", nullptr },
        { "edict", 1, "https://ftp.edrdg.org/pub/Nihongo/00INDEX.html", nullptr },
        { "stardict4", 0, nullptr, nullptr },
        { "yomira://unknown", 0, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        const QList<QUrl> pages = pagesForKey(dictKeyFromString(QString::fromLatin1(c.keyOrUrl)));
        ASSERT_EQ(pages.size(), c.pages) << c.keyOrUrl;
        if (c.first) {
            // The full encoding keeps %20 in the folder names; the default form of toString would
            // show spaces.
            EXPECT_EQ(pages.first().toString(QUrl::FullyEncoded), QString::fromLatin1(c.first))
                << c.keyOrUrl;
        }
        if (c.last) {
            EXPECT_EQ(pages.last().toString(QUrl::FullyEncoded), QString::fromLatin1(c.last))
                << c.keyOrUrl;
        }
    }
    // stardict4 has an index address and still gives no pages, so the two calls answer different
    // questions. An unknown key has neither.
    EXPECT_TRUE(dictIndexURLForKey(QStringLiteral("stardict4")).has_value());
    EXPECT_FALSE(dictIndexURLForKey(QStringLiteral("unknown")).has_value());

    // The EDICT archive folder the user set serves the index page too.
    defaultsSetObjectForKey(
        QStringLiteral("http://mirror.example/nihongo/"), QStringLiteral("MonashURL"));
    // The same key gave the default page in the table above, so the setting is read again at each
    // call.
    EXPECT_EQ(pagesForKey(QStringLiteral("edict")),
        QList<QUrl> { QUrl(QStringLiteral("http://mirror.example/nihongo/00INDEX.html")) });
}
