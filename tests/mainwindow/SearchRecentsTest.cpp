/*
 * Checks the text that reports a search's word count and time, and the update of the recent words
 * after a search. Both are plain functions, tested by tables of input and expected result.
 */
#include "mainwindow/SearchRecents.h"

#include <gtest/gtest.h>

#include "support/QStringPrinters.h"

using namespace Qt::StringLiterals;

namespace {

TEST(SearchInfo, WordAndDecimalsFollowCountAndTime)
{
    EXPECT_EQ(searchInfoText(1, 0.25), u"1 word, 0.25 s "_s);
    EXPECT_EQ(searchInfoText(2, 0.25), u"2 words, 0.25 s "_s);
    // Zero takes the plural, and 0.004 rounds to two decimals; from the 1.0 case on there is one.
    EXPECT_EQ(searchInfoText(0, 0.004), u"0 words, 0.00 s "_s);
    EXPECT_EQ(searchInfoText(7, 1.0), u"7 words, 1.0 s "_s);
    EXPECT_EQ(searchInfoText(7, 12.34), u"7 words, 12.3 s "_s);
}

TEST(SearchRecents, AWordAlreadyThereStaysWhereItIs)
{
    // In these cases item is the word's index in after, checked holds when it is above 0, and back
    // while another item follows it. With b a b c and the word b, the first b goes, so the word is
    // at 1 of three.
    struct Case {
        const char* what;
        QStringList before;
        QString word;
        QStringList after;
        int item;
        bool checked, back;
    };
    const Case cases[] = {
        { "new: first", { u"b"_s, u"c"_s }, u"a"_s, { u"a"_s, u"b"_s, u"c"_s }, 0, false, true },
        { "in the middle: stays, checked", { u"a"_s, u"b"_s, u"c"_s }, u"b"_s,
            { u"a"_s, u"b"_s, u"c"_s }, 1, true, true },
        { "last: back disabled", { u"a"_s, u"b"_s }, u"b"_s, { u"a"_s, u"b"_s }, 1, true, false },
        { "first: no check mark", { u"a"_s, u"b"_s }, u"a"_s, { u"a"_s, u"b"_s }, 0, false, true },
        { "alone", {}, u"a"_s, { u"a"_s }, 0, false, false },
        { "of equal items the last stays", { u"b"_s, u"a"_s, u"b"_s, u"c"_s }, u"b"_s,
            { u"a"_s, u"b"_s, u"c"_s }, 1, true, true },
        { "empty and punctuation-only items go", { u""_s, u"a"_s, u" ,."_s, u"食"_s }, u"食"_s,
            { u"a"_s, u"食"_s }, 1, true, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::optional<RecentsUpdate> update = updateRecents(test.before, test.word);
        ASSERT_TRUE(update);
        EXPECT_EQ(update->recents, test.after);
        EXPECT_EQ(update->wordItem, test.item);
        EXPECT_EQ(update->checked, test.checked);
        EXPECT_EQ(update->backEnabled, test.back);
    }
    // Neither word gives an update, not even an unchanged list.
    EXPECT_FALSE(updateRecents({ u"a"_s }, QString()));
    EXPECT_FALSE(updateRecents({ u"a"_s }, QString(QChar(0xD800)))) << "no UTF-8 form";
}

} // namespace
