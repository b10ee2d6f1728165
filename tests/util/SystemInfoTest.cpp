/*
 * Checks the process memory figures, the memory log line and the sleep helper on the running Linux
 * host. The free-memory figure is held against a separate reading of /proc/meminfo, so the
 * expected value varies with the machine.
 */
#include "util/process/SystemInfo.h"

#include "LogTestEnvironment.h"
#include "util/process/Timing.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

uint64_t memAvailableBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    // A line without a unit, such as HugePages_Total, puts the three reads out of step and ends
    // the loop. MemAvailable stands near the top and is met before that.
    while (meminfo >> name >> kilobytes >> unit) {
        if (name == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

} // namespace

TEST(SystemInfo, ResidentMemoryIsAPlausibleByteCount)
{
    const int64_t resident = appResidentBytes();
    // The lower bound catches a wrong unit: 50 MiB given in kilobytes would be 51200, far below
    // 1048576.
    EXPECT_GT(resident, 1 << 20);
    EXPECT_LT(resident, int64_t(1) << 40);
}

// The figure is 64-bit: hosts with more than 4 GiB available used to see it cut.
TEST(SystemInfo, FreeMemoryIsTheWholeAvailableFigure)
{
    const uint64_t expected = memAvailableBytes();
    ASSERT_GT(expected, 0u) << "this kernel reports no MemAvailable";
    const uint64_t free = freeMemoryBytes(nullptr);
    // The two readings are taken at different moments, so a gap of 5% is allowed.
    EXPECT_NEAR(static_cast<double>(free), static_cast<double>(expected), expected * 0.05);
    if (expected <= (uint64_t(1) << 32))
        GTEST_SKIP() << "less than 4 GiB available: the 64-bit case is not exercised";
    EXPECT_GT(free, uint64_t(1) << 32);
}

TEST(SystemInfo, FreeMemoryWithALabelLogsBothFiguresInMegabytes)
{
    LogTestEnvironment environment(true);
    freeMemoryBytes("after load");
    const std::string text = environment.logText();
    EXPECT_TRUE(std::regex_search(
        text, std::regex("after load: free: \\d+\\.\\d{3} used_by_app: \\d+\\.\\d{3}M $")))
        << text;
}

TEST(SystemInfo, SleepBlocksForPositiveFiniteDurationsOnly)
{
    double start = currentTimeSeconds();
    sleepSeconds(0.02);
    EXPECT_GE(currentTimeSeconds() - start, 0.02);

    start = currentTimeSeconds();
    for (const double seconds :
        { 0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity() })
        sleepSeconds(seconds);
    // An infinite sleep would never reach this line.
    EXPECT_LT(currentTimeSeconds() - start, 1.0);
}
