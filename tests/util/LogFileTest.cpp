/*
 * Runs the log functions against a temporary preferences file and state folder and checks what
 * ends up on disk. Each test first builds a LogTestEnvironment, which sets the preference and
 * resets the log state kept by the process. After that, opening the log again counts as the same
 * launch until resetLogFileStateForTesting is called. The trimming tests write an old log before
 * the first open, because that is the open that trims.
 */
#include "util/process/LogFile.h"

#include "LogTestEnvironment.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kStartPrefix = "\n\nYomira started at: ";

// Launch blocks as earlier runs wrote them, padded to the given size.
std::string oldLog(size_t size, const std::vector<std::pair<size_t, std::string>>& insertions)
{
    std::string log(size, '.');
    // Overwrites in place, so the size stays as given while each text ends before it; the filler
    // has no line breaks, so start lines appear only where they are put.
    for (const auto& [offset, text] : insertions)
        log.replace(offset, text.size(), text);
    return log;
}

// Opens the log as a launch does and writes nothing else.
void launch()
{
    FILE* log = openLogFile();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(log, nullptr);
    std::fclose(log);
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST(LogFile, FirstOpenOfALaunchAppendsOneDatedStartLine)
{
    LogTestEnvironment environment(true);
    {
        // The inner block ends the stream before logPrintf writes, so the buffered line reaches
        // the file first.
        const LogStream log = openLogStream();
        ASSERT_TRUE(log);
        std::fputs("search: 3 hits\n", log.get());
    }
    logPrintf("loaded %d dictionaries\n", 2);

    const std::string text = environment.logText();
    // regex_match has to cover the whole text, so a second start line or any stray output fails
    // too.
    EXPECT_TRUE(std::regex_match(text,
        std::regex("\n\nYomira started at: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\n"
                   "search: 3 hits\nloaded 2 dictionaries\n")))
        << text;
}

TEST(LogFile, OffOrAbsentPreferenceOpensNothingAndCreatesNoFile)
{
    // The first round leaves the preference absent, the second stores it as off.
    for (const bool setOff : { false, true }) {
        LogTestEnvironment environment(false);
        if (setOff)
            environment.setLogging(false);
        EXPECT_EQ(openLogFile(), nullptr);
        logPrintf("lost\n");
        EXPECT_FALSE(std::filesystem::exists(environment.stateHome()));
        EXPECT_FALSE(std::filesystem::exists(environment.folder() / "home" / ".local"));
    }
}

TEST(LogFile, PreferenceIsReadOncePerLaunch)
{
    LogTestEnvironment environment(false);
    EXPECT_EQ(openLogFile(), nullptr);
    environment.setLogging(true);
    // Still null: the answer of the first open is remembered although the preference is now on.
    EXPECT_EQ(openLogFile(), nullptr);

    resetLogFileStateForTesting(); // the next launch
    launch();
    // Turning logging off now changes nothing either: the second open succeeds, and it adds no
    // start line, hence the count of 1.
    environment.setLogging(false);
    launch();
    EXPECT_EQ(countOf(environment.logText(), kStartPrefix), 1u);
}

TEST(LogFile, FallsBackToTheHomeStateFolderWithoutAnAbsoluteXdgStateHome)
{
    // The cast gives both list elements one type, without which the loop would not compile.
    for (const char* stateHome : { static_cast<const char*>(nullptr), "relative/state" }) {
        // Comes before the variable is changed, since the constructor sets XDG_STATE_HOME itself;
        // the destructor puts the old value back.
        LogTestEnvironment environment(true);
        if (stateHome)
            setenv("XDG_STATE_HOME", stateHome, 1);
        else
            unsetenv("XDG_STATE_HOME");
        launch();
        EXPECT_TRUE(std::filesystem::is_regular_file(
            environment.folder() / "home" / ".local" / "state" / "Yomira" / "yomira.log"));
    }
}

struct TrimCase {
    const char* name;
    std::string oldText;
    std::string kept;
};

TEST(LogFile, FirstOpenTrimsToWholeLaunchBlocksOfTheLast32768Bytes)
{
    const std::string start1 = "\n\nYomira started at: 2024-01-01 10:00:00 +0000\nfirst\n";
    const std::string start2 = "\n\nYomira started at: 2024-01-02 10:00:00 +0000\nsecond\n";
    // 7232, the offset of the first byte that belongs to the last 32768.
    const size_t tailStart = 40000 - 32768;

    const std::string exactly32768 = oldLog(32768, { { 0, start1 } });
    const std::string twoBlocksInTail
        = oldLog(40000, { { 100, start1 }, { 9000, start1 }, { 20000, start2 } });
    const std::string noBlockInTail = oldLog(40000, { { 100, start1 } });
    // The block starts at 7222, so the cut takes its first ten bytes, the two line breaks and
    // "Yomira s", and the tail begins with "tarted at".
    const std::string blockStraddlingTheCut = oldLog(40000, { { tailStart - 10, start1 } });

    // In the second case the block at 100 lies before 7232 and is dropped. The one at 9000 is the
    // first in the tail, and the + 2 skips its two line breaks, so the kept text begins with
    // "Yomira" and is 30998 bytes long.
    const TrimCase cases[] = {
        { "a log of 32768 bytes stays whole", exactly32768, exactly32768 },
        { "kept from the first start line in the tail", twoBlocksInTail,
            twoBlocksInTail.substr(9000 + 2) },
        { "no start line in the tail keeps the tail", noBlockInTail,
            noBlockInTail.substr(tailStart) },
        { "a start line cut by the tail is not one", blockStraddlingTheCut,
            blockStraddlingTheCut.substr(tailStart) },
    };
    for (const TrimCase& trim : cases) {
        SCOPED_TRACE(trim.name);
        LogTestEnvironment environment(true);
        std::filesystem::create_directories(environment.logPath().parent_path());
        yomira::test::writeFile(environment.logPath(), trim.oldText);

        launch();
        const std::string text = environment.logText();
        // The new start line follows the kept text, so the file must be longer; this also keeps
        // the substr calls below within range.
        ASSERT_GT(text.size(), trim.kept.size());
        EXPECT_EQ(text.substr(0, trim.kept.size()), trim.kept);
        EXPECT_EQ(text.substr(trim.kept.size(), kStartPrefix.size()), kStartPrefix);
    }
}

TEST(LogFile, TrimmingHappensOncePerLaunch)
{
    LogTestEnvironment environment(true);
    std::filesystem::create_directories(environment.logPath().parent_path());
    yomira::test::writeFile(environment.logPath(), std::string(40000, '.'));

    launch();
    const uintmax_t trimmed = std::filesystem::file_size(environment.logPath());
    // The 100 spare bytes leave room for the new start line, which takes 47.
    EXPECT_LT(trimmed, 32768u + 100);
    logPrintf("%s", std::string(40000, '+').c_str());
    launch();
    // Growth by exactly 40000 shows that the second open neither trimmed the file nor added a
    // start line.
    EXPECT_EQ(std::filesystem::file_size(environment.logPath()), trimmed + 40000);

    resetLogFileStateForTesting(); // the next launch trims again
    launch();
    EXPECT_LT(std::filesystem::file_size(environment.logPath()), 32768u + 100);
}
