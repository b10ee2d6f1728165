// Entry texts read in runs: a run holds exactly the bytes of the entries it took in, and
// never one that the data cannot give whole, so that such an entry is still read on its own
// and fails its search.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "formats/stardict/StarDict.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

constexpr int64_t kDataSize = 10000;

std::string patternedData()
{
    std::string bytes;
    for (int64_t at = 0; at < kDataSize; ++at)
        bytes.push_back(static_cast<char>('a' + at % 23));
    return bytes;
}

} // namespace

TEST(StarDictDataRun, HoldsTheEntriesThatLieCloseTogetherAndNothingTheDataCannotGive)
{
    using Span = DataRun::Span;
    constexpr auto kGap = static_cast<uint32_t>(DataRun::kGap);
    struct Case {
        const char* name;
        std::vector<Span> spans; // in the order they are asked for, the run read at the first
        std::vector<bool> held;
    };
    const Case cases[] = {
        { "neighbours", { { 0, 10 }, { 20, 5 }, { 22, 8 } }, { true, true, true } },
        { "alone", { { 0, 10 } }, { false } },
        { "gap at the limit", { { 0, 10 }, { 10 + kGap, 5 } }, { true, true } },
        { "gap past the limit", { { 0, 10 }, { 11 + kGap, 5 } }, { false, false } },
        { "before the first", { { 100, 10 }, { 50, 10 } }, { false, false } },
        { "too many bytes", { { 0, 10 }, { 100, static_cast<uint32_t>(DataRun::kMaxBytes) } },
            { false, false } },
        { "past the end", { { 9990, 5 }, { 9995, 10 } }, { true, false } },
        { "empty past the end", { { 9990, 5 }, { 10001, 0 } }, { true, false } },
        { "empty at the end", { { 9990, 5 }, { 10000, 0 } }, { true, true } },
        // A lone entry leaves the run empty, which holds no empty entry either: one past the
        // end must fail its own read.
        { "empty alone past the end", { { 20000, 0 } }, { false } },
    };
    TempDir dir;
    const std::filesystem::path path = dir.path() / "run.dict";
    const std::string data = patternedData();
    writeFile(path, data);
    DZFile file;
    ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRun run;
        run.read(file, c.spans, 0);
        for (size_t i = 0; i < c.spans.size(); ++i) {
            const std::optional<std::string_view> entry
                = run.entry(c.spans[i].offset, c.spans[i].size);
            EXPECT_EQ(entry.has_value(), c.held[i]) << i;
            if (entry) {
                EXPECT_EQ(*entry, data.substr(c.spans[i].offset, c.spans[i].size)) << i;
            }
        }
    }
}

TEST(StarDictDataRun, ADataFileCutSinceOpeningGivesNoRun)
{
    TempDir dir;
    const std::filesystem::path path = dir.path() / "cut.dict";
    writeFile(path, patternedData());
    DZFile file;
    ASSERT_GE(file.Open(path.c_str(), O_RDONLY), 0);
    std::filesystem::resize_file(path, 100);
    const std::vector<DataRun::Span> spans = { { 0, 10 }, { 50, 200 } };
    DataRun run;
    run.read(file, spans, 0);
    EXPECT_FALSE(run.entry(0, 10));
    EXPECT_FALSE(run.entry(50, 200));
}
