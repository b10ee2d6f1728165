/*
 * Points QSettings, XDG_STATE_HOME and HOME into a temporary folder while an object lives, and
 * puts the saved variables back in the destructor. The log state is reset at both ends, so no
 * remembered answer passes from one test to the next. These settings belong to the whole process,
 * so two objects alive at once would redirect each other.
 */
#pragma once

// A private preferences file and log folder for one test, so that tests never read the user's
// preferences nor write the user's log; restores the environment when it goes.

#include "support/ProcessSettings.h"
#include "support/TestSupport.h"
#include "util/process/Defaults.h"
#include "util/process/LogFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <QSettings>
#include <QStandardPaths>

class LogTestEnvironment {
public:
    // The old values are saved by the initializers, before the body overwrites them. The
    // preference is written last, once QSettings points to the temporary folder; with false
    // nothing is written and the key stays absent.
    explicit LogTestEnvironment(bool loggingOn)
        : mOldStateHome(environment("XDG_STATE_HOME"))
        , mOldHome(environment("HOME"))
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
            QString::fromStdString(mFolder.file("config").string()));
        setenv("XDG_STATE_HOME", stateHome().c_str(), 1);
        setenv("HOME", mFolder.file("home").c_str(), 1);
        resetLogFileStateForTesting();
        if (loggingOn)
            setLogging(true);
    }

    ~LogTestEnvironment()
    {
        restore("XDG_STATE_HOME", mOldStateHome);
        restore("HOME", mOldHome);
        restoreProcessSettingsFolder();
        resetLogFileStateForTesting();
    }

    LogTestEnvironment(const LogTestEnvironment&) = delete;
    LogTestEnvironment& operator=(const LogTestEnvironment&) = delete;

    void setLogging(bool on) { defaultsSetObjectForKey(on, QStringLiteral("common:sEnableLog")); }

    std::filesystem::path folder() const { return mFolder.path(); }
    std::filesystem::path stateHome() const { return mFolder.file("state"); }
    std::filesystem::path logPath() const { return stateHome() / "Yomira" / "yomira.log"; }

    // A missing log gives an empty string, not an error.
    std::string logText() const
    {
        std::ifstream in(logPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Tells an unset variable from an empty one, so that restore can unset it again.
    static std::optional<std::string> environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Declared first, so it outlives the destructor body that redirects everything away from it.
    yomira::test::TempDir mFolder;
    std::optional<std::string> mOldStateHome;
    std::optional<std::string> mOldHome;
};
