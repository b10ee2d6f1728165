/*
 * Checks the clock functions, the CStopwatch mark list, the TimingStats counters and the byte
 * comparison compareNoCase. The timing tests sleep for a few hundredths of a second and assert
 * mostly lower bounds, because a sleep on a busy machine may last much longer. Tests of written
 * output create a LogTestEnvironment first, let the timing code write its lines, and then search
 * the collected log text for them.
 */
#include "util/process/Timing.h"

#include "LogTestEnvironment.h"
#include "util/process/SystemInfo.h"

#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

TEST(TimingDeathTest, FirstElapsedSecondsCallAnswersTheFractionOfTheCurrentSecond)
{
    // A fresh process: the clock's origin is set by the first call of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The condition is folded into the child's exit code because a failed EXPECT inside the child
    // would not be counted by the parent. The bound of 0.019 leaves one millisecond of tolerance
    // on the sleep of 0.02.
    EXPECT_EXIT(
        {
            const double first = elapsedSeconds();
            sleepSeconds(0.02);
            const double second = elapsedSeconds();
            std::exit(first >= 0 && first < 1 && second >= first + 0.019 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Timing, StopwatchSecondsMeasureFromTheGivenOrTheProcessStart)
{
    // This must come before start is taken: the comparison at the end needs the stopwatch's origin
    // to be no later than start.
    startStopwatch();
    const double start = currentTimeSeconds();
    sleepSeconds(0.02);
    EXPECT_GE(stopwatchSeconds(-1), 0.02);
    EXPECT_GE(stopwatchSeconds(start), 0.02);
    // In this order: the two arguments of one call may be evaluated either way round.
    const double sinceStart = stopwatchSeconds(start);
    const double sinceStopwatch = stopwatchSeconds(-1);
    // The stopwatch has the earlier origin and is also read later, so its value can only be the
    // larger or equal one.
    EXPECT_LE(sinceStart, sinceStopwatch);
}

TEST(Stopwatch, MarksCountFromTheFirstMarkAndStopAtOneHundred)
{
    CStopwatch stopwatch;
    stopwatch.ResetMarks();
    stopwatch.AddMark("first");
    sleepSeconds(0.01);
    // A null label is accepted and reads back as an empty string.
    stopwatch.AddMark(nullptr);
    EXPECT_EQ(stopwatch.GetMark(0), 0);
    EXPECT_GE(stopwatch.GetMark(1), 0.01);
    EXPECT_EQ(stopwatch.GetLabel(0), "first");
    EXPECT_EQ(stopwatch.GetLabel(1), "");

    // Two marks exist already, so these 98 fill the list to 100. The next one is dropped without
    // replacing anything, which leaves index 99 labelled "more".
    for (int i = 2; i < 100; ++i)
        stopwatch.AddMark("more");
    stopwatch.AddMark("ignored");
    EXPECT_EQ(stopwatch.GetMarkCount(), 100);
    EXPECT_EQ(stopwatch.GetLabel(99), "more");
}

TEST(Stopwatch, LongLabelsKeepTheirFirst255Bytes)
{
    CStopwatch stopwatch;
    // The label has 300 bytes and changes letter right at the limit, so a cut one byte too late
    // would show a 'b'.
    const std::string label = std::string(255, 'a') + std::string(45, 'b');
    stopwatch.AddMark(label.c_str());
    EXPECT_EQ(stopwatch.GetLabel(0), std::string(255, 'a'));
}

// A round's first mark is 0; the mark after it used to be dropped from the dump.
TEST(Stopwatch, DumpWritesEveryMarkWithItsDifferenceAfterAZeroMark)
{
    LogTestEnvironment environment(true);
    CStopwatch stopwatch;
    stopwatch.ResetMarks();
    stopwatch.AddMark("open");
    sleepSeconds(0.01);
    stopwatch.AddMark("read");
    stopwatch.DumpMarks();
    // Dumping also empties the list, so a second dump writes only marks added since.
    EXPECT_EQ(stopwatch.GetMarkCount(), 0);

    stopwatch.AddMark("close"); // the origin stays: the difference is from "read"
    stopwatch.DumpMarks();

    const std::string text = environment.logText();
    EXPECT_NE(text.find("\nopen: 0.000 s"), std::string::npos) << text;
    // The line holds the time since the first mark and, in parentheses, the time since the mark
    // before it. The leading newline ties the label to the start of a log line.
    EXPECT_TRUE(
        std::regex_search(text, std::regex("\nread: \\d+\\.\\d{3} s \\(\\d+\\.\\d{3}\\)\n")))
        << text;
    EXPECT_TRUE(
        std::regex_search(text, std::regex("\nclose: \\d+\\.\\d{3} s \\(\\d+\\.\\d{3}\\)\n")))
        << text;
}

TEST(Stopwatch, ProfileMarkDumpsTheSharedProfilerOnRequest)
{
    LogTestEnvironment environment(true);
    profileMark("startup", false);
    // With false the mark is only stored. The next call with true writes it together with its own
    // mark.
    EXPECT_EQ(environment.logText().find("startup"), std::string::npos);
    profileMark("window", true);
    const std::string text = environment.logText();
    EXPECT_NE(text.find("\nstartup: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nwindow: "), std::string::npos) << text;
}

TEST(TimingStatsTest, StopCountsOnlyMeasuredBytesAndResetKeepsTheReportTime)
{
    TimingStats stats;
    stats.Start();
    EXPECT_GT(stats.startMemory, 0);
    EXPECT_EQ(stats.start, stats.lapStart);

    sleepSeconds(0.01);
    // Zero bytes still add the interval to seconds, but do not count as an item.
    const double interval = stats.Stop(0, nullptr);
    EXPECT_GE(interval, 0.01);
    EXPECT_EQ(stats.seconds, interval);
    EXPECT_EQ(stats.count, 0);
    EXPECT_EQ(stats.bytes, 0);

    stats.Restart();
    stats.Stop(4096, nullptr);
    EXPECT_EQ(stats.count, 1);
    EXPECT_EQ(stats.bytes, 4096);
    // The second interval has no sleep in it, so this holds because Restart keeps the seconds
    // gathered so far and Stop adds to them.
    EXPECT_GE(stats.seconds, interval);

    stats.reportTime = 2;
    stats.Reset();
    EXPECT_EQ(stats.count, 0);
    EXPECT_EQ(stats.seconds, 0);
    // Reset leaves reportTime alone; it is Start that sets it back to 0.
    EXPECT_EQ(stats.reportTime, 2);
    stats.Start();
    EXPECT_EQ(stats.reportTime, 0);
}

TEST(TimingStatsTest, LabelledStopsAndLapsWriteStatisticsLines)
{
    LogTestEnvironment environment(true);
    TimingStats stats;
    stats.Start();
    stats.Stop(100, "edict");
    // A lap without a label is written under the name "x".
    stats.Lap(nullptr);
    const std::string text = environment.logText();
    EXPECT_NE(text.find("\nedict: "), std::string::npos) << text;
    EXPECT_NE(text.find("1 items, 100 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("\nx: "), std::string::npos) << text;
    EXPECT_GT(stats.reportTime, 0);
}

TEST(CompareNoCase, LowersAsciiOnlyAndDoesNotStopAtZeroBytes)
{
    struct Case {
        std::string a, b;
        size_t n;
        int expected;
    };
    // The result is the difference of the first two lowered bytes that differ, or 0 if the first n
    // agree: "ABC" and "abd" give 'c' - 'd', which is -1, for n = 3 but 0 for n = 2. The strings
    // with a zero byte need an explicit length, or they would end at it. '[' and '{' are 0x20
    // apart just as 'A' and 'a' are, so folding by that bit without a letter check would make them
    // equal.
    const Case cases[] = {
        { "ABC", "abd", 3, 'c' - 'd' },
        { "ABC", "abd", 2, 0 },
        { std::string("a\0b", 3), std::string("A\0c", 3), 3, 'b' - 'c' },
        { "\xC4", "\xE4", 1, 0xC4 - 0xE4 }, // bytes above ASCII are not folded
        { "[", "{", 1, '[' - '{' },
        { "x", "y", 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareNoCase(c.a.data(), c.b.data(), c.n), c.expected) << c.a << " / " << c.b;
}
