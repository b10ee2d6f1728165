// The kept prepared lines: what is kept is found again byte for byte, under the key it was kept
// by only; the budget bounds it, and a cache that cannot keep a line leaves it to be made again.

#include "engine/index/FormattedLines.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

FormattedLines::Facts factsOf(const std::string& text, int16_t partOfSpeech = 0, bool common = false)
{
    return { static_cast<int64_t>(text.size()), partOfSpeech, common };
}

// The line found for the key, or "(none)".
std::string found(const FormattedLines& lines, uint64_t key, int64_t capacity = 512)
{
    std::vector<char> output(static_cast<size_t>(capacity) + 1, 'x');
    const auto facts = lines.find(key, output.data(), capacity);
    if (!facts)
        return "(none)";
    EXPECT_EQ(output[static_cast<size_t>(facts->length)], '\0');
    return std::string(output.data(), static_cast<size_t>(facts->length));
}

} // namespace

TEST(FormattedLines, FindsWhatWasKeptUnderItsKeyOnly)
{
    FormattedLines lines;
    const std::string line = "\x93\xfa\x96\x7b [\x82\xc9\x82\xd9\x82\xf1] \4(n)\4Japan";
    lines.keep(40, line.data(), factsOf(line, 0x6E, true));
    lines.keep(41, "other", factsOf("other"));
    lines.keep(0, "", factsOf(""));

    char output[512];
    const auto facts = lines.find(40, output, sizeof output);
    ASSERT_TRUE(facts);
    EXPECT_EQ(std::string(output), line);
    EXPECT_EQ(facts->partOfSpeech, 0x6E);
    EXPECT_TRUE(facts->common);

    const struct {
        uint64_t key;
        int64_t capacity;
        std::string expected;
    } cases[] = {
        { 41, 512, "other" },
        { 0, 512, "" }, // the key 0 and an empty line are kept like any other
        { 42, 512, "(none)" }, // never kept
        { 40 + (uint64_t { 1 } << 40), 512, "(none)" }, // another format of the same offset
        { 41, 5, "(none)" }, // no room for the NUL: made again
        { 41, 6, "other" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(found(lines, row.key, row.capacity), row.expected) << row.key;

    // The first line kept for a key stays.
    lines.keep(41, "changed", factsOf("changed"));
    EXPECT_EQ(found(lines, 41), "other");
    lines.clear();
    EXPECT_EQ(found(lines, 40), "(none)");
    EXPECT_EQ(lines.heldBytes(), 0);
}

TEST(FormattedLines, KeepsNoMoreThanItsBudget)
{
    const std::string line(100, 'a');
    for (const int64_t budget : { int64_t { 0 }, int64_t { 200 * 1024 }, int64_t { 1 << 20 } }) {
        FormattedLines lines(budget);
        int kept = 0;
        for (uint64_t key = 0; key < 20000; ++key) {
            lines.keep(key * 4, line.data(), factsOf(line));
            kept += found(lines, key * 4) == line ? 1 : 0;
        }
        EXPECT_LE(lines.heldBytes(), budget) << budget;
        // Lines past the budget are simply not kept; those kept are still found.
        EXPECT_LT(kept, 20000) << budget;
        if (budget > 0)
            EXPECT_GT(kept, budget / 1024) << budget;
        else
            EXPECT_EQ(kept, 0);
    }
}

TEST(FormattedLines, ThreadsKeepingAndFindingAtOnceSeeWholeLines)
{
    FormattedLines lines;
    const auto lineOf = [](uint64_t key) { return std::string(key % 97 + 1, char('a' + key % 26)); };
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (size_t thread = 0; thread < wrong.size(); ++thread) {
        threads.emplace_back([&, thread] {
            for (uint64_t key = 0; key < 20000; ++key) {
                const std::string line = lineOf(key);
                const std::string seen = found(lines, key);
                if (seen != "(none)" && seen != line)
                    ++wrong[thread];
                lines.keep(key, line.data(), factsOf(line));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
    for (const uint64_t key : { 0, 1, 96, 19999 })
        EXPECT_EQ(found(lines, key), lineOf(key));
}
