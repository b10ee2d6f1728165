#include "engine/dict/Results.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Row {
    int32_t offset;
    int8_t fitLen;
    bool root = true;
    int16_t items = 1;
};

Result makeRow(const Row& row, int32_t dictID = 1)
{
    Result result {};
    result.dictID = dictID;
    result.offset = row.offset;
    result.fitLen = row.fitLen;
    result.root = row.root;
    result.items = row.items;
    return result;
}

void fill(CResults& list, int16_t level, std::initializer_list<Row> rows, int32_t dictID = 1)
{
    list.Clear();
    for (const Row& row : rows)
        ASSERT_TRUE(list.AddRow(makeRow(row, dictID)));
    list.SetLevel(level);
}

// Offsets of the rows, in list order.
std::vector<int32_t> offsets(const CResults& list)
{
    std::vector<int32_t> result;
    Result row;
    for (int32_t i = 0; list.GetRow(i, row); ++i)
        result.push_back(row.offset);
    return result;
}

using Offsets = std::vector<int32_t>;

} // namespace

TEST(Results, NewListIsEmptyWithoutLevel)
{
    CResults list;
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.GetLevel(), CResults::kNoLevel);
    EXPECT_EQ(list.GetCachedTotal(), 0);
    Result row;
    EXPECT_FALSE(list.GetRow(0, row));
}

TEST(Results, MergeKeepsOnlyRowsOfTheBestLevel)
{
    CResults list;
    CResults other;

    // A higher level drops the rows below it, keeps rows without a fit, appends after them.
    fill(list, 3, { { 10, 3 }, { 11, -1 }, { 12, 5 } });
    fill(other, 4, { { 20, 4 }, { 21, 4 } }, 2);
    EXPECT_EQ(list.Merge(&other), 2);
    EXPECT_EQ(offsets(list), (Offsets { 11, 12, 20, 21 }));
    EXPECT_EQ(list.GetLevel(), 4);
    EXPECT_EQ(list.GetCachedTotal(), 4); // counted by the merge
    Result row;
    ASSERT_TRUE(list.GetRow(2, row));
    EXPECT_EQ(row.dictID, 2);
    EXPECT_EQ(offsets(other), (Offsets { 20, 21 })); // the source is left alone

    // A lower level takes nothing.
    fill(list, 3, { { 10, 3 } });
    fill(other, 2, { { 20, 2 } });
    EXPECT_EQ(list.Merge(&other), 1);
    EXPECT_EQ(offsets(list), (Offsets { 10 }));
    EXPECT_EQ(list.GetLevel(), 3);

    // The first list merged into an empty one sets the level.
    list.Clear();
    fill(other, 3, { { 20, 3 } });
    EXPECT_EQ(list.Merge(&other), 2);
    EXPECT_EQ(offsets(list), (Offsets { 20 }));
    EXPECT_EQ(list.GetLevel(), 3);

    // An equal level appends.
    fill(list, 3, { { 10, 3 } });
    EXPECT_EQ(list.Merge(&other), 0);
    EXPECT_EQ(offsets(list), (Offsets { 10, 20 }));

    // A list without a level appends whatever its rows' fits, and leaves the level.
    fill(list, 3, { { 10, 3 } });
    fill(other, CResults::kNoLevel, { { 20, 1 }, { 21, -1 } });
    EXPECT_EQ(list.Merge(&other), 0);
    EXPECT_EQ(offsets(list), (Offsets { 10, 20, 21 }));
    EXPECT_EQ(list.GetLevel(), 3);

    EXPECT_EQ(list.Merge(nullptr), 1);
    EXPECT_EQ(offsets(list), (Offsets { 10, 20, 21 }));
}

TEST(Results, MergingAListIntoItselfDoublesItsRows)
{
    CResults list;
    fill(list, 2, { { 1, 2 }, { 2, 2 }, { 3, 2 } });
    EXPECT_EQ(list.Merge(&list), 0);
    EXPECT_EQ(offsets(list), (Offsets { 1, 2, 3, 1, 2, 3 }));
}

TEST(Results, RemoveBelowFitComparesSignedAndKeepsOrder)
{
    CResults list;
    fill(list, 0, { { 1, 5 }, { 2, -1 }, { 3, 2 }, { 4, 3 }, { 5, -2 }, { 6, 127 } });
    list.RemoveBelowFit(3);
    EXPECT_EQ(offsets(list), (Offsets { 1, 2, 4, 6 }));
    list.RemoveBelowFit(0); // nothing is below 0 any more
    EXPECT_EQ(offsets(list), (Offsets { 1, 2, 4, 6 }));
}

TEST(Results, LockedListRefusesToDropRows)
{
    CResults list;
    fill(list, 0, { { 1, 5 }, { 2, 1 } });
    {
        LArrayLocker lock(list);
        list.RemoveBelowFit(3);
    }
    EXPECT_EQ(offsets(list), (Offsets { 1, 2 }));
}

TEST(Results, CopyFromReplacesTheRowsAndLevel)
{
    CResults list;
    CResults other;
    fill(list, 5, { { 10, 5 } });
    fill(other, 2, { { 20, 2 }, { 21, 2 } });
    list.CopyFrom(&other);
    EXPECT_EQ(offsets(list), (Offsets { 20, 21 }));
    EXPECT_EQ(list.GetLevel(), 2);

    // Copying a list onto itself keeps it (clearing first would lose every row).
    list.CopyFrom(&list);
    EXPECT_EQ(offsets(list), (Offsets { 20, 21 }));
    EXPECT_EQ(list.GetLevel(), 2);

    list.CopyFrom(nullptr);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.GetLevel(), CResults::kNoLevel);
}

TEST(Results, TreeQueries)
{
    CResults list;
    // row: 0 child, 1 root, 2-4 children, 5 root, 6 root, 7 child
    fill(list, 0,
        { { 0, -1, false }, { 1, -1, true }, { 2, -1, false }, { 3, -1, false }, { 4, -1, false },
            { 5, -1, true }, { 6, -1, true }, { 7, -1, false } });

    const struct {
        int32_t row;
        int32_t children;
        bool hasChildren;
    } cases[] = {
        { -1, 1, true }, // before the first row: the leading child rows
        { 0, 0, false }, // a child row followed by a root
        { 1, 3, true },
        { 2, 2, false }, // a child row never has children of its own
        { 4, 0, false },
        { 5, 0, false }, // a root followed by a root
        { 6, 1, true },
        { 7, 0, false }, // the last row
        { 8, 0, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.CountChildren(c.row), c.children) << "row " << c.row;
        EXPECT_EQ(list.HasChildren(c.row), c.hasChildren) << "row " << c.row;
    }

    EXPECT_EQ(list.IndexOfRoot(0), 1); // the first row is a child
    EXPECT_EQ(list.IndexOfRoot(1), 5);
    EXPECT_EQ(list.IndexOfRoot(2), 6);
    EXPECT_EQ(list.IndexOfRoot(3), 0); // not that many roots
    EXPECT_EQ(list.IndexOfRoot(-1), 0);

    fill(list, 0, { { 0, -1, false }, { 1, -1, false } });
    EXPECT_EQ(list.IndexOfRoot(0), 0);
}

TEST(Results, CountsAreSixteenBitAndCachedUntilRecounted)
{
    CResults list;
    fill(list, 0, { { 1, -1, true, 3 }, { 2, -1, false, 0 }, { 3, -1, true, -1 } });
    EXPECT_EQ(list.GetCachedTotal(), 0); // adding rows does not count
    EXPECT_EQ(list.GetTotal(), 2);
    EXPECT_EQ(list.GetRootCount(), 2);

    fill(list, 0, { { 1, -1, true, 32767 }, { 2, -1, true, 2 } });
    EXPECT_EQ(list.Recount(), -32767); // wraps as the 16-bit counter it is
    EXPECT_EQ(list.GetCachedTotal(), -32767);

    list.Clear();
    EXPECT_EQ(list.GetCachedTotal(), 0);
    EXPECT_EQ(list.GetRootCount(), 0); // recounted
}

TEST(Results, HeadwordsAreCutToTheirFields)
{
    Result row {};
    row.setUHeadword(QString(70, QChar(u'語')));
    EXPECT_EQ(std::u16string(row.uHeadword).size(), 64u);

    // A pair that would be cut in half is left out whole.
    QString text(63, QChar(u'a'));
    text += QString::fromUtf16(u"\U0002000B");
    row.setUHeadword(text);
    EXPECT_EQ(std::u16string(row.uHeadword), std::u16string(63, u'a'));

    row.setUHeadword(QStringLiteral("見る"));
    EXPECT_EQ(std::u16string(row.uHeadword), u"見る");

    row.setCHeadword(std::string(200, 'x'));
    EXPECT_EQ(std::string(row.cHeadword), std::string(128, 'x'));
    row.setCHeadword("edict");
    EXPECT_EQ(std::string(row.cHeadword), "edict");
}
