/*
 * Checks the pieces an article page is put together from: colouring marks and hits in a finished
 * document, and building the reading header, the search key and the title line. The colouring
 * functions change a QTextDocument in place and return how many places they coloured, so the tests
 * compare both the count and the format at a position. The other functions return their result,
 * and tables of cases set out their limits. The functions are called on ArticleFormat directly,
 * and no test depends on another.
 */
#include "mainwindow/ArticleFormat.h"

#include <string>

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "FakeDict.h"
#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

// QTextCursor::charFormat describes the character before the cursor, so the cursor goes one past
// the position asked for.
QTextCharFormat formatAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST(ArticleFormat, EdictSenseNumbersOneToTwentyAndTheCommonMarkAreColoured)
{
    QTextDocument document(u"① to eat ⑳ the last ㉑ beyond ＊"_s);
    const QString text = document.toPlainText();
    // The count is 3 because ㉑ lies just past the range of sense numbers and stays as it was.
    EXPECT_EQ(ArticleFormat::colourEdictMarks(document, QFont()), 3);
    for (const QString& coloured : { u"①"_s, u"⑳"_s, u"＊"_s }) {
        const QTextCharFormat format = formatAt(document, text.indexOf(coloured));
        EXPECT_EQ(format.foreground().color(), ArticleFormat::kSenseColor)
            << coloured.toStdString();
        EXPECT_EQ(format.fontWeight(), QFont::Bold);
    }
    EXPECT_NE(
        formatAt(document, text.indexOf(u"㉑"_s)).foreground().color(), ArticleFormat::kSenseColor);
    EXPECT_EQ(ArticleFormat::commonWordMark(), QChar(0xFF0A));
}

TEST(ArticleFormat, HitsAreColouredIgnoringCaseFromThePositionOn)
{
    QTextDocument document(u"eat: Eat, EAT, eats"_s);
    // The hits start at 0, 5, 10 and 15. Starting from 3 leaves out the first, and the one inside
    // "eats" counts, as whole words are not required.
    EXPECT_EQ(ArticleFormat::colourHits(document, 3, u"eat"_s, Qt::red), 3);
    EXPECT_NE(formatAt(document, 0).foreground().color(), QColor(Qt::red)) << "before the entries";
    EXPECT_EQ(formatAt(document, 5).foreground().color(), QColor(Qt::red));
    // An empty search text occurs at every position, so it has to be turned away with 0 hits.
    EXPECT_EQ(ArticleFormat::colourHits(document, 0, QString(), Qt::red), 0);
}

TEST(ArticleFormat, ReadingHeaderForms)
{
    struct Case {
        QString hiragana, readings, header;
    };
    const Case cases[] = {
        { u"たべる"_s, u"食べる  たべる"_s, u"食べる  たべる\r\r"_s },
        { u"しょくべる"_s, u"食べる  たべる"_s,
            u"食べる  たべる ◼︎ しょくべる\r\r"_s },
        { u"たべる"_s, QString(), u"食べる  たべる\r\r"_s },
        { QString(), u"食べる  たべる"_s, u"食べる  たべる\r\r"_s },
        { QString(), QString(), QString() },
    };
    // A reading already among the readings is not repeated; another one follows after the square.
    // Without readings the header is made of the word and the hiragana, and with neither it is
    // empty, without even the line ends.
    for (const Case& test : cases)
        EXPECT_EQ(
            ArticleFormat::readingHeader(u"食べる"_s, test.hiragana, test.readings), test.header);
}

// The key starts with a byte for its length, so the text can take 255 bytes at most. 100 kanji of
// three bytes are cut to 85, exactly 255; 200 of two bytes are cut to 127, which is 254, because
// half a character must not remain.
TEST(ArticleFormat, SearchKeysFitTheLengthByteAtACharacterBoundary)
{
    struct Case {
        QString query;
        CFStringEncoding encoding;
        int length; // 0: not searched
    };
    const Case cases[] = {
        { u"食べる"_s, Encoding::UTF8, 9 },
        { u"a"_s, Encoding::UTF8, 0 },
        { QString(), Encoding::UTF8, 0 },
        { QString(256, u'a'), Encoding::UTF8, 255 },
        // 254 bytes and a three-byte character: the character goes whole.
        { QString(254, u'a') + u"食"_s, Encoding::UTF8, 254 },
        { QString(100, u'食'), Encoding::UTF8, 255 },
        { QString(200, u'食'), Encoding::ShiftJIS, 254 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.query.left(8).toStdString());
        const std::optional<ArticleFormat::SearchKey> key
            = ArticleFormat::searchKey(test.query, test.encoding);
        if (test.length == 0) {
            EXPECT_FALSE(key);
            continue;
        }
        ASSERT_TRUE(key);
        EXPECT_EQ((*key)[0], test.length);
    }
    // The text starts at index 1, after the length byte; three characters of three bytes make the
    // 9.
    const auto key = ArticleFormat::searchKey(u"食べる"_s, Encoding::UTF8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key->data() + 1), 9), "食べる");
}

TEST(ArticleFormat, TitleLineEndsByKind)
{
    struct Case {
        DictKindCode kind;
        int64_t count, total;
        QString line;
    };
    // The total is named only when it differs from the count, as in "2 of 5 found", and a single
    // entry gets the singular. The ending depends on the kind: Edict closes the line with a
    // carriage return, JMdict pads it with 20 spaces.
    const Case cases[] = {
        { DictKind::Edict, 1, 1, u"EDICT (1 entry)\r"_s },
        { DictKind::Edict, 2, 5, u"EDICT (2 of 5 found entries)\r"_s },
        { DictKind::JMdict, 3, 3, u"EDICT (3 entries)"_s + QString(20, u' ') },
        { DictKind::Mjrd, 3, 3, u"EDICT (3 entries   "_s },
    };
    for (const Case& test : cases) {
        FakeDict dict({ "/nowhere/edict", "edict", DictLanguage::Japanese, DictLanguage::English,
            test.kind });
        EXPECT_EQ(ArticleFormat::titleLine(dict, test.count, test.total), test.line);
    }
}

} // namespace
