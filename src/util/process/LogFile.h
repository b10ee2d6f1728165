#pragma once

// The diagnostic log, $XDG_STATE_HOME/Yomira/yomira.log (default ~/.local/state/Yomira),
// written only while the preference "common:sEnableLog" was on when the process first asked
// for it. The first open of a launch trims the file to whole launch blocks from its last
// 32768 bytes and appends the line "\n\nYomira started at: 2024-05-01 09:30:00 +0900\n".

#include <cstdio>
#include <memory>

// An open stream positioned for appending, or null when logging is off or the file cannot be
// opened. The caller writes its line and closes the stream before returning.
FILE* openLogFile();

struct LogFileCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};
using LogStream = std::unique_ptr<FILE, LogFileCloser>;

// openLogFile with the stream closed by its owner.
LogStream openLogStream();

// Writes one formatted text to the log (open, write, close); nothing when logging is off.
void logPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Forgets the enable flag and the path, as at a new launch.
void resetLogFileStateForTesting();
