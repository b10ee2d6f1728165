/*
 * Checks which strings count as holding a letter and how a list gathers them without duplicates;
 * the add calls share one list, so each result depends on the calls before it.
 */
#include "util/text/LiteralStrings.h"

#include "support/QStringPrinters.h"

#include <QVariantList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(LiteralStrings, CollectingStringsThatHoldALetter)
{
    EXPECT_TRUE(literalString::isLiteralString(u"12@"_s));
    EXPECT_FALSE(literalString::isLiteralString(u"12 ?!"_s));
    // A full-width digit passes, unlike the ASCII digits and punctuation above.
    EXPECT_TRUE(literalString::isLiteralString(u"１"_s));

    QStringList list;
    EXPECT_EQ(addStrings::addString(list, u"Open"_s), 1);
    EXPECT_EQ(addStrings::addString(list, u"Open"_s), 0);
    EXPECT_EQ(addStrings::addString(list, u"12345"_s), 0);
    EXPECT_EQ(addStrings::addString(list, u""_s), 0);
    EXPECT_EQ(addStrings::addString(list, 42), 0);
    // Letters alone are not enough: text with a web address in it is refused.
    EXPECT_EQ(addStrings::addString(list, u"see News.Example.com/today"_s), 0);
    // "Open" is already in the list, so two of three count.
    EXPECT_EQ(addStrings::addStrings(list, QStringList { u"Open"_s, u"Close"_s, u"Save"_s }), 2);
    EXPECT_EQ(addStrings::addStrings(list, QVariantList { u"Quit"_s, 3 }), 1);
    EXPECT_EQ(addStrings::addStrings(list, QVariant()), 0);
    EXPECT_EQ(list, (QStringList { u"Open"_s, u"Close"_s, u"Save"_s, u"Quit"_s }));
}
