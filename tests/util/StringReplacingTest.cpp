/*
 * Checks replacing text in place and finding the range around a match. The replacing functions
 * change their argument and report whether, or how often, they did.
 */
#include "util/text/StringReplacing.h"

#include "support/QStringPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(StringReplacing, ReplacingInPlaceReportsWhatChanged)
{
    QString text = u"a.b.c"_s;
    EXPECT_TRUE(Utils::replaceString(text, u"."_s, u"-"_s));
    // Only the first match is replaced.
    EXPECT_EQ(text, u"a-b.c"_s);
    EXPECT_FALSE(Utils::replaceString(text, u"x"_s, u"-"_s));
    EXPECT_FALSE(Utils::replaceString(text, u"."_s, QString()));
    EXPECT_EQ(text, u"a-b.c"_s);

    text = u"Ab ab AB"_s;
    EXPECT_EQ(Utils::replaceOccurrencesOfString(text, u"ab"_s, u"x"_s), 1);
    EXPECT_EQ(text, u"Ab x AB"_s);
    // The L form ignores case, so both "Ab" and "AB" count.
    EXPECT_EQ(Utils::replaceOccurrencesOfStringL(text, u"ab"_s, u"y"_s), 2);
    EXPECT_EQ(text, u"y x y"_s);
    EXPECT_EQ(Utils::replaceOccurrencesOfString(text, u""_s, u"z"_s), 0);
    EXPECT_EQ(text, u"y x y"_s);
}

TEST(StringReplacing, RangeAroundStringSpansTheEnclosingTags)
{
    // The x is at 5 and the tags span 1 to 11, hence start 1 and length 10. An empty tag leaves
    // that side at the x itself.
    const QString text = u"a<i>bxc</i>d"_s;
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, u"<i>"_s, u"</i>"_s), (Utils::TextRange { 1, 10 }));
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, QString(), u"</i>"_s), (Utils::TextRange { 5, 6 }));
    EXPECT_EQ(
        Utils::rangeAroundString(text, u"x"_s, u"<i>"_s, QString()), (Utils::TextRange { 1, 4 }));
    EXPECT_EQ(Utils::rangeAroundString(text, u"q"_s, u"<i>"_s, u"</i>"_s), Utils::TextRange {});
}
