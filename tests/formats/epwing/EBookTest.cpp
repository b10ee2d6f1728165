#include <gtest/gtest.h>

#include "EBookTestSupport.h"
#include "formats/epwing/EBookAttributes.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

QStringList headingsOf(const QList<DictionaryElement>& list)
{
    QStringList headings;
    for (const DictionaryElement& element : list)
        headings << element.stringHeading().text();
    return headings;
}

// A book written byte by byte: a version-1 catalog naming its subbooks, and for each a text
// file "data/honmon" of two pages, an index (text, word search, one multi search) and the
// multi search's page, whose entries have the numbers of index rows given.
QByteArray multiSearchPage(const std::vector<int>& rowsPerEntry)
{
    QByteArray page(EB_SIZE_PAGE, '\0');
    page[1] = char(rowsPerEntry.size());
    qsizetype at = 16;
    for (const int rows : rowsPerEntry) {
        if (at < page.size())
            page[at] = char(rows);
        at += 32 + 16 * rows; // the row count, the label, the rows
    }
    return page;
}

QByteArray indexRow(uint8_t id, uint8_t startPage)
{
    QByteArray row(16, '\0');
    row[0] = char(id);
    row[5] = char(startPage);
    row[9] = 1; // pages
    return row;
}

// `textFile` is the text file's path in each subbook's folder, as the library finds it in any
// case and with the endings CD-ROM names carry.
void writeCraftedBook(const std::filesystem::path& book,
    const std::vector<std::pair<std::string, QByteArray>>& subbooks,
    const std::filesystem::path& textFile = "data/honmon")
{
    QByteArray catalog(16, '\0');
    catalog[1] = char(subbooks.size());
    catalog[3] = 1; // version 1: one record per subbook
    for (const auto& [directory, page] : subbooks) {
        QByteArray record(164, '\0');
        record.replace(
            82, qsizetype(directory.size()), directory.data(), qsizetype(directory.size()));
        record[95] = 1; // the index page
        catalog += record;

        QByteArray index(16, '\0');
        index[1] = 3;
        index += indexRow(0x00, 1) + indexRow(0x91, 1) + indexRow(0xff, 2);
        index.resize(EB_SIZE_PAGE, '\0');
        std::filesystem::create_directories(book / directory / textFile.parent_path());
        QFile text(QString::fromStdString((book / directory / textFile).string()));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(index + page);
    }
    QFile file(QString::fromStdString((book / "catalogs").string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalog);
}

// A copy of the test book in the folder whose sample text ends in the bytes given; the size of
// the text before them.
qint64 copyTestBookWithTail(const std::filesystem::path& path, const QByteArray& tail)
{
    std::filesystem::copy(
        epwingBookPath("testbook").toStdString(), path, std::filesystem::copy_options::recursive);
    QFile text(QString::fromStdString((path / "sample" / "data" / "honmon").string()));
    if (!text.open(QIODevice::Append))
        return -1;
    const qint64 end = text.size();
    return text.write(tail) == tail.size() ? end : -1;
}

EBLocation locationAt(const EBook& book, qint64 offset)
{
    return { book.ebookNumber(), int(offset / EB_SIZE_PAGE + 1), int(offset % EB_SIZE_PAGE) };
}

} // namespace

TEST(EBookGaijiTable, ComesFromThePathFirstMatchWinning)
{
    const struct {
        const char* path;
        int32_t table;
    } cases[] = {
        { "/books/plain", 0 },
        { "/books/DAIJISEN", 1 },
        { "/books/DAIJITEN_V5/daijirin", 6 },
        { "/books/Daijirin", 2 },
        { "/books/chujiten", 3 },
        { "/books/genius", 4 },
        { "/books/kojien", 5 },
        { "/books/広辞苑第六版", 5 },
        { "/books/meikyou", 7 },
        { "/books/MeikyoJJ", 8 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gaijiTableForPath(QString::fromUtf8(c.path)), c.table) << c.path;
        EBook book;
        EXPECT_FALSE(book.bind(QString::fromUtf8(c.path)));
        EXPECT_EQ(book.gaijiTable(), c.table) << c.path;
    }
}

TEST(EBookLifecycle, NumbersBooksInOrderAndHoldsTheLibraryWhileAnyLives)
{
    const int usesBefore = EBook::libraryUses();
    int32_t first = 0;
    {
        EBook one;
        EBook two;
        first = one.ebookNumber();
        EXPECT_EQ(two.ebookNumber(), first + 1);
        EXPECT_EQ(EBook::libraryUses(), usesBefore + 2);
    }
    EXPECT_EQ(EBook::libraryUses(), usesBefore);
    EBook three;
    EXPECT_EQ(three.ebookNumber(), first + 2); // never reused
}

TEST(EBookBinding, ListsSubbooksWithTitleAndDirectoryAndRejectsOthers)
{
    for (const char* name : { "testbook", "testbook-ebzip" }) {
        EBook book;
        ASSERT_TRUE(book.bind(epwingBookPath(name))) << name;
        EXPECT_EQ(book.subbookNum(), 2);
        EXPECT_EQ(book.activeSubbook(), nullptr);
        EXPECT_TRUE(book.stringSubbookTitle().isNull());
        ASSERT_TRUE(book.selectSubbook(kSampleSubbook));
        EXPECT_NE(book.activeSubbook(), nullptr);
        EXPECT_EQ(book.stringSubbookTitle(), u"試験辞書");
        EXPECT_EQ(book.directoryName(), u"sample");
        const QList<DictionaryElement> found = book.search(u"たべる"_s, EBook::kWordSearch, 5);
        ASSERT_EQ(found.size(), 2) << name;
        EXPECT_TRUE(book.getEntry(found[1].anchor()).text().contains(u"to eat")) << name;
    }
    EBook missing;
    EXPECT_FALSE(missing.bind(epwingBookPath("no-such-book")));
    EXPECT_EQ(missing.subbookNum(), 0);
}

TEST(EBookBinding, AKeywordOnlySubbookIsNotSelectedAndLeavesNoneSelected)
{
    EBook book;
    ASSERT_TRUE(book.bind(epwingBookPath("testbook")));
    ASSERT_TRUE(book.selectSubbook(kSampleSubbook));
    EXPECT_FALSE(book.selectSubbook(kKeywordOnlySubbook));
    EXPECT_EQ(book.activeSubbook(), nullptr);
    // Nothing answers from the subbook selected before.
    EXPECT_TRUE(book.stringSubbookTitle().isNull());
    EXPECT_TRUE(book.search(u"たべる"_s, EBook::kWordSearch, 5).isEmpty());
    EXPECT_FALSE(book.copyright());
    EXPECT_FALSE(book.selectSubbook(2));
    EXPECT_FALSE(book.selectSubbook(-1));
}

// The EB library steps over some control sequences by their full length without checking
// that the text holds them; a text file cut inside one made it read past its buffer and fault.
TEST(EBookBinding, ASubbookWhoseTextEndsInsideAControlSequenceIsRefusedWithItsName)
{
    const struct {
        QByteArray tail;
        bool opens;
    } cases[] = {
        { "\x1f\x14"_ba, false },
        { "\x1f\x14\x00"_ba, false },
        { "\x1f\x39"_ba + QByteArray(40, '\0'), false },
        { "\x1f\x14\x00\x00"_ba, true },
        { "\x1f\x39"_ba + QByteArray(44, '\0'), true },
        { "\x1f"_ba, true },
    };
    for (const auto& c : cases) {
        const std::string shown
            = c.tail.left(2).toHex().toStdString() + " + " + std::to_string(c.tail.size() - 2);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path path
            = std::filesystem::path(folder.path().toStdString()) / "book";
        const qint64 end = copyTestBookWithTail(path, c.tail);
        ASSERT_GE(end, 0);

        MessageCapture messages;
        EBook book;
        ASSERT_TRUE(book.bind(QString::fromStdString(path.string()))) << shown;
        EXPECT_EQ(book.selectSubbook(kSampleSubbook), c.opens) << shown;
        if (c.opens) {
            // The library reads the whole sequence and ends the text there.
            book.getEntry(locationAt(book, end));
            EXPECT_TRUE(messages.lines().isEmpty()) << shown;
        } else {
            EXPECT_EQ(book.activeSubbook(), nullptr);
            ASSERT_EQ(messages.lines().size(), 1) << shown;
            EXPECT_TRUE(messages.lines()[0].contains(QString::fromStdString(path.string())))
                << messages.lines()[0].toStdString();
        }
    }
}

// Text without stop codes (a damaged book) would be read on to the end of the subbook's text at
// every hit; each way of reading stops at the limit instead, and says where the text began.
TEST(EBookBinding, TextWithoutAnEndIsCutAtTheLimitWithAWarningInEveryRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "book";
    // "亜" as JIS X 0208, past the limit by more than one read step.
    const qsizetype characters = EBookContainer::kMaxCharacters + 5000;
    const qint64 end = copyTestBookWithTail(path, "\x30\x21"_ba.repeated(characters));
    ASSERT_GE(end, 0);
    EBook book;
    ASSERT_TRUE(book.bind(QString::fromStdString(path.string())));
    ASSERT_TRUE(book.selectSubbook(kSampleSubbook));
    const EBLocation start = locationAt(book, end);
    const QString cut = QString(EBookContainer::kMaxCharacters, u'亜');
    const QString where = u"page %1, offset %2 has no end within %3 characters"_s.arg(start.page)
                              .arg(start.offset)
                              .arg(EBookContainer::kMaxCharacters);

    const struct {
        const char* read;
        std::function<QString()> text;
    } reads[] = {
        { "entry", [&] { return book.getEntry(start).text(); } },
        { "entry and the next",
            [&] { return book.getEntry2(start).value_or(AttributedText()).text(); } },
        { "plain text",
            [&] {
                EB_Hit hit {};
                hit.text = { start.page, start.offset };
                return book.getPlainTextForHit(hit);
            } },
    };
    for (const auto& r : reads) {
        MessageCapture messages;
        const QString text = r.text();
        EXPECT_EQ(text.size(), cut.size()) << r.read;
        EXPECT_TRUE(text == cut) << r.read;
        ASSERT_EQ(messages.lines().size(), 1) << r.read;
        EXPECT_TRUE(messages.lines()[0].contains(where)) << messages.lines()[0].toStdString();
    }
    // The book's entries before the damage read as before.
    MessageCapture messages;
    EXPECT_FALSE(book.getEntry(book.search(u"たべる"_s, EBook::kWordSearch, 2)
                                   .value(1, DictionaryElement({}, {}))
                                   .anchor())
                     .isEmpty());
    EXPECT_TRUE(messages.lines().isEmpty());
}

// The EB library takes a multi-search page's entry count and each entry's index-row count as
// they stand and steps through its 2 KB page buffer by them into the caller's stack, and an
// entry count over five writes past its table of entries.
TEST(EBookBinding, ASubbookWhoseMultiSearchPageClaimsMoreThanItHoldsIsRefusedAndTheOthersOpen)
{
    const struct {
        std::vector<int> rowsPerEntry;
        const char* fault; // empty: the subbook opens
    } cases[] = {
        { { 1 }, "" },
        { { 0, 0, 0, 0, 117 }, "" }, // the page's last byte
        { { 140 }, "entry 1 of multi search 1 claims 140 index rows" },
        { { 0, 0, 0, 0, 118 }, "entry 5 of multi search 1 claims 118 index rows" },
        { { 0, 0, 0, 0, 0, 0 }, "multi search 1 claims 6 entries" },
        { { 126, 0 }, "entry 1 of multi search 1 claims 126 index rows" },
        { { 124, 0 }, "multi search 1 claims 2 entries, which run past its page" },
    };
    for (const auto& c : cases) {
        const std::string shown = std::to_string(c.rowsPerEntry.size()) + " entries, the last with "
            + std::to_string(c.rowsPerEntry.back()) + " rows";
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path path
            = std::filesystem::path(folder.path().toStdString()) / "book";
        writeCraftedBook(path,
            { { "sound", multiSearchPage({ 1 }) },
                { "crafted", multiSearchPage(c.rowsPerEntry) } });

        MessageCapture messages;
        EBook book;
        ASSERT_TRUE(book.bind(QString::fromStdString(path.string()))) << shown;
        ASSERT_EQ(book.subbookNum(), 2);
        const bool opens = *c.fault == '\0';
        EXPECT_EQ(book.selectSubbook(1), opens) << shown;
        if (opens) {
            EXPECT_TRUE(messages.lines().isEmpty()) << shown;
        } else {
            EXPECT_EQ(book.activeSubbook(), nullptr);
            ASSERT_EQ(messages.lines().size(), 1) << shown;
            const QString& message = messages.lines()[0];
            EXPECT_TRUE(message.contains(QString::fromStdString(path.string()))
                && message.contains(u"crafted"_s) && message.contains(QLatin1StringView(c.fault)))
                << message.toStdString();
        }
        EXPECT_TRUE(book.selectSubbook(0)) << shown;
        EXPECT_EQ(book.directoryName(), u"sound");
    }
}

// The check reads the multi-search pages from the file the library is about to open, found
// under the names the library accepts: a damaged page is refused under each of them.
TEST(EBookBinding, TheMultiSearchCheckFindsTheTextFileUnderEveryNameTheLibraryOpens)
{
    for (const char* textFile : { "data/honmon", "DATA/HONMON", "Data/Honmon.", "data/HONMON;1",
             "data/honmon.;1", "data/honmon.org" }) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path path
            = std::filesystem::path(folder.path().toStdString()) / "book";
        writeCraftedBook(path,
            { { "sound", multiSearchPage({ 1 }) }, { "crafted", multiSearchPage({ 140 }) } },
            textFile);

        MessageCapture messages;
        EBook book;
        ASSERT_TRUE(book.bind(QString::fromStdString(path.string()))) << textFile;
        EXPECT_FALSE(book.selectSubbook(1)) << textFile;
        ASSERT_EQ(messages.lines().size(), 1) << textFile;
        EXPECT_TRUE(messages.lines()[0].contains(u"claims 140 index rows"_s))
            << messages.lines()[0].toStdString();
        EXPECT_TRUE(book.selectSubbook(0)) << textFile;
    }
}

TEST_F(SampleBookTest, NamesTheBookByItsTagOrItsTitle)
{
    EXPECT_EQ(book.tagName(), u"試験辞書");
    book.setTagName(u"Test"_s);
    book.setTagName(QString());
    book.setTagName(u""_s);
    EXPECT_EQ(book.tagName(), u"Test");
}

TEST_F(SampleBookTest, FindsTheCopyrightNotice)
{
    const std::optional<EB_Position> position = book.copyright();
    ASSERT_TRUE(position);
    EXPECT_TRUE(book.getEntry({ 0, position->page, position->offset })
                    .text()
                    .contains(u"copyright notice"));
}

TEST_F(SampleBookTest, SearchAnswersTheTitleElementThenTheHits)
{
    const QList<DictionaryElement> found = book.search(u"たべる"_s, EBook::kWordSearch, 11);
    ASSERT_EQ(found.size(), 2);
    EXPECT_FALSE(found[0].isHeading());
    EXPECT_EQ(found[0].anchor(), (EBLocation { book.ebookNumber(), -1, 0 }));
    EXPECT_EQ(found[0].stringHeading().text(), u"試験辞書");
    EXPECT_EQ(
        found[0].stringHeading().runs().value(0).attributes.color, makeRGBColor(0, 0xFFFF, 0));
    EXPECT_TRUE(found[1].isHeading());
    EXPECT_EQ(found[1].anchor().ebook, book.ebookNumber());
    EXPECT_EQ(found[1].stringHeading().text(), u"たべる【食べる】");
    EXPECT_TRUE(book.getEntry(found[1].anchor()).text().contains(u"to eat"));
}

TEST_F(SampleBookTest, SearchCasesFollowTheMethodMaximumAndDuplicates)
{
    const struct {
        const char16_t* query;
        uint8_t method;
        int32_t max;
        QStringList headings;
    } cases[] = {
        { u"ない", EBook::kWordSearch, 11, {} },
        { u"食べる", EBook::kWordSearch, 11, { u"試験辞書"_s, u"たべる【食べる】"_s } },
        { u"べる", EBook::kEndWordSearch, 11, { u"試験辞書"_s, u"たべる【食べる】"_s } },
        { u"食べる", EBook::kWordSearch, 1, { u"試験辞書"_s } },
        { u"食べる", EBook::kExactWordSearch, 11, { u"試験辞書"_s, u"たべる【食べる】"_s } },
        { u"食べ", EBook::kExactWordSearch, 11, {} },
        { u"食べる", 4, 11, {} },
        { u"食べる", 200, 11, {} },
        // Two keys at one text: one element, with the first heading.
        { u"みる", EBook::kWordSearch, 11, { u"試験辞書"_s, u"みる【見る】"_s } },
        { u"食べる", EBook::kKeywordSearch, 11,
            { u"試験辞書"_s, u"たべる【食べる】"_s, u"みる【見る】"_s } },
        { u"食べる  見る", EBook::kKeywordSearch, 11, { u"試験辞書"_s, u"みる【見る】"_s } },
        { u"   ", EBook::kKeywordSearch, 11, {} },
        // Characters EUC-JP lacks find nothing.
        { u"食べる😀", EBook::kWordSearch, 11, {} },
        { u"한국", EBook::kWordSearch, 11, {} },
    };
    for (const auto& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        QStringList headings = headingsOf(book.search(query, c.method, c.max));
        if (c.method == EBook::kKeywordSearch)
            headings.sort(); // the library's order of keyword hits
        QStringList expected = c.headings;
        if (c.method == EBook::kKeywordSearch)
            expected.sort();
        EXPECT_EQ(headings, expected) << query.toStdString() << " method " << int(c.method);
    }
}

TEST_F(SampleBookTest, FetchesBatchesOnlyUntilTheListIsFull)
{
    const QList<DictionaryElement> ten = book.search(u"れんばん"_s, EBook::kWordSearch, 11);
    ASSERT_EQ(ten.size(), 11);
    EXPECT_EQ(ten[10].stringHeading().text(), u"れんばん10");
    const QList<DictionaryElement> all = book.search(u"れんばん"_s, EBook::kWordSearch, 1000);
    ASSERT_EQ(all.size(), 61); // two batches of hits
    EXPECT_EQ(all[60].stringHeading().text(), u"れんばん60");
}
