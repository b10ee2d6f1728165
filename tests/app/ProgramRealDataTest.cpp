// The program itself over real data: started in Japanese with folders of its own, a private
// session bus and a slice of Debian's edict, asked over D-Bus, ended with SIGTERM.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "app/PluginRequest.h"
#include "app/PrefController.h"
#include "app/YomiraBusService.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramRealData.h"
#include "support/TestSupport.h"
#include "util/files/FileManagerUtils.h"
#include "gui/core/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace fs = std::filesystem;

namespace {

using yomira::test::kDebianEdict;
using yomira::test::lookUpInProgram;
using yomira::test::writeEdictSlice;

// The keys a controller of its own writes when it saves the bound globals (beside those it
// writes when it is made).
QStringList boundKeys()
{
    // Declared before the controller, so it is destroyed after it and is in place for the whole of
    // the controller's life.
    const PrivateSettings settings;
    PrefController controller;
    // Taken between construction and saving. A key already present here is dropped from the result
    // even if saveGlobals() writes it again, so only keys that first appear through the save
    // remain.
    const QStringList made = userSettings().allKeys();
    controller.saveGlobals();
    QStringList saved = userSettings().allKeys();
    saved.removeIf([&made](const QString& key) { return made.contains(key); });
    return saved;
}

} // namespace

TEST(ProgramRealData, LooksUpOverDBusSpeaksJapaneseAndSavesTheBoundSettingsOnSigterm)
{
    if (!fs::is_regular_file(kDebianEdict))
        GTEST_SKIP() << kDebianEdict << " is missing: install the edict package (scripts/setup.sh)";
    if (!fs::is_regular_file(resourcesPath().toStdString() + "Dicts/kanjidic"))
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started";
    const QStringList expectedKeys = boundKeys();
    // The exact count also keeps the loop at the end from passing on an empty list. It has to
    // change whenever saving adds a different number of keys.
    ASSERT_EQ(expectedKeys.size(), 30) << expectedKeys.join(" ").toStdString();

    const yomira::test::TempDir home;
    const fs::path dicts = home.path() / "data/Yomira/Dicts";
    fs::create_directories(dicts);
    fs::create_directories(home.path() / "system");
    // An empty gloss must stop the test here, because contains() is true for an empty string and
    // the later check of the answer would then prove nothing.
    const std::optional<std::string> gloss = writeEdictSlice(dicts / "edict");
    ASSERT_TRUE(gloss && !gloss->empty());
    const QString config = QString::fromStdString((home.path() / "config").string());
    const QString settingsFile = config + "/com.yomirax/Yomira.ini";
    {
        // The inner scope matters: the destructor of QSettings writes the file to disk, so the
        // value is there before the program starts.
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("plugin:translateIn", 1);
    }

    // Declared after the bus and the folder, so it goes first. If an ASSERT returns early,
    // QProcess kills the program before its folder and its bus disappear.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&home](const char* name) {
        return QString::fromStdString((home.path() / name).string());
    };
    // These replace inherited values. With "data" as the data home, the slice in data/Yomira/Dicts
    // is found beneath it, while the empty "system" folder hides dictionaries installed on the
    // machine.
    environment.insert("XDG_DATA_HOME", folder("data"));
    environment.insert("XDG_DATA_DIRS", folder("system"));
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_STATE_HOME", folder("state"));
    environment.insert("XDG_CACHE_HOME", folder("cache"));
    // Program and client must share this address: a copy running on the user's own session bus
    // then neither answers nor gets in the way.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANGUAGE", "ja");
    environment.insert("QT_LOGGING_RULES", "yomira.app.debug=true");
    program.setProcessEnvironment(environment);
    // Qt logs to standard error by default; merging the channels lets readAll() return those lines
    // too, for the failure messages and the menu check.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(YOMIRA_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDBusConnection client = bus.connect(QStringLiteral("client"));
    // Lookups need a registered service name, and a started process may still be far from that.
    ASSERT_TRUE(waitUntil(
        [&] { return client.interface()->isServiceRegistered(QLatin1String(kYomiraBusService)); },
        std::chrono::seconds(60)))
        << program.readAll().toStdString();
    // The slice is indexed in the background: ask until it answers.
    QString html;
    // The result of the wait is not tested: after a timeout html is still empty, and the check for
    // the non-empty gloss below fails.
    waitUntil(
        [&] {
            html = lookUpInProgram(client, QStringLiteral("日本"))
                       .value(kReplyResultsKey)
                       .toString();
            return !html.isEmpty();
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(html.contains(QString::fromStdString(*gloss))) << html.left(2000).toStdString();

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(60000));
    // SIGTERM left to its default action would be reported as CrashExit, so NormalExit shows that
    // the program handled the signal. The streamed readAll() runs only on failure, and then leaves
    // no output for the menu check.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    // The menus were translated into the language of LANGUAGE.
    EXPECT_TRUE(QString::fromUtf8(program.readAll()).contains(u"menus: ファイル 編集 表示"));
    // Opened only after the program has ended, so it reads what was saved on exit. Only the
    // presence of the keys is checked, not their values.
    const QSettings saved(settingsFile, QSettings::IniFormat);
    for (const QString& key : expectedKeys)
        EXPECT_TRUE(saved.contains(key)) << key.toStdString();
}

// On an X server, with the graphics card left off (the default), a web page opens in a browser
// window and is shown: its title reaches the window, and the program runs on until it is
// ended (a web view without GL that tried to draw with it crashed here).
TEST(ProgramRealData, WithoutTheGraphicsCardAPageOpensOnX11)
{
    if (qEnvironmentVariable("DISPLAY").isEmpty())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xwininfo is missing (package x11-utils): the window titles cannot be read";
    if (!fs::is_regular_file(resourcesPath().toStdString() + "Dicts/kanjidic"))
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started";
    const yomira::test::TempDir home;
    fs::create_directories(home.path() / "data/Yomira/Dicts");
    fs::create_directories(home.path() / "runtime");
    // The XDG rules want the runtime folder open to its owner alone, which is mode 0700;
    // create_directories() alone would leave it to the umask.
    fs::permissions(home.path() / "runtime", fs::perms::owner_all);
    const fs::path page = home.file("page.html");
    // The title is plain ASCII, so it can be compared byte for byte with the output of xwininfo.
    // The heading's bytes are UTF-8, as the meta tag declares.
    yomira::test::writeFile(page,
        "<html><head><meta charset=\"utf-8\"><title>Drawn without GL</title></head>"
        "<body><h1>\xE7\x8C\xAB</h1></body></html>");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, folder] : { std::pair("XDG_DATA_HOME", "data"),
             std::pair("XDG_CONFIG_HOME", "config"), std::pair("XDG_STATE_HOME", "state"),
             std::pair("XDG_CACHE_HOME", "cache"), std::pair("XDG_RUNTIME_DIR", "runtime") })
        environment.insert(name, QString::fromStdString((home.path() / folder).string()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // Forces X11 even in a Wayland session, where xwininfo could not see a native window.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // An inherited value would choose the GL integration from outside and hide what the program
    // does by default.
    environment.remove("QT_XCB_GL_INTEGRATION");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(YOMIRA_PROGRAM), { QString::fromStdString(page.string()) });
    ASSERT_TRUE(program.waitForStarted(10000));

    // Each call runs xwininfo afresh over the whole window tree, so waitUntil can poll it; a run
    // that doesn't finish within ten seconds counts as not shown.
    const auto titleShown = [] {
        QProcess windows;
        windows.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
        return windows.waitForFinished(10000)
            && windows.readAllStandardOutput().contains("Drawn without GL");
    };
    // EXPECT rather than ASSERT, so that a missing title still lets the test check that the
    // program is alive and end it in the normal way.
    EXPECT_TRUE(waitUntil(titleShown, std::chrono::seconds(90))) << program.readAll().toStdString();
    // The title can arrive before the page is drawn. Two more seconds give a crash while drawing
    // time to show in the process state.
    settle(std::chrono::milliseconds(2000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
}
