/*
 * Checks the reader against a real dictionary book, taking the subbook's title and directory from
 * the ebinfo program and the expected entries from slice.txt in the book's folder. The fixture
 * binds the edict book and selects subbook 0 before each test, or skips when the catalog file is
 * absent. The search test collects entry texts in hit order, compares them with the slice's lines
 * in file order, then looks for the first hit again by its ending.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QRegularExpression>

#include "EBookTestSupport.h"
#include "japanese/EncodingConversion.h"
#include "util/process/ChildProcess.h"

using namespace yomira::test;
using namespace Qt::StringLiterals;

namespace {

// A field of ebinfo's report on the book's first subbook ("title", "directory").
QString ebinfoField(const QString& bookPath, const QString& field)
{
    const ChildOutcome ebinfo = runChild({ .program = QStandardPaths::findExecutable(u"ebinfo"_s),
        .arguments = { bookPath },
        .environment = { u"LANG=C.UTF-8"_s },
        .timeLimit = std::chrono::seconds(30) });
    if (!ebinfo.succeeded())
        return {};
    const QString report = QString::fromUtf8(ebinfo.out);
    const QRegularExpression line(
        u"^\\s*%1: (.*)$"_s.arg(field), QRegularExpression::MultilineOption);
    // The first match wins, so the same field of a later subbook is ignored; with no match this is
    // a null string.
    return line.match(report).captured(1);
}

// The lines of the book's edict slice that begin with the word and a space.
QStringList sliceLinesOf(const QString& word)
{
    QFile slice(epwingBookPath("edict") + u"/slice.txt"_s);
    QStringList lines;
    if (!slice.open(QIODevice::ReadOnly))
        return lines;
    while (!slice.atEnd()) {
        const QByteArray bytes = slice.readLine().trimmed();
        // A line that fails to decode becomes an empty string, which the prefix test below drops.
        const QString line
            = createCFStringFromBytes(bytes.constData(), bytes.size(), Encoding::EUCJP)
                  .value_or(QString());
        if (line.startsWith(word + u' '))
            lines << line;
    }
    return lines;
}

class EBookRealDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(epwingBookPath("edict") + u"/catalogs"_s))
            GTEST_SKIP() << "no edict book: Debian's edict is not installed";
        ASSERT_TRUE(book.bind(epwingBookPath("edict")));
        ASSERT_TRUE(book.selectSubbook(0));
    }

    EBook book;
};

} // namespace

TEST_F(EBookRealDataTest, NamesTheSubbookAsEbinfoDoes)
{
    EXPECT_EQ(book.stringSubbookTitle(), ebinfoField(epwingBookPath("edict"), u"title"_s));
    EXPECT_EQ(book.directoryName(), ebinfoField(epwingBookPath("edict"), u"directory"_s));
}

TEST_F(EBookRealDataTest, FindsAWordAndItsEndingAsTheSliceHoldsIt)
{
    const QStringList lines = sliceLinesOf(u"食べる"_s);
    // With no lines to expect, a search that collected no texts would pass the comparison below.
    ASSERT_FALSE(lines.isEmpty());
    const QList<DictionaryElement> found = book.search(u"食べる"_s, EBook::kWordSearch, 11);
    ASSERT_GE(found.size(), 2);
    EXPECT_FALSE(found[0].isHeading());
    QStringList texts;
    for (const DictionaryElement& element : found.mid(1)) {
        EXPECT_TRUE(element.stringHeading().text().startsWith(u"食べる"));
        // The entry is its line: an indent, the line, a line break.
        const QString text = book.getEntry(element.anchor()).text();
        // A heading that merely starts with the word is left out, since the slice lines kept have
        // a space right after it.
        if (element.stringHeading().text() == u"食べる")
            texts << text.trimmed();
    }
    EXPECT_EQ(texts, lines);
    EXPECT_TRUE(texts.value(0).contains(u"to eat"));

    bool endWordFound = false;
    // The hit is recognised by its position in the book, not by its heading.
    for (const DictionaryElement& element : book.search(u"べる"_s, EBook::kEndWordSearch, 2000))
        endWordFound = endWordFound || element.anchor() == found[1].anchor();
    EXPECT_TRUE(endWordFound);
}
