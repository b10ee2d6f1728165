#include "util/process/LogFile.h"

#include "util/process/Defaults.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace {

// Earlier launches keep at most this many bytes of the file.
constexpr off_t kKeptBytes = 32768;
constexpr std::string_view kStartMark = "Yomira started at";

enum class Logging { NotRead, Off, On };

// Set by the first call of a launch; the lock only guards that first call against a second
// thread making its own first call at the same time.
struct LogFileState {
    std::mutex lock;
    Logging logging = Logging::NotRead;
    std::string path;
};

LogFileState& logFileState()
{
    static LogFileState state;
    return state;
}

// A relative XDG_STATE_HOME is invalid and ignored, as the base-directory rules ask.
std::filesystem::path logFolder()
{
    if (const char* stateHome = std::getenv("XDG_STATE_HOME"); stateHome && stateHome[0] == '/')
        return std::filesystem::path(stateHome) / "Yomira";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "Yomira";
    return {};
}

// The log's path with its folder created, or empty when neither can be had yet.
std::string formLogPath()
{
    const std::filesystem::path folder = logFolder();
    if (folder.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {};
    return (folder / "yomira.log").string();
}

std::string currentDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[64] = "";
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

// Trims the file to whole launch blocks from its tail and appends this launch's start line.
// False when the file cannot be opened or created anew.
bool startLaunchBlock(const std::string& path)
{
    FILE* log = std::fopen(path.c_str(), "a+");
    if (!log)
        return false;
    fseeko(log, 0, SEEK_END);
    const off_t size = ftello(log);
    if (size > kKeptBytes) {
        std::string tail(kKeptBytes, '\0');
        fseeko(log, size - kKeptBytes, SEEK_SET);
        tail.resize(std::fread(tail.data(), 1, tail.size(), log));
        std::fclose(log);
        std::remove(path.c_str());
        log = std::fopen(path.c_str(), "a+");
        if (!log)
            return false;
        // A launch block cut in the middle is dropped, unless the tail holds no whole one.
        const size_t blockStart = tail.find(kStartMark);
        const std::string_view kept
            = std::string_view(tail).substr(blockStart == std::string::npos ? 0 : blockStart);
        std::fwrite(kept.data(), 1, kept.size(), log);
    }
    std::fprintf(log, "\n\nYomira started at: %s\n", currentDateText().c_str());
    std::fclose(log);
    return true;
}

} // namespace

FILE* openLogFile()
{
    std::string path;
    {
        LogFileState& state = logFileState();
        std::lock_guard guard(state.lock);
        if (state.logging == Logging::NotRead)
            state.logging = defaultsBoolForKey(QStringLiteral("common:sEnableLog")) ? Logging::On
                                                                                    : Logging::Off;
        if (state.logging == Logging::Off)
            return nullptr;
        if (state.path.empty()) {
            // A path that cannot be formed yet is tried again by the next call; once formed it is
            // kept even when the set-up below fails, so the set-up runs once per launch.
            state.path = formLogPath();
            if (!state.path.empty() && !startLaunchBlock(state.path))
                return nullptr;
        }
        path = state.path;
    }
    if (path.empty())
        return nullptr;
    return std::fopen(path.c_str(), "a+");
}

LogStream openLogStream()
{
    return LogStream(openLogFile());
}

void logPrintf(const char* format, ...)
{
    const LogStream log = openLogStream();
    if (!log)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log.get(), format, arguments);
    va_end(arguments);
}

void resetLogFileStateForTesting()
{
    LogFileState& state = logFileState();
    std::lock_guard guard(state.lock);
    state.logging = Logging::NotRead;
    state.path.clear();
}
