/*
 * Checks how DictEntry turns a line of text into cells and how it gives them out again under
 * string keys, and how columnTitle names a column number. The line constructor, the cell-list
 * constructor and withColumns all fill the same list, which entryColumns, valueForKey and setValue
 * then work on. The tests share no state.
 */
#include "study/DictEntry.h"

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

TEST(WordListRows, LinesSplitIntoAtMostTwentyOneCells)
{
    QStringList words;
    for (int i = 1; i <= 25; ++i)
        words.append(u"w"_s + QString::number(i));
    // The first twenty words are cells of their own; w21 to w25 stay joined by TABs as the
    // twenty-first.
    QStringList twentyFive = words.mid(0, 20);
    twentyFive.append(words.mid(20).join(u'\t'));

    struct Case {
        QString line;
        QString separator;
        QStringList cells;
    };
    for (const Case& c : {
             Case { words.join(u'\t'), u"\t"_s, twentyFive },
             Case { u"a,  ,b"_s, u","_s, { u"a"_s, QString(), u"b"_s } },
             Case { u"a\t\tc"_s, {}, { u"a"_s, QString(), u"c"_s } }, // no separator means TAB
             Case { u"a\tb\t"_s, u"\t"_s, { u"a"_s, u"b"_s } }, // no trailing empty cell
             Case { u"word"_s, u"\t"_s, { u"word"_s } },
             Case { QString(), u"\t"_s, {} },
             Case { u"\"a,b\",c"_s, u","_s, { u"\"a"_s, u"b\""_s, u"c"_s } }, // quotes split too
             Case { u"見る — みる — to see"_s, u" — "_s, { u"見る"_s, u"みる"_s, u"to see"_s } },
         }) {
        EXPECT_EQ(DictEntry(c.line, c.separator).entryColumns(), c.cells) << c.line.toStdString();
    }
    // The rest after twenty cells keeps its separators and spaces unchanged.
    const DictEntry spaced(QString(u"x,"_s).repeated(20) + u" y , z "_s, u","_s);
    ASSERT_EQ(spaced.count(), 21);
    EXPECT_EQ(spaced.entryColumns().back(), u" y , z "_s);
}

TEST(WordListRows, KeysNameTheRowNumberAndTheCells)
{
    DictEntry row(QStringList { u"a"_s, u"b"_s });
    EXPECT_EQ(row.index(), -1);
    row.setIndex(0);
    // The stored index counts from 0 and the "index" key from 1, so index 0 reads as 1.
    EXPECT_EQ(row.valueForKey(u"index"_s), QVariant(1));
    EXPECT_EQ(row.valueForKey(u"1"_s), QVariant(u"a"_s));
    EXPECT_EQ(row.valueForKey(u"2"_s), QVariant(u"b"_s));
    for (const QString& key : { u"3"_s, u"0"_s, u"delete"_s, u"-1"_s })
        EXPECT_FALSE(row.valueForKey(key).isValid()) << key.toStdString();

    // A key that names no existing cell changes nothing: "3" does not lengthen the row of two, and
    // "index" can be read but not written.
    for (const QString& key : { u"3"_s, u"index"_s, u"delete"_s, u"0"_s })
        row.setValue(u"x"_s, key);
    EXPECT_EQ(row.entryColumns(), (QStringList { u"a"_s, u"b"_s }));
    row.setValue(u"B"_s, u"2"_s);
    EXPECT_EQ(row.entryColumns(), (QStringList { u"a"_s, u"B"_s }));

    EXPECT_EQ(DictEntry::withColumns(3).entryColumns(), QStringList(3));
    const DictEntry copy(row);
    row.entryColumns()[0] = u"changed"_s;
    EXPECT_EQ(copy.valueForKey(u"1"_s), QVariant(u"a"_s));
}

TEST(WordListRows, ColumnTitlesAreLetters)
{
    struct Case {
        int n;
        const char* title;
    };
    // From 26 on the titles fit n / 26 as the first letter (1 is A) and n % 26 as the second (0 is
    // A): 51 = 1 * 26 + 25 gives AZ. 702 = 27 * 26 would need a 27th letter, so the number itself
    // is the title.
    for (const Case& c :
        { Case { 0, "" }, Case { 1, "A" }, Case { 25, "Y" }, Case { 26, "AA" }, Case { 27, "AB" },
            Case { 51, "AZ" }, Case { 52, "BA" }, Case { 701, "ZZ" }, Case { 702, "702" } }) {
        EXPECT_EQ(columnTitle(c.n), QString::fromLatin1(c.title)) << c.n;
    }
}
