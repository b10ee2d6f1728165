// The language-pair usage table: counting, the capacity, the selection sort and the refill
// from the dictionary set.

#include "mainwindow/LangPairTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictCenterSupport.h"
#include "FakeDict.h"

namespace {

// Checks a table that counts, for each directed pair of languages, the active uses and all uses.
// The plain tests fill it through Add and read it back through Find or records, including a full
// table and the order left by sortByTotal. The last test has rebuild count a set of fake
// dictionaries and compares the whole result, copied by recordsOf into a vector that can be
// matched against a literal list.
std::vector<LangPairUsage> recordsOf(const LangPairTable& table)
{
    return { table.records().begin(), table.records().end() };
}

} // namespace

TEST(LangPairTable, CountsDirectedPairsAndAnswersAMissingOneWithItsMarker)
{
    LangPairTable table;
    EXPECT_EQ(table.Add(1, 0, true), 1);
    EXPECT_EQ(table.Add(1, 0, false), 2);
    EXPECT_EQ(table.Add(0, 1, true), 1) << "the reversed pair is a record of its own";
    EXPECT_EQ(table.Find(1, 0), (LangPairUsage { 1, 0, 1, 2 }));
    EXPECT_EQ(table.Find(0, 1), (LangPairUsage { 0, 1, 1, 1 }));
    // The marker has a total of 1, not 0, so a caller must recognise a missing pair by its -1.
    EXPECT_EQ(table.Find(7, 7), (LangPairUsage { -1, -1, 0, 1 }));

    table.clear();
    for (int pair = 0; pair < LangPairTable::kCapacity; ++pair)
        ASSERT_EQ(table.Add(pair, 0, false), 1);
    EXPECT_EQ(table.Add(500, 0, true), 0) << "full: not counted";
    EXPECT_EQ(table.Find(500, 0).first, -1);
    EXPECT_EQ(table.Add(99, 0, true), 2) << "a pair already in the table still counts";
    EXPECT_EQ(table.count(), LangPairTable::kCapacity);
}

TEST(LangPairTable, SortsByTotalTakingTheFirstGreaterAtEachPlace)
{
    const struct {
        std::vector<int> totals; // pair (i, 0) gets the i-th total
        std::vector<int> sortedPairs; // the first languages after the sort
    } cases[] = {
        { { 1, 3, 2, 3 }, { 1, 3, 2, 0 } }, // equal totals keep the earlier in front
        { { 2, 2, 3 }, { 2, 1, 0 } }, // a swap moves an equal total further back
        { { 5 }, { 0 } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        LangPairTable table;
        for (size_t pair = 0; pair < c.totals.size(); ++pair) {
            for (int n = 0; n < c.totals[pair]; ++n)
                table.Add(int32_t(pair), 0, false);
        }
        // For totals 1, 3, 2, 3 the first 3 swaps with pair 0, giving pairs 1, 0, 2, 3; the other
        // 3 then swaps with pair 0 again, giving 1, 3, 2, 0.
        table.sortByTotal();
        std::vector<int> sorted;
        for (const LangPairUsage& record : table.records())
            sorted.push_back(record.first);
        EXPECT_EQ(sorted, c.sortedPairs) << c.totals.size();
    }
}

class LangPairTableCenterTest : public CenterTest { };

TEST_F(LangPairTableCenterTest, RebuildCountsEveryDictionaryMostUsedPairFirst)
{
    const struct {
        const char* name;
        int16_t source, target;
        bool active;
    } dicts[] = { { "je1", 1, 0, true }, { "jj", 1, 1, true }, { "re1", 7, 0, false },
        { "je2", 1, 0, false }, { "re2", 7, 0, true }, { "je3", 1, 0, true } };
    for (const auto& d : dicts) {
        FakeDict::Description description { std::string("/d/") + d.name, d.name, d.source,
            d.target };
        description.active = d.active;
        center().owner().AddDict(std::make_unique<FakeDict>(description));
    }
    LangPairTable table;
    table.Add(50, 50, true); // refilled, not added to
    table.rebuild(center());
    // The pair (1, 0) has three dictionaries, two of them active. (7, 0) was met after (1, 1) but
    // has the greater total and moves ahead of it.
    EXPECT_EQ(recordsOf(table),
        (std::vector<LangPairUsage> { { 1, 0, 2, 3 }, { 7, 0, 1, 2 }, { 1, 1, 1, 1 } }));
    // The first language sits above the low 16 bits, which hold the second.
    EXPECT_EQ(packLangPair(7, 0), 7 * 65536);
    EXPECT_EQ(firstOfLangPair(packLangPair(110, 1)), 110);
    EXPECT_EQ(secondOfLangPair(packLangPair(110, 1)), 1);
}
