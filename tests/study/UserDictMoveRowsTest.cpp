/*
 * Checks that moving rows gathers the chosen ones, in storage order, before a target index counted
 * in the list as it stood before the move.
 */
#include "UserDictSupport.h"

using namespace Qt::StringLiterals;

class UserDictMoveRows : public UserDictFixture { };

TEST_F(UserDictMoveRows, TakesTheRowsOutAndPutsThemBeforeTheTarget)
{
    // The target loses one for each moved row ahead of it. In "down", taking out b and d leaves a
    // c e f, and 5 - 2 = 3 puts them before f, at rows 3 and 4.
    const struct {
        const char* name;
        QList<int> indexes;
        int before;
        QString words; // a..f afterwards
        QList<int> placed;
    } cases[] = {
        { "down", { 1, 3 }, 5, u"acebdf"_s, { 3, 4 } },
        { "up", { 4, 5 }, 1, u"aefbcd"_s, { 1, 2 } },
        { "to the end", { 0 }, 6, u"bcdefa"_s, { 5 } },
        { "past the end", { 0, 2 }, 99, u"bdefac"_s, { 4, 5 } },
        { "unsorted, repeated and invalid indexes", { 3, -1, 1, 3, 17 }, 0, u"bdacef"_s, { 0, 1 } },
        { "before a moved row", { 1, 2 }, 2, u"abcdef"_s, { 1, 2 } },
        { "nothing valid", { 6, -2 }, 0, u"abcdef"_s, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model().load(QString::fromStdString(file().string()));
        for (const char* word : { "a", "b", "c", "d", "e", "f" })
            ASSERT_EQ(model().addLine(word), 1);
        EXPECT_EQ(model().moveRows(c.indexes, c.before), c.placed);
        QString words;
        for (const UserDictRow& row : model().wordArray())
            words += row[0];
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(model().sortedItemAtRow(5), 5);
    }
}
