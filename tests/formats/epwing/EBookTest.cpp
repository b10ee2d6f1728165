#include <gtest/gtest.h>

#include "EBookTestSupport.h"
#include "formats/epwing/EBookAttributes.h"
#include "support/MessageCapture.h"
#include "support/QStringPrinters.h"

#include <filesystem>
#include <string>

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
        std::filesystem::copy(epwingBookPath("testbook").toStdString(), path,
            std::filesystem::copy_options::recursive);
        QFile text(QString::fromStdString((path / "sample" / "data" / "honmon").string()));
        ASSERT_TRUE(text.open(QIODevice::Append));
        const qint64 end = text.size();
        ASSERT_EQ(text.write(c.tail), c.tail.size());
        text.close();

        MessageCapture messages;
        EBook book;
        ASSERT_TRUE(book.bind(QString::fromStdString(path.string()))) << shown;
        EXPECT_EQ(book.selectSubbook(kSampleSubbook), c.opens) << shown;
        if (c.opens) {
            // The library reads the whole sequence and ends the text there.
            book.getEntry(
                { book.ebookNumber(), int(end / EB_SIZE_PAGE + 1), int(end % EB_SIZE_PAGE) });
            EXPECT_TRUE(messages.lines().isEmpty()) << shown;
        } else {
            EXPECT_EQ(book.activeSubbook(), nullptr);
            ASSERT_EQ(messages.lines().size(), 1) << shown;
            EXPECT_TRUE(messages.lines()[0].contains(QString::fromStdString(path.string())))
                << messages.lines()[0].toStdString();
        }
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
        { u"食べる", 3, 11, {} },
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
