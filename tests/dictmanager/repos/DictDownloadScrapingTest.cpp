// The scraping rules over small listings in the repositories' markup: which anchors and rows
// become links, their languages and sizes, and what bad markup leaves out.

#include "dictmanager/repos/DictDownloadScraping.h"

#include <QFile>

#include <gtest/gtest.h>

#include "ListingFixtures.h"
#include "dictmanager/repos/DictDownloadPage.h"
#include "engine/names/DictNames.h"
#include "util/files/FileManagerUtils.h"

using namespace listing_fixtures;

namespace {

const QUrl kEdictPage(QStringLiteral("https://ftp.example.org/pub/Nihongo/00INDEX.html"));
const QStringList kArchives { QStringLiteral("tar.bz2") };

// With both arguments left out there is no EDICT host and no table line, so a page is read by the
// general archive rules and its languages must come from the page itself.
ListingRules rulesWith(QStringList edictHosts = {}, XdxfLanguageTable table = {})
{
    return ListingRules { std::move(edictHosts), QString(), std::move(table) };
}

} // namespace

TEST(DictDownloadScraping, TheEdictIndexKeepsTheGzipFilesOfTheFamilyWithTheirSizes)
{
    const QStringList links = scrapeEdictIndexLinks(kEdictIndex, kEdictPage);
    // A link carries its languages and size in the fragment as #source=target=size, so edict.gz
    // followed by (1234567 bytes) ends in #1=0=1234567. With no size on the page the third part is
    // missing altogether, as for enamdict.gz, whose upper case HREF is accepted too. compdic.gz
    // loses its /download ending. kanjidic.gz, edict2.gz and jmdict.xml.gz stay out although they
    // are gzip files.
    EXPECT_EQ(links,
        (QStringList { QStringLiteral("https://ftp.example.org/pub/Nihongo/edict.gz#1=0=1234567"),
            QStringLiteral("https://ftp.example.org/pub/Nihongo/enamdict.gz#1=0"),
            QStringLiteral("https://ftp.example.org/pub/Nihongo/compdic.gz#1=0=777"),
            QStringLiteral("https://ftp.example.org/pub/Nihongo/wadokujt_ed.utf.gz#1=102=321") }));
    // A page from an EDICT host takes these rules whatever the wanted endings.
    EXPECT_EQ(scrapeArchiveLinks(kEdictIndex, kEdictPage, kArchives,
                  rulesWith({ QStringLiteral("FTP.example.org") })),
        links);
}

// The name is matched by a part of it and without regard to case: WaDoKu_x gives 1 and 102. A name
// of no known family gives no pair at all, which callers must tell apart from a pair holding 0,
// since 0 is a real language code here.
TEST(DictDownloadScraping, EdictArchiveNamesGiveTheirLanguagePairs)
{
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> pair;
    } cases[] = {
        { "warodai", std::pair(1, 7) },
        { "WaDoKu_x", std::pair(1, 102) },
        { "handedict", std::pair(110, 102) },
        { "cedict", std::pair(110, 102) },
        { "eiji-utf8", std::pair(0, 1) },
        { "waei", std::pair(1, 0) },
        { "enamdict", std::pair(1, 0) },
        { "readme", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(edictArchiveLanguages(QString::fromLatin1(c.name)), c.pair) << c.name;
}

// A result of 0 means that no size was found. That covers parentheses without a number,
// parentheses that are not closed, as in "(12", and a number standing behind a long run of spaces,
// which is too far off to belong to the anchor.
TEST(DictDownloadScraping, SizesComeFromParenthesesCloseAfterTheAnchor)
{
    const struct {
        const char* text;
        int64_t size;
    } cases[] = {
        { " (1234567 bytes)", 1234567 },
        { "(  42 bytes)", 42 },
        { "no size (none)", 0 },
        { "                                                   (5 bytes)", 0 },
        { "(12", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeInParentheses(QByteArrayView(c.text), 0), c.size) << c.text;
}

// Eight file rows give four links in page order. The 2.4.2 row repeats the first dictionary in
// another version, readme.txt has the wrong ending, one address is a javascript: one, and the last
// anchor is never closed.
TEST(DictDownloadScraping, AFolderPageGivesEachDictionaryOnceWithLanguagesAndSize)
{
    // Lines end in a carriage return, and both # and = separate the fields. The name mueller7
    // shows no languages of its own, so its 0 and 7 come from the eng and rus of this table.
    const XdxfLanguageTable table
        = parseXdxfLanguageTable("apresyan#eng#rus\rmueller7=eng=rus\rshort\r");
    const QStringList links = scrapeArchiveLinks(kXdxfFolder,
        QUrl(QStringLiteral("https://sf.example/projects/")), kArchives, rulesWith({}, table));
    // The checks below index up to links[3], so a wrong count has to end the test here.
    ASSERT_EQ(links.size(), 4) << links.join(u'\n').toStdString();
    // The languages come from the name, eng as 0 and rus as 7. The size cell "1.2 MB" loses its
    // space.
    EXPECT_EQ(links[0],
        QStringLiteral("https://sf.example/projects/xdxf/files/sdict05/"
                       "comn_sdict05_eng_rus_full.tar.bz2#0=7=1.2MB"));
    EXPECT_EQ(links[1], QStringLiteral("https://sf.example/x/mueller7.tar.bz2#0=7=3.4MB"));
    // Neither the name nor the table gives languages for this one. They are read from the "body"
    // cell, where Japanese-Russian gives 1 and 7.
    EXPECT_EQ(links[2], QStringLiteral("https://sf.example/x/comn_misc_words.tar.bz2#1=7=20KB"));
    // The name with markup stays one link; its text is shown escaped by the page.
    const DictLink hostile = parseDictLink(links[3]);
    EXPECT_EQ(hostile.address.fileName(), QStringLiteral("<img src=x onerror=alert(1)>.tar.bz2"));
    EXPECT_EQ(hostile.size, QStringLiteral("<script>alert(2)</script>"));
    // The javascript: address also ends in .tar.bz2, so a check of the ending alone would let it
    // through.
    for (const QString& link : links)
        EXPECT_TRUE(link.startsWith(QLatin1String("https://"))) << link.toStdString();
}

// The page address ends in a slash, so a bare file name is added to the folder and sub/ stays in
// the path. The parent folder's row gives no link.
TEST(DictDownloadScraping, AMirrorListingResolvesRelativeLinksAndReadsItsRightCells)
{
    const QStringList links = scrapeArchiveLinks(kMirrorFolder,
        QUrl(QStringLiteral("http://mirror.example/stardictdata/Japanese/")), kArchives,
        rulesWith());
    ASSERT_EQ(links.size(), 2) << links.join(u'\n').toStdString();
    const DictLink first = parseDictLink(links[0]);
    EXPECT_EQ(first.address.toString(),
        QStringLiteral("http://mirror.example/stardictdata/Japanese/"
                       "stardict-freedict-jpn-eng-2.4.2.tar.bz2"));
    EXPECT_EQ(std::pair(first.source, first.target), std::pair(1, 0));
    // The first right-aligned cell holds the date and the second the size. Spaces go here as well:
    // " 4 M " becomes "4M" in the second link.
    EXPECT_EQ(first.size, QStringLiteral("1.2M"));
    const DictLink second = parseDictLink(links[1]);
    EXPECT_EQ(second.address.toString(),
        QStringLiteral("http://mirror.example/stardictdata/Japanese/sub/"
                       "stardict-jmdict-ja-en-2.4.2.tar.bz2"));
    EXPECT_EQ(second.size, QStringLiteral("4M"));
}

TEST(DictDownloadScraping, BrokenOrEmptyPagesGiveNoLinksAndNoCrash)
{
    // The cases are an empty page, a tag cut off in its href, an href with no anchor tag before
    // it, a name starting with a zero byte, and a title without an end. The explicit length 31 is
    // needed to carry the zero byte, because a plain literal would be cut there.
    const QByteArray cases[] = {
        QByteArray(),
        "<tr><td><a href=\"x.tar.bz2",
        "<tr>" + QByteArray(5000, 'a') + "href=\"y.tar.bz2\">y</a></tr>",
        QByteArray("<tr><a href=\"\0.tar.bz2\">z</a></tr>", 31),
        "<title>" + QByteArray(3000, 't'),
    };
    for (const QByteArray& page : cases) {
        EXPECT_TRUE(scrapeArchiveLinks(
            page, QUrl(QStringLiteral("https://h.example/")), kArchives, rulesWith())
                        .isEmpty());
    }
    EXPECT_TRUE(scrapeEdictIndexLinks("<a href=\"edict.gz", kEdictPage).isEmpty());
    EXPECT_TRUE(
        scrapeEdictIndexLinks("<a href=\"" + QByteArray(1200, 'e') + ".gz\">e</a>", kEdictPage)
            .isEmpty());
}

// The folder, a leading stardict-, the version and the archive ending do not count, and - equals
// _. So 2.4.2 matches 2.4.1, but rus does not match deu. A name that begins the other one matches
// too, and an empty name matches anything, so callers must expect that.
TEST(DictDownloadScraping, NamesMatchAcrossVersionsPrefixesAndDelimiters)
{
    const struct {
        const char* first;
        const char* second;
        bool match;
    } cases[] = {
        { "stardict-freedict-eng-rus-2.4.2.tar.bz2", "freedict-eng-rus-2.4.1.tar.bz2", true },
        { "http://h/a/comn_dictd04_eng-rus.tar.bz2", "comn_dictd04_eng_rus.tar.bz2", true },
        { "comn_dictd04_eng-rus.tar.bz2", "comn_dictd04_eng-deu.tar.bz2", false },
        { "mueller7", "mueller7accent.tar.bz2", true },
        { "", "anything", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dictLinkNamesMatch(QByteArrayView(c.first), QByteArrayView(c.second)), c.match)
            << c.first << " / " << c.second;
    }
}

TEST(DictDownloadScraping, TheShippedLanguageTableGivesTwoLanguagesOnEveryLine)
{
    QFile file(resourcesPath() + QStringLiteral("xdxf.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The lines are divided by carriage returns alone, as in the small table of the folder page
    // test.
    EXPECT_FALSE(text.contains('\n'));
    const XdxfLanguageTable table = loadXdxfLanguageTable();
    // An empty table would pass the loop below without one check.
    ASSERT_GT(table.size(), 10);
    for (const XdxfLanguageLine& line : table) {
        // This must hold before fields 1 and 2 are read. Field 0 is the name, and the other two
        // are abbreviations that need a code of 0 or more.
        ASSERT_EQ(line.fields.size(), 3) << line.name.constData();
        EXPECT_GE(languageCodeFromAbbrev(line.fields[1].constData()), 0) << line.name.constData();
        EXPECT_GE(languageCodeFromAbbrev(line.fields[2].constData()), 0) << line.name.constData();
    }
}
