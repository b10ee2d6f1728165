#include "app/PluginRequest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <gtest/gtest.h>

#include "app/YomiraBusService.h"
#include "dictset/DictCenter.h"
#include "engine/EngineGlobals.h"
#include "engine/PreferenceGlobals.h"
#include "engine/StyleTextHandler.h"
#include "support/PrivateSessionBus.h"
#include "util/gui/GuiTestSupport.h"
#include "util/process/Defaults.h"

using yomira::test::ScopedGlobal;

namespace {

// A search that records the request it ran and the process-wide settings it saw, and finds
// "cat" only.
struct RecordingSearch {
    int16_t entryLimit = -1;
    bool languageFilter = false;
    bool plainBookText = false;
    int16_t globalLimit = -1;
    bool globalLanguage = true;
    int calls = 0;

    PluginRequestHandler::Search function(DictCenter&)
    {
        return [this](const SearchRequest& request, CStyleTextHandler& output) -> int64_t {
            ++calls;
            entryLimit = request.settings.maxEntries;
            languageFilter = request.languageFilter;
            plainBookText = request.settings.format.plainBookText;
            globalLimit = gMaxReturnedEntries;
            globalLanguage = gUseLanguage;
            if (request.query != QLatin1String("cat"))
                return 0;
            output.AddRecord("a small feline\r", -1, 1);
            return 1;
        };
    }
};

class PluginRequestTest : public ::testing::Test {
protected:
    QVariantMap request(const QString& word, int mode, std::optional<QString> parent = {})
    {
        defaultsSetIntegerForKey(mode, QStringLiteral("plugin:translateIn"));
        QVariantMap userInfo { { QLatin1String(kRequestWordKey), word } };
        if (parent)
            userInfo.insert(QLatin1String(kRequestParentWindowKey), *parent);
        return handler.handle(userInfo);
    }

    PrivateSettings settings;
    const ScopedGlobal<int16_t> limit { gMaxReturnedEntries, int16_t(100) };
    const ScopedGlobal<bool> language { gUseLanguage, false };
    DictCenter center;
    RecordingSearch search;
    PluginRequestHandler handler { center, search.function(center) };
};

} // namespace

TEST_F(PluginRequestTest, ReplyModeSearchesWithTwentyEntriesAndLeavesTheSettingsAlone)
{
    const QVariantMap reply = request(QStringLiteral("cat"), 1);
    EXPECT_EQ(search.entryLimit, 20);
    EXPECT_TRUE(search.languageFilter);
    EXPECT_TRUE(search.plainBookText);
    // The request carries them: the process-wide settings never change, not even meanwhile.
    EXPECT_EQ(search.globalLimit, 100);
    EXPECT_FALSE(search.globalLanguage);
    EXPECT_EQ(gMaxReturnedEntries, 100);
    EXPECT_FALSE(gUseLanguage);
    // Without a parent window the reply holds only the results.
    ASSERT_EQ(reply.keys(), QStringList { QLatin1String(kReplyResultsKey) });
    EXPECT_TRUE(reply.value(QLatin1String(kReplyResultsKey)).toString().contains("small feline"));
}

TEST_F(PluginRequestTest, ReplyModeKeepsASmallerLimitAndPassesTheParentWindowBack)
{
    gMaxReturnedEntries = 10;
    const QVariantMap reply = request(QStringLiteral("cat"), 1, QStringLiteral("window 7"));
    EXPECT_EQ(search.entryLimit, 10);
    EXPECT_EQ(gMaxReturnedEntries, 10);
    EXPECT_EQ(reply.value(QLatin1String(kRequestParentWindowKey)).toString(), "window 7");
    EXPECT_TRUE(reply.contains(QLatin1String(kReplyResultsKey)));
}

TEST_F(PluginRequestTest, NothingFoundNoWordOrAnotherModeRepliesNothing)
{
    EXPECT_TRUE(request(QStringLiteral("dog"), 1, QStringLiteral("w")).isEmpty());
    EXPECT_EQ(gMaxReturnedEntries, 100);
    EXPECT_TRUE(request(QString(), 1).isEmpty());
    EXPECT_EQ(search.calls, 1);
    // Mode 0 keeps the whole limit and goes to the main window.
    QString shown;
    handler.showInMainWindow = [&shown](const QString& word) { shown = word; };
    EXPECT_TRUE(request(QStringLiteral("cat"), 0).isEmpty());
    EXPECT_EQ(shown, "cat");
    EXPECT_TRUE(request(QStringLiteral("cat"), 5).isEmpty());
    EXPECT_EQ(search.calls, 1);
}

TEST_F(PluginRequestTest, TranslatorModeShowsTheResultsWithTheWholeLimit)
{
    QString html;
    handler.showInTranslator = [&html](const QString& results) { html = results; };
    EXPECT_TRUE(request(QStringLiteral("cat"), 2).isEmpty());
    EXPECT_EQ(search.entryLimit, 100);
    EXPECT_TRUE(search.languageFilter);
    EXPECT_FALSE(search.plainBookText);
    EXPECT_TRUE(html.contains("small feline"));
}

class BusServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        ASSERT_TRUE(service.registerOn(bus.connect(QStringLiteral("yomira-app"))));
    }

    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kYomiraBusService),
            QLatin1String(kYomiraBusPath), QLatin1String(kYomiraBusInterface), method);
        message.setArguments(arguments);
        QDBusMessage reply;
        // The service answers on this thread: the call must not block its event loop.
        QDBusPendingCall pending = client.asyncCall(message);
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pending.reply();
    }

    PrivateSettings settings;
    PrivateSessionBus bus;
    DictCenter center;
    RecordingSearch search;
    PluginRequestHandler plugin { center, search.function(center) };
    QList<QUrl> opened;
    QStringList files;
    QStringList lookedUp;
    int reopened = 0;
    YomiraBusService service { AppRequests {
                                   [this](const QUrl& url) { opened.push_back(url); },
                                   [this](const QString& path) { files.push_back(path); },
                                   [this] { ++reopened; },
                                   [this](const QString& text) { lookedUp.push_back(text); },
                               },
        plugin };
    QDBusConnection client = bus.connect(QStringLiteral("client"));
};

TEST_F(BusServiceTest, SearchRepliesToTheCallerWithTheResults)
{
    defaultsSetIntegerForKey(1, QStringLiteral("plugin:translateIn"));
    const QVariantMap userInfo { { QLatin1String(kRequestWordKey), QStringLiteral("cat") },
        { QLatin1String(kRequestParentWindowKey), QStringLiteral("42") } };
    const QDBusMessage reply
        = call(QStringLiteral("searchInYomira"), { QStringLiteral("plugin"), userInfo });
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QVariantMap answer
        = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());
    EXPECT_TRUE(answer.value(QLatin1String(kReplyResultsKey)).toString().contains("small feline"));
    EXPECT_EQ(answer.value(QLatin1String(kRequestParentWindowKey)).toString(), "42");
}

TEST_F(BusServiceTest, OnlyWebAddressesAreOpened)
{
    for (const char* address : { "javascript:alert(1)", "file:///etc/passwd", "ftp://x.org/a",
             "http://", "https://example.org/a?b=c", "HTTP://example.org" })
        call(QStringLiteral("openURL"), { QString::fromLatin1(address) });
    // The look-up command hands addresses to the same check.
    call(QStringLiteral("doTranslationService"), { QStringLiteral("javascript://%0Aalert(1)") });
    call(QStringLiteral("doTranslationService"), { QStringLiteral("猫") });
    EXPECT_EQ(
        opened, (QList<QUrl> { QUrl("https://example.org/a?b=c"), QUrl("HTTP://example.org") }));
    EXPECT_EQ(lookedUp, QStringList { QStringLiteral("猫") });
}

TEST_F(BusServiceTest, FilesAndReopenReachTheApplicationAndASecondInstanceCannotRegister)
{
    call(QStringLiteral("openFile"), { QStringLiteral("/tmp/a b.txt") });
    call(QStringLiteral("reopen"), {});
    EXPECT_EQ(files, QStringList { QStringLiteral("/tmp/a b.txt") });
    EXPECT_EQ(reopened, 1);

    YomiraBusService second { AppRequests {}, plugin };
    EXPECT_FALSE(second.registerOn(bus.connect(QStringLiteral("second"))));
    service.unregister();
    EXPECT_FALSE(client.interface()->isServiceRegistered(QLatin1String(kYomiraBusService)));
}
