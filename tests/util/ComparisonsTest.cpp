/*
 * Checks that reverseCompare gives -1 when its first date is the earlier one, that objectCompare
 * orders a string against a number by text, and that the Levenshtein helpers give edit distances
 * as floats.
 */
#include "util/text/Comparisons.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Comparisons, Comparators)
{
    const QDateTime early(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime late(QDate(2021, 1, 1), QTime(0, 0));
    EXPECT_EQ(ReverseComparison::reverseCompare(early, late), -1);
    EXPECT_EQ(ReverseComparison::reverseCompare(late, early), 1);
    EXPECT_EQ(ReverseComparison::reverseCompare(late, late), 0);

    EXPECT_EQ(objectCompare::objectCompare(u"10"_s, 9), -1); // "10" sorts before "9"
    EXPECT_EQ(objectCompare::objectCompare(u"b"_s, u"b"_s), 0);
}

TEST(Comparisons, WordDistance)
{
    // Three edits remain once case and outer whitespace are ignored: k to s, e to i, and an added
    // g. Counting the space and newline too would give 5.
    EXPECT_EQ(Levenshtein::compareWithWord(u"Kitten"_s, u" sitting\n"_s), 3.0f);
    EXPECT_EQ(Levenshtein::compareWithWord(u"TOKYO"_s, u"tokyo"_s), 0.0f);
    // An empty word scores 0, not the 5 insertions that "tokyo" would take.
    EXPECT_EQ(Levenshtein::compareWithWord(u""_s, u"tokyo"_s), 0.0f);
    // "the" is 3 from both words of "a cat", "cat" 0 from "cat": (3 + 0) / 2.
    EXPECT_EQ(Levenshtein::compareWithString(u"the\ncat"_s, u"a cat"_s), 1.5f);
}
