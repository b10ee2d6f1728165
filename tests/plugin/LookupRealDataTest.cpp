// yomira-lookup with the program itself on a slice of Debian's edict: the stopped program is
// started by the look-up and the popup shows the gloss grep finds.

#include <signal.h>

#include <filesystem>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "plugin/LookupController.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramRealData.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using yomira::test::ScopedEnvironmentVariable;

// Runs the real program twice on one private bus and one temporary home. The first run, started
// here, indexes the slice and is stopped; the second is started by LookupController, which finds
// no owner of the name on the bus. A missing dictionary or bus daemon skips the test instead of
// failing it.
TEST(LookupRealData, StartsTheStoppedProgramAndShowsTheGlossOfTheWord)
{
    if (!fs::is_regular_file(yomira::test::kDebianEdict))
        GTEST_SKIP() << yomira::test::kDebianEdict
                     << " is missing: install the edict package (scripts/setup.sh)";
    // Two levels up from the program: /b/bin/yomira gives /b/share/yomira/Dicts/kanjidic.
    const fs::path kanjidic
        = fs::path(YOMIRA_PROGRAM).parent_path().parent_path() / "share/yomira/Dicts/kanjidic";
    if (!fs::is_regular_file(kanjidic))
        GTEST_SKIP() << kanjidic << " is missing: run scripts/setup.sh, then build";
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started";

    const yomira::test::TempDir home;
    fs::create_directories(home.path() / "data/Yomira/Dicts");
    fs::create_directories(home.path() / "system");
    const std::optional<std::string> gloss
        = yomira::test::writeEdictSlice(home.path() / "data/Yomira/Dicts/edict");
    // An empty gloss would be contained in any text, so the popup check below would prove nothing.
    ASSERT_TRUE(gloss && !gloss->empty());
    const auto folder = [&home](const char* name) { return (home.path() / name).string(); };
    {
        // The block ends the QSettings object, whose destructor writes the file out before the
        // program is started.
        QSettings settings(QString::fromStdString(folder("config") + "/com.yomirax/Yomira.ini"),
            QSettings::IniFormat);
        settings.setValue("plugin:translateIn", 1);
    }
    // The program the helper starts inherits these.
    const ScopedEnvironmentVariable data("XDG_DATA_HOME", folder("data"));
    // An empty folder in place of the system's data folders, so that the dictionaries come from
    // this home and not from the machine.
    const ScopedEnvironmentVariable system("XDG_DATA_DIRS", folder("system"));
    const ScopedEnvironmentVariable config("XDG_CONFIG_HOME", folder("config"));
    const ScopedEnvironmentVariable state("XDG_STATE_HOME", folder("state"));
    const ScopedEnvironmentVariable cache("XDG_CACHE_HOME", folder("cache"));
    const ScopedEnvironmentVariable session(
        "DBUS_SESSION_BUS_ADDRESS", bus.address().toStdString());
    QDBusConnection client = bus.connect(QStringLiteral("client"));

    // A first run indexes the slice, which happens in the background; then the program stops.
    {
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(YOMIRA_PROGRAM), {});
        ASSERT_TRUE(first.waitForStarted(10000));
        // Each poll is a real look-up; an empty answer means the index isn't ready yet.
        ASSERT_TRUE(eventually(
            [&] {
                return !yomira::test::lookUpInProgram(client, QStringLiteral("日本")).isEmpty();
            },
            180s));
        first.terminate(); // SIGTERM: saves the set and its index
        // QProcess kills a child that still runs when it is destroyed, which would cut the saving
        // short.
        ASSERT_TRUE(first.waitForFinished(60000));
    }
    // The bus may drop the name a little after the process ends; while it is registered, the
    // look-up would have no reason to start the program.
    ASSERT_TRUE(eventually(
        [&] {
            return !client.interface()->isServiceRegistered(QLatin1String(kApplicationService));
        },
        10s));

    LookupController controller(client,
        LookupOptions {
            .applicationProgram = QStringLiteral(YOMIRA_PROGRAM), .launchTimeout = 60s });
    controller.request(QStringLiteral("日本"));
    const bool shown = eventually([&] { return controller.popup().isVisible(); }, 90s);
    // The program the look-up started is ended by its process id.
    const QDBusReply<uint> pid = client.interface()->servicePid(QLatin1String(kApplicationService));
    // Comes before the assertion on shown, which returns from the test when it fails and would
    // leave the program running.
    if (pid.isValid())
        ::kill(pid.value(), SIGTERM);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(controller.popup().browser().toPlainText().contains(QString::fromStdString(*gloss)))
        << controller.popup().browser().toPlainText().left(1000).toStdString();
    EXPECT_EQ(controller.popup().title(), QStringLiteral("Search in Yomira: 日本"));
    if (const QByteArray grabs = qgetenv("YOMIRA_GRAB_DIR"); !grabs.isEmpty())
        controller.popup().grab().save(
            QString::fromUtf8(grabs) + QStringLiteral("/lookup-popup-edict.png"));
    // Its folders go with the test: it must have ended first.
    if (pid.isValid()) {
        // Signal 0 delivers nothing and only tests whether the process exists, so a nonzero result
        // means it is gone.
        EXPECT_TRUE(eventually([&] { return ::kill(pid.value(), 0) != 0; }, 60s));
    }
}
