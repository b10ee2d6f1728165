/*
 * Checks a comparison that orders names by number value and ignores case and character width,
 * first on whole strings, then on the head or tail of a longer argument, and on the last
 * components of paths. Results are tested by sign only, as the size of a nonzero result carries no
 * meaning here.
 */
#include "util/text/FinderCompare.h"

#include <algorithm>
#include <thread>

#include <QStringList>

#include "support/QStringPrinters.h"

#include <gtest/gtest.h>

using namespace FinderCompare;
using namespace Qt::StringLiterals;

namespace {

TEST(FinderCompare, NumbersByValueCaseIgnoredPunctuationCounted)
{
    EXPECT_LT(finderCompare(u"file2"_s, u"file10"_s), 0);
    EXPECT_GT(finderCompare(u"file10"_s, u"file2"_s), 0);
    EXPECT_EQ(finderCompare(u"ABC"_s, u"abc"_s), 0);
    EXPECT_NE(finderCompare(u"a-b"_s, u"ab"_s), 0);
    EXPECT_EQ(finderCompare(u"ｶﾅ"_s, u"カナ"_s), 0); // width ignored

    QStringList names { u"file10"_s, u"File2"_s, u"file1"_s };
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return finderCompare(a, b) < 0; });
    EXPECT_EQ(names, (QStringList { u"file1"_s, u"File2"_s, u"file10"_s }));
}

TEST(FinderCompare, OptionsCompareOnlyTheHeadOrTailOfALongerArgument)
{
    // Option 1 cuts the second argument to the first one's length from the front, "DICT"; option 2
    // takes the tail, "nary"; 0 compares it whole.
    EXPECT_EQ(finderCompare(u"dict"_s, u"DICTIONARY"_s, 1), 0);
    EXPECT_EQ(finderCompare(u"nary"_s, u"dictionary"_s, 2), 0);
    EXPECT_LT(finderCompare(u"dict"_s, u"dictionary"_s, 0), 0);
    EXPECT_NE(finderCompare(u"dictionary"_s, u"dict"_s, 1), 0); // a shorter argument is whole
}

TEST(FinderCompare, PathsCompareByTheirLastComponents)
{
    EXPECT_LT(finderCompareLastComponent(u"/z/file2"_s, u"/a/file10"_s), 0);
    // The trailing slash is dropped before the last component is taken, so "/z/Edict/" gives
    // "Edict" and not an empty name.
    EXPECT_EQ(finderCompareLastComponent(u"/z/Edict/"_s, u"edict"_s), 0);
}

TEST(FinderCompare, EachThreadHasItsOwnCollator)
{
    int fromThread = 0;
    std::thread worker([&] { fromThread = finderCompare(u"file2"_s, u"file10"_s); });
    // Joining first makes the worker's write to fromThread visible here without a lock.
    worker.join();
    EXPECT_LT(fromThread, 0);
}

} // namespace
