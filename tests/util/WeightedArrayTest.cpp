/*
 * Checks a container that holds each distinct value once with a weight, and a point type with a
 * marker value for a missing point. Adding a value again raises its weight in place; the order
 * changes only with sort().
 */
#include "util/containers/WeightedArray.h"

#include "support/QStringPrinters.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "util/containers/CvPoint.h"

using namespace Qt::StringLiterals;

TEST(WeightedArray, CountsRepeatsAndSortsHeaviestFirst)
{
    WeightedArray<QString> words;
    words.addObject(u"dog"_s);
    words.addObject(u"cat"_s);
    words.addObject(u"dog"_s);
    EXPECT_EQ(words.count(), 2);
    EXPECT_EQ(words.weightAtIndex(0), 2);
    EXPECT_EQ(words.weightAtIndex(1), 1);

    words.addObject(u"bird"_s, 5); // a first weight
    words.addObject(u"cat"_s, 3); // an amount added
    // cat reaches 1 + 3 + 1 = 5, and fish goes from 1 to 2.
    words.addItemsFromArray({ u"fish"_s, u"fish"_s, u"cat"_s });
    EXPECT_EQ(words.indexOfObject(u"cat"_s), 1);
    EXPECT_EQ(words.weightAtIndex(words.indexOfObject(u"cat"_s)), 5);
    EXPECT_EQ(words.indexOfObject(u"cow"_s), -1);

    // Equal weights keep the order in which the values first came: cat before bird, dog before
    // fish.
    words.sort();
    const QStringList expected { u"cat"_s, u"bird"_s, u"dog"_s, u"fish"_s };
    const int weights[] = { 5, 5, 2, 2 };
    ASSERT_EQ(words.count(), expected.size());
    for (qsizetype i = 0; i < words.count(); ++i) {
        EXPECT_EQ(words.objectAtIndex(i), expected[i]);
        EXPECT_EQ(words.weightAtIndex(i), weights[i]);
    }
    // Both ends are tried: an index outside gives no value and weight 0.
    for (const qsizetype outside : { qsizetype { -1 }, words.count() }) {
        EXPECT_EQ(words.objectAtIndex(outside), std::nullopt);
        EXPECT_EQ(words.weightAtIndex(outside), 0);
    }
}

TEST(CvPoint, MissingPointIsMinusOneMinusOne)
{
    constexpr CvPoint point(3, -4);
    static_assert(point.x == 3 && point.y == -4);
    EXPECT_EQ(kMissingPoint, CvPoint(-1, -1));
    EXPECT_NE(point, kMissingPoint);
}
