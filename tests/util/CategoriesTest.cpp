/*
 * Pins down the exact results of a set of small helpers: counting dictionaries, text dumps,
 * in-place replacement, nested list search, comparators, word distance, string collection and
 * caller lookup. Most tests call a helper directly and compare its return value as well as what it
 * did to the argument it changes. Several tests reuse one variable from step to step, so their
 * order matters. The last tests share two helpers that must keep their own stack frames.
 */
#include "util/Categories.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <dlfcn.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads in binary so that the \r separators of a dump arrive unchanged. A file that cannot be
// opened gives an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Categories, CountingDictionaryCountsKeysNotTheirValues)
{
    QVariantMap counts;
    Utils::setKeyCount(counts, u"kanji"_s);
    Utils::setKeyCount(counts, u"kanji"_s);
    EXPECT_EQ(counts.value(u"kanji"_s).toInt(), 2);

    // Each key adds one whatever its value: "kanji" goes from 2 to 3 and not to 42, "kana" starts
    // at 1 and not 7, and the empty key is dropped.
    Utils::addItemsFromDictionary(counts, { { u"kanji"_s, 40 }, { u"kana"_s, 7 }, { u""_s, 1 } });
    EXPECT_EQ(counts, (QVariantMap { { u"kanji"_s, 3 }, { u"kana"_s, 1 } }));
}

TEST(Categories, DumpIsSortedByKeyAndNeverOverwrites)
{
    yomira::test::TempDir dir;
    const QVariantMap dictionary { { u"b"_s, 2 }, { u"a"_s, u"x"_s },
        { u"c"_s, QStringList { u"p"_s, u"q"_s } } };
    const QString path = QString::fromStdString(dir.file("dump.txt"));
    EXPECT_EQ(Utils::saveAtPath(dictionary, path), 3);
    // Entries are separated by \r with none after the last. A string list is written after a blank
    // instead of a colon, with tabs between its items.
    EXPECT_EQ(readFile(dir.file("dump.txt")), "a: x\rb: 2\rc p\tq");

    // Empty keys and values of other kinds write nothing but their separators.
    const QString other = QString::fromStdString(dir.file("other.txt"));
    EXPECT_EQ(Utils::saveAtPath(
                  { { u""_s, 1 }, { u"k"_s, 2.9 }, { u"m"_s, QVariantMap {} }, { u"z"_s, u"é"_s } },
                  other),
        4);
    // The leading empty key leaves no \r at all, while the map under "m" leaves the doubled one in
    // the middle. 2.9 is cut to 2, not rounded, and the returned count still includes all four
    // entries.
    EXPECT_EQ(readFile(dir.file("other.txt")), "k: 2\r\rz: \xC3\xA9");

    // An existing file and an empty path both give 0, while a folder that does not exist gives -1,
    // so callers can tell a skipped save from a failed one.
    EXPECT_EQ(Utils::saveAtPath({ { u"a"_s, 1 } }, path), 0);
    EXPECT_EQ(readFile(dir.file("dump.txt")), "a: x\rb: 2\rc p\tq");
    EXPECT_EQ(Utils::saveAtPath(dictionary, QString()), 0);
    EXPECT_EQ(Utils::saveAtPath(dictionary, QString::fromStdString(dir.file("no/such.txt"))), -1);
}

TEST(Categories, ReplacingInPlaceReportsWhatChanged)
{
    QString text = u"a.b.c"_s;
    // Only the first match is replaced, which is why the second dot is still there.
    EXPECT_TRUE(Utils::replaceString(text, u"."_s, u"-"_s));
    EXPECT_EQ(text, u"a-b.c"_s);
    EXPECT_FALSE(Utils::replaceString(text, u"x"_s, u"-"_s));
    // A null replacement changes nothing and reports false, although the text still holds a dot.
    EXPECT_FALSE(Utils::replaceString(text, u"."_s, QString()));
    EXPECT_EQ(text, u"a-b.c"_s);

    text = u"Ab ab AB"_s;
    EXPECT_EQ(Utils::replaceOccurrencesOfString(text, u"ab"_s, u"x"_s), 1);
    EXPECT_EQ(text, u"Ab x AB"_s);
    // The variant ending in L ignores case, so it finds both "Ab" and "AB"; the one above found
    // only the lower-case "ab".
    EXPECT_EQ(Utils::replaceOccurrencesOfStringL(text, u"ab"_s, u"y"_s), 2);
    EXPECT_EQ(text, u"y x y"_s);
    // An empty search string matches nowhere rather than between all characters.
    EXPECT_EQ(Utils::replaceOccurrencesOfString(text, u""_s, u"z"_s), 0);
    EXPECT_EQ(text, u"y x y"_s);
}

TEST(Categories, RangeAroundStringSpansTheEnclosingTags)
{
    const QString text = u"a<i>bxc</i>d"_s;
    // A range is a start and a length. The opening tag begins at 1 and the closing tag ends before
    // 11, giving 10.
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, u"<i>"_s, u"</i>"_s), (Utils::TextRange { 1, 10 }));
    // Without an opening tag the range starts at the match itself, at 5.
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, QString(), u"</i>"_s), (Utils::TextRange { 5, 6 }));
    // Without a closing tag the range stops just before the match: 1 to 5, a length of 4.
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, u"<i>"_s, QString()), (Utils::TextRange { 1, 4 }));
    EXPECT_EQ(Utils::rangeAroundString(text, u"q"_s, u"<i>"_s, u"</i>"_s), Utils::TextRange {});
}

TEST(Categories, NestedListsAreSearchedAndPrunedOneLevelAtATime)
{
    const QVariantList inner { u"p"_s, u"q"_s, u"target"_s };
    QVariantList list { u"a"_s, QVariantList { u"x"_s }, QVariantMap { { u"k"_s, inner } },
        QVariantList { u"target"_s } };
    // The result is the index in the outer list, here of the map whose inner list holds the
    // target, not the position inside that inner list.
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"target"_s), 2);
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"a"_s), 0);
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"absent"_s), -1);

    Recursively::removeObjectRecursively(list, u"target"_s);
    EXPECT_EQ(list.at(2).toMap().value(u"k"_s).toList(), (QVariantList { u"p"_s, u"q"_s }));
    EXPECT_EQ(list.at(3).toList(), QVariantList { u"target"_s }); // only the first holder

    QVariantList flat { u"t"_s, QVariantList { u"t"_s }, u"t"_s };
    // Here each direct match goes, but the same string inside the nested list stays.
    Recursively::removeObjectsFromArrayRecursively(flat, { u"t"_s });
    EXPECT_EQ(flat, (QVariantList { QVariantList { u"t"_s } }));
}

TEST(Categories, SmallListAndCharacterSetHelpers)
{
    QStringList list { u"a"_s, u"d"_s };
    DeepCopy::insertObjectsFromArray(list, { u"b"_s, u"c"_s }, 1);
    EXPECT_EQ(list, (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    // An index past the end appends.
    DeepCopy::insertObjectsFromArray(list, { u"e"_s }, 99);
    EXPECT_EQ(list.last(), u"e"_s);

    const QString& newLines = NewLine::newLineCharacterSet();
    EXPECT_TRUE(newLines.contains(QChar(0x85)));
    EXPECT_TRUE(newLines.contains(u'\r'));
    EXPECT_FALSE(newLines.contains(QChar(0x2028)));
}

TEST(Categories, Comparators)
{
    const QDateTime early(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime late(QDate(2021, 1, 1), QTime(0, 0));
    EXPECT_EQ(ReverseComparison::reverseCompare(early, late), -1);
    EXPECT_EQ(ReverseComparison::reverseCompare(late, early), 1);
    EXPECT_EQ(ReverseComparison::reverseCompare(late, late), 0);

    EXPECT_EQ(objectCompare::objectCompare(u"10"_s, 9), -1); // "10" sorts before "9"
    EXPECT_EQ(objectCompare::objectCompare(u"b"_s, u"b"_s), 0);

    // 亜 (0x889F) precedes 一 (0x88EA) in Shift-JIS, not in Unicode.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"亜"_s, u"一"_s), -1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"一"_s, u"亜"_s), 1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"亜"_s, u"亜"_s), 0);
    // Two empty strings give -1, not 0, so equality cannot be assumed from the empty case.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u""_s, u""_s), -1);
    // A string without a Shift-JIS form, or too long for one, compares as empty.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"😀"_s, u"a"_s), -1);
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(u"a"_s, u"😀"_s), 1);
    // 200 kanji take 400 bytes in Shift-JIS, which is the "too long" case.
    EXPECT_EQ(ShiftJIS::ShiftJISCompare(QString(200, u'亜'), u"a"_s), -1);
}

TEST(Categories, WordDistance)
{
    // Case and surrounding white space are ignored first. Then k becomes s, e becomes i and a g is
    // added: 3.
    EXPECT_EQ(Levenshtein::compareWithWord(u"Kitten"_s, u" sitting\n"_s), 3.0f);
    EXPECT_EQ(Levenshtein::compareWithWord(u"TOKYO"_s, u"tokyo"_s), 0.0f);
    // An empty word gives 0, not the 5 letters of the other word.
    EXPECT_EQ(Levenshtein::compareWithWord(u""_s, u"tokyo"_s), 0.0f);
    // "the" is 3 from both words of "a cat", "cat" 0 from "cat": (3 + 0) / 2.
    EXPECT_EQ(Levenshtein::compareWithString(u"the\ncat"_s, u"a cat"_s), 1.5f);
}

TEST(Categories, CollectingStringsThatHoldALetter)
{
    // Digits, blanks, "?" and "!" do not count as letters, but "@" and a full-width digit do.
    EXPECT_TRUE(literalString::isLiteralString(u"12@"_s));
    EXPECT_FALSE(literalString::isLiteralString(u"12 ?!"_s));
    EXPECT_TRUE(literalString::isLiteralString(u"１"_s));

    QStringList list;
    // The result is the number of strings added. Duplicates, digits alone, empty text, values that
    // are not strings and text holding a web address add nothing.
    EXPECT_EQ(addStrings::addString(list, u"Open"_s), 1);
    EXPECT_EQ(addStrings::addString(list, u"Open"_s), 0);
    EXPECT_EQ(addStrings::addString(list, u"12345"_s), 0);
    EXPECT_EQ(addStrings::addString(list, u""_s), 0);
    EXPECT_EQ(addStrings::addString(list, 42), 0);
    EXPECT_EQ(addStrings::addString(list, u"see News.Example.com/today"_s), 0);
    // "Open" is already in the list, so only two of the three are added.
    EXPECT_EQ(addStrings::addStrings(list, QStringList { u"Open"_s, u"Close"_s, u"Save"_s }), 2);
    EXPECT_EQ(addStrings::addStrings(list, QVariantList { u"Quit"_s, 3 }), 1);
    EXPECT_EQ(addStrings::addStrings(list, QVariant()), 0);
    EXPECT_EQ(list, (QStringList { u"Open"_s, u"Close"_s, u"Save"_s, u"Quit"_s }));
}

TEST(Categories, StackEntriesNameTheirFunctionDemangled)
{
    EXPECT_EQ(
        Extensions::methodOfStackEntry(u"/bin/prog(_ZN1A3fooEv+0x1a) [0x4005d6]"_s), u"A::foo()"_s);
    EXPECT_EQ(Extensions::methodOfStackEntry(u"/opt/x (1)/prog(main+0x10) [0x1]"_s), u"main"_s);
    EXPECT_EQ(Extensions::methodOfStackEntry(u"/bin/prog(+0x1a) [0x4005d6]"_s),
        u"/bin/prog(+0x1a) [0x4005d6]"_s);
}

__attribute__((noinline)) QString askWhoCalled()
{
    // The lookup must skip its own frame and this function's, and name the function that called
    // this one.
    QString caller = Extensions::findCallerMethod();
    caller.detach(); // keeps the call from being a tail call
    return caller;
}

__attribute__((noinline)) QString namedCaller()
{
    // This is the frame the test expects to see, so it has to stay on the stack during the call.
    QString caller = askWhoCalled();
    caller.detach();
    return caller;
}

TEST(Categories, FindCallerMethodNamesTheCallersCaller)
{
    const QString caller = namedCaller();
    ASSERT_NE(caller, u"Caller not found! :("_s);
    const qsizetype offsetAt = caller.indexOf(u"(+0x"_s);
    if (offsetAt < 0) {
        EXPECT_EQ(caller, u"(anonymous namespace)::namedCaller()"_s);
        return;
    }
    // A program without exported symbols: the raw entry, whose offset must lie inside
    // namedCaller, just after its call.
    Dl_info info {};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&namedCaller), &info), 0);
    const qsizetype offsetEnd = caller.indexOf(u')', offsetAt);
    const qulonglong offset
        = caller.mid(offsetAt + 2, offsetEnd - offsetAt - 2).toULongLong(nullptr, 16);
    const auto start
        = reinterpret_cast<uintptr_t>(&namedCaller) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    // The return address lies after the call, hence strictly past the start; 256 bytes is the room
    // allowed for the body.
    EXPECT_GT(offset, start) << caller.toStdString();
    EXPECT_LT(offset, start + 256) << caller.toStdString();
}

} // namespace
