/*
 * Checks searching, removing and inserting in lists whose items may themselves be lists, or maps
 * holding lists.
 */
#include "util/containers/NestedLists.h"

#include "support/QStringPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NestedLists, NestedListsAreSearchedAndPrunedOneLevelAtATime)
{
    const QVariantList inner { u"p"_s, u"q"_s, u"target"_s };
    QVariantList list { u"a"_s, QVariantList { u"x"_s }, QVariantMap { { u"k"_s, inner } },
        QVariantList { u"target"_s } };
    // The result is the index in the outer list: "target" sits in the map at 2 and again in the
    // list at 3, and the first holder wins.
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"target"_s), 2);
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"a"_s), 0);
    EXPECT_EQ(Recursively::indexOfObjectRecursively(list, u"absent"_s), -1);

    Recursively::removeObjectRecursively(list, u"target"_s);
    EXPECT_EQ(list.at(2).toMap().value(u"k"_s).toList(), (QVariantList { u"p"_s, u"q"_s }));
    EXPECT_EQ(list.at(3).toList(), QVariantList { u"target"_s }); // only the first holder

    QVariantList flat { u"t"_s, QVariantList { u"t"_s }, u"t"_s };
    // Both direct items go, but the equal one in the inner list stays, as matches were found at
    // the outer level.
    Recursively::removeObjectsFromArrayRecursively(flat, { u"t"_s });
    EXPECT_EQ(flat, (QVariantList { QVariantList { u"t"_s } }));
}

TEST(NestedLists, InsertsAListAtAnIndexCutToTheSize)
{
    QStringList list { u"a"_s, u"d"_s };
    DeepCopy::insertObjectsFromArray(list, { u"b"_s, u"c"_s }, 1);
    EXPECT_EQ(list, (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
    // The index 99 is cut to the size, 4, so the item goes to the end.
    DeepCopy::insertObjectsFromArray(list, { u"e"_s }, 99);
    EXPECT_EQ(list.last(), u"e"_s);
}
