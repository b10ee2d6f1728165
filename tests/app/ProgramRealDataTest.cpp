// The program itself over real data: started in Japanese with folders of its own, a private
// session bus and a slice of Debian's edict, asked over D-Bus, ended with SIGTERM.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "PrivateSessionBus.h"
#include "app/PluginRequest.h"
#include "app/PrefController.h"
#include "app/YomiraBusService.h"
#include "support/TestSupport.h"
#include "util/files/FileManagerUtils.h"
#include "util/gui/GuiTestSupport.h"
#include "util/process/Defaults.h"

namespace fs = std::filesystem;

namespace {

constexpr char kEdict[] = "/usr/share/edict/edict";
const std::string kNihonEuc = "\xc6\xfc\xcb\xdc "; // "日本 " in EUC-JP

// The header, the first lines and every 日本 entry of Debian's edict; the first gloss of the
// 日本 line marked (P), the way grep shows it: "日本 [にほん] /(n) Japan/(P)/" gives "Japan".
std::optional<std::string> writeEdictSlice(const fs::path& target)
{
    std::ifstream source(kEdict, std::ios::binary);
    std::ofstream slice(target, std::ios::binary);
    std::optional<std::string> gloss;
    std::string line;
    for (int number = 0; std::getline(source, line); ++number) {
        const bool nihon = line.rfind(kNihonEuc, 0) == 0;
        if (number < 2000 || nihon)
            slice << line << '\n';
        if (nihon && line.find("/(P)/") != std::string::npos) {
            std::string rest = line.substr(line.find(" /") + 2);
            while (!rest.empty() && rest[0] == '(')
                rest = rest.substr(rest.find(") ") + 2);
            gloss = rest.substr(0, rest.find('/'));
        }
    }
    return gloss;
}

// The keys a controller of its own writes when it saves the bound globals (beside those it
// writes when it is made).
QStringList boundKeys()
{
    const PrivateSettings settings;
    PrefController controller;
    const QStringList made = userSettings().allKeys();
    controller.saveGlobals();
    QStringList saved = userSettings().allKeys();
    saved.removeIf([&made](const QString& key) { return made.contains(key); });
    return saved;
}

QVariantMap lookUp(QDBusConnection& bus, const QString& word)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kYomiraBusService),
        QLatin1String(kYomiraBusPath), QLatin1String(kYomiraBusInterface),
        QStringLiteral("searchInYomira"));
    call.setArguments(
        { QStringLiteral("test"), QVariantMap { { QLatin1String(kRequestWordKey), word } } });
    const QDBusMessage reply = bus.call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().first().value<QDBusArgument>());
}

} // namespace

TEST(ProgramRealData, LooksUpOverDBusSpeaksJapaneseAndSavesTheBoundSettingsOnSigterm)
{
    if (!fs::is_regular_file(kEdict))
        GTEST_SKIP() << kEdict << " is missing: install the edict package (scripts/setup.sh)";
    if (!fs::is_regular_file(resourcesPath().toStdString() + "Dicts/kanjidic"))
        GTEST_SKIP() << "the generated kanjidic is missing: run scripts/setup.sh, then build";
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started";
    const QStringList expectedKeys = boundKeys();
    ASSERT_EQ(expectedKeys.size(), 30) << expectedKeys.join(" ").toStdString();

    const yomira::test::TempDir home;
    const fs::path dicts = home.path() / "data/Yomira/Dicts";
    fs::create_directories(dicts);
    fs::create_directories(home.path() / "system");
    const std::optional<std::string> gloss = writeEdictSlice(dicts / "edict");
    ASSERT_TRUE(gloss && !gloss->empty());
    const QString config = QString::fromStdString((home.path() / "config").string());
    const QString settingsFile = config + "/com.yomirax/Yomira.ini";
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("plugin:translateIn", 1);
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&home](const char* name) {
        return QString::fromStdString((home.path() / name).string());
    };
    environment.insert("XDG_DATA_HOME", folder("data"));
    environment.insert("XDG_DATA_DIRS", folder("system"));
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("XDG_STATE_HOME", folder("state"));
    environment.insert("XDG_CACHE_HOME", folder("cache"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANGUAGE", "ja");
    environment.insert("QT_LOGGING_RULES", "yomira.app.debug=true");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(YOMIRA_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    QDBusConnection client = bus.connect(QStringLiteral("client"));
    ASSERT_TRUE(waitUntil(
        [&] { return client.interface()->isServiceRegistered(QLatin1String(kYomiraBusService)); },
        std::chrono::seconds(60)))
        << program.readAll().toStdString();
    // The slice is indexed in the background: ask until it answers.
    QString html;
    waitUntil(
        [&] {
            html = lookUp(client, QStringLiteral("日本")).value(kReplyResultsKey).toString();
            return !html.isEmpty();
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(html.contains(QString::fromStdString(*gloss))) << html.left(2000).toStdString();

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    // The menus were translated into the language of LANGUAGE.
    EXPECT_TRUE(QString::fromUtf8(program.readAll()).contains(u"menus: ファイル 編集 表示"));
    const QSettings saved(settingsFile, QSettings::IniFormat);
    for (const QString& key : expectedKeys)
        EXPECT_TRUE(saved.contains(key)) << key.toStdString();
}
