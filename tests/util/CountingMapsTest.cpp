/*
 * Exercises the helpers that count keys in a QVariantMap and write such a map to a text file. The
 * counting helpers change the map passed to them, while saveAtPath returns the number of entries
 * written, 0 when it declines to write and -1 when the file can't be created.
 */
#include "util/containers/CountingMaps.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using yomira::test::readFile;

TEST(CountingMaps, CountingDictionaryCountsKeysNotTheirValues)
{
    QVariantMap counts;
    Utils::setKeyCount(counts, u"kanji"_s);
    Utils::setKeyCount(counts, u"kanji"_s);
    EXPECT_EQ(counts.value(u"kanji"_s).toInt(), 2);

    // Each non-empty key adds one whatever its value: kanji goes from 2 to 3, not to 42, and the
    // empty key is left out.
    Utils::addItemsFromDictionary(counts, { { u"kanji"_s, 40 }, { u"kana"_s, 7 }, { u""_s, 1 } });
    EXPECT_EQ(counts, (QVariantMap { { u"kanji"_s, 3 }, { u"kana"_s, 1 } }));
}

TEST(CountingMaps, DumpIsSortedByKeyAndNeverOverwrites)
{
    yomira::test::TempDir dir;
    const QVariantMap dictionary { { u"b"_s, 2 }, { u"a"_s, u"x"_s },
        { u"c"_s, QStringList { u"p"_s, u"q"_s } } };
    const QString path = QString::fromStdString(dir.file("dump.txt"));
    EXPECT_EQ(Utils::saveAtPath(dictionary, path), 3);
    // Entries are parted by a carriage return. A single value follows its key after a colon and a
    // space, a list after a space only, with tabs between its items.
    EXPECT_EQ(readFile(dir.file("dump.txt")), "a: x\rb: 2\rc p\tq");

    // Empty keys and values of other kinds write nothing but their separators.
    const QString other = QString::fromStdString(dir.file("other.txt"));
    // The count covers all four entries although only k and z leave text: 2.9 is written as 2, and
    // the map under m leaves the empty stretch between the two returns.
    EXPECT_EQ(Utils::saveAtPath(
                  { { u""_s, 1 }, { u"k"_s, 2.9 }, { u"m"_s, QVariantMap {} }, { u"z"_s, u"é"_s } },
                  other),
        4);
    EXPECT_EQ(readFile(dir.file("other.txt")), "k: 2\r\rz: \xC3\xA9");

    EXPECT_EQ(Utils::saveAtPath({ { u"a"_s, 1 } }, path), 0);
    EXPECT_EQ(readFile(dir.file("dump.txt")), "a: x\rb: 2\rc p\tq");
    EXPECT_EQ(Utils::saveAtPath(dictionary, QString()), 0);
    EXPECT_EQ(Utils::saveAtPath(dictionary, QString::fromStdString(dir.file("no/such.txt"))), -1);
}
