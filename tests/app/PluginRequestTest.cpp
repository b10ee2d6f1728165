/*
 * Checks how a look-up request from outside becomes a dictionary search and how its answer travels
 * back, first on PluginRequestHandler itself and then through YomiraBusService on a private
 * session bus. The stored integer plugin:translateIn picks the route: 1 replies to the caller, 2
 * hands HTML to showInTranslator and 0 passes the word to showInMainWindow. Many tests replace the
 * search with a recorder that answers at once, so the limits, flags and dictionaries of the
 * request can be read afterwards. The tests with two requests use a slow dictionary or hold the
 * Done callbacks back, to show that each caller gets its own answer once its own search has ended.
 */
#include "app/PluginRequest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/YomiraBusService.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSets.h"
#include "dictset/FakeDict.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "gui/core/GuiTestSupport.h"
#include "support/PlainTextCases.h"
#include "support/PrivateSessionBus.h"
#include "util/process/Defaults.h"
#include "util/text/PlainText.h"

using yomira::test::ScopedGlobal;

namespace {

// A search that records the request it ran and the process-wide settings it saw, and finds
// "cat" only.
struct RecordingSearch {
    // The starting values differ from what the reply-mode test expects (20, true, true, 100,
    // false), so a search that never ran cannot pass for a right one.
    int16_t entryLimit = -1;
    bool languageFilter = false;
    bool plainBookText = false;
    int16_t globalLimit = -1;
    bool globalLanguage = true;
    std::optional<std::vector<const CZDict*>> chosen;
    int calls = 0;

    PluginRequestHandler::Search function(DictCenter&)
    {
        // The closure points to this recorder, so the recorder must outlive the handler that holds
        // the closure.
        return [this](const SearchRequest& request, const PluginRequestHandler::Done& done) {
            ++calls;
            entryLimit = request.settings.maxEntries;
            languageFilter = request.languageFilter;
            plainBookText = request.settings.format.plainBookText;
            // The globals are read while the search runs; a change made for the search and undone
            // afterwards would show only here.
            globalLimit = gMaxReturnedEntries;
            globalLanguage = gUseLanguage;
            chosen = request.chosenDictionaries;
            CStyleTextHandler output(0x1000, 100);
            if (request.query != QLatin1String("cat")) {
                // No hit still calls done, with a count of 0. Without that call the handler could
                // not reply and request() would count no answer.
                done(0, output);
                return;
            }
            output.AddRecord("a small feline\r", -1, 1);
            done(1, output);
        };
    }
};

// A dictionary whose styled search takes a while and writes "<query> entry" as the one entry.
class EchoDict : public FakeDict {
public:
    EchoDict()
        : FakeDict(Description { "/dicts/echo", "echo" })
    {
        SetEncoding(Encoding::UTF8);
    }

    int32_t Search(const unsigned char* query, CStyleTextHandler& output, CProgressT*,
        int16_t* fit, int64_t* total, const SearchSettings& = currentSearchSettings(),
        bool* = nullptr) override
    {
        // Keeps the search running long enough for the test to see that handle() has returned and
        // no reply has come yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The query starts with its length in one byte and the text follows: "cat" arrives as 3,
        // c, a, t and gives the line "cat entry".
        const std::string line
            = std::string(reinterpret_cast<const char*>(query + 1), query[0]) + " entry\r";
        output.AddText(line.c_str(), -1, output.GetStyle(1));
        *fit = query[0];
        // The total is optional and may be null. The fit above is always written, here as the
        // whole query length, 3 for "cat".
        if (total)
            *total = 1;
        return 1;
    }
};

// Replies as a caller of the handler sees them.
struct Replies {
    std::vector<QVariantMap> received;

    PluginRequestHandler::Reply collect()
    {
        // Each reply is appended, so a request answered twice shows as a size of 2. The closure
        // points to this object, which must therefore stay alive until the last reply is in.
        return [this](const QVariantMap& reply) { received.push_back(reply); };
    }
};

class PluginRequestTest : public ::testing::Test {
protected:
    QVariantMap request(const QString& word, int mode, std::optional<QString> parent = {})
    {
        // The mode is not part of the request: the handler takes it from this stored preference,
        // so it has to be set before handle() is called.
        defaultsSetIntegerForKey(mode, QStringLiteral("plugin:translateIn"));
        QVariantMap userInfo { { QLatin1String(kRequestWordKey), word } };
        if (parent)
            userInfo.insert(QLatin1String(kRequestParentWindowKey), *parent);
        // The recording search answers at once.
        Replies replies;
        handler.handle(userInfo, replies.collect());
        // One reply is due even when there is nothing to tell; it is then an empty map. Nothing
        // here waits for events, so the helper suits only a search that calls done before handle()
        // returns.
        EXPECT_EQ(replies.received.size(), 1u);
        // EXPECT_EQ lets the test go on after a failure, so front() must be kept off an empty
        // list.
        return replies.received.empty() ? QVariantMap() : replies.received.front();
    }

    PrivateSettings settings;
    // Both globals start with values other than those reply mode gives its search (20 and true),
    // so a mix-up of request and process-wide settings shows.
    const ScopedGlobal<int16_t> limit { gMaxReturnedEntries, int16_t(100) };
    const ScopedGlobal<bool> language { gUseLanguage, false };
    DictCenter center;
    RecordingSearch search;
    // Declared after center and search because it is built from both, and so destroyed before the
    // recorder its search function points to.
    PluginRequestHandler handler { center, search.function(center) };
};

} // namespace

TEST_F(PluginRequestTest, ReplyModeSearchesWithTwentyEntriesAndLeavesTheSettingsAlone)
{
    // The process-wide limit is 100 and the request gets 20. The next test lowers the limit to 10
    // and the request keeps 10: the smaller of 20 and the user's limit counts.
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
    // With 0 entries found the reply is wholly empty: the parent window that came with the request
    // is not passed back either.
    EXPECT_TRUE(request(QStringLiteral("dog"), 1, QStringLiteral("w")).isEmpty());
    EXPECT_EQ(gMaxReturnedEntries, 100);
    // An empty word is answered without a search, so the count below is still the 1 from "dog".
    EXPECT_TRUE(request(QString(), 1).isEmpty());
    EXPECT_EQ(search.calls, 1);
    // Mode 0 keeps the whole limit and goes to the main window.
    QString shown;
    handler.showInMainWindow = [&shown](const QString& word) { shown = word; };
    EXPECT_TRUE(request(QStringLiteral("cat"), 0).isEmpty());
    EXPECT_EQ(shown, "cat");
    // Mode 5 has no route: the reply is empty and no search starts. The count of 1 below also
    // shows that mode 0 ran no search of its own but left it to the main window.
    EXPECT_TRUE(request(QStringLiteral("cat"), 5).isEmpty());
    EXPECT_EQ(search.calls, 1);
}

TEST_F(PluginRequestTest, TranslatorModeShowsTheResultsWithTheWholeLimit)
{
    QString html;
    handler.showInTranslator = [&html](const QString& results) { html = results; };
    // The results go to the hook, so the caller's reply stays empty. Unlike reply mode, the limit
    // of 100 is not cut to 20 and plainBookText stays off.
    EXPECT_TRUE(request(QStringLiteral("cat"), 2).isEmpty());
    EXPECT_EQ(search.entryLimit, 100);
    EXPECT_TRUE(search.languageFilter);
    EXPECT_FALSE(search.plainBookText);
    EXPECT_TRUE(html.contains("small feline"));
}

// The answer is the results' text with no control character in it: the engine's marks go,
// the names dictionary's separator is its bullet.
TEST_F(PluginRequestTest, TheAnswerHoldsThePlainTextOfTheResults)
{
    for (const auto& c : yomira::test::plainTextCases()) {
        SCOPED_TRACE(c.what);
        // Each case needs a handler of its own, because the search function is given at
        // construction and this one writes the text of case c.
        PluginRequestHandler made(
            center, [&c](const SearchRequest&, const PluginRequestHandler::Done& done) {
                CStyleTextHandler output(0x1000, 100);
                output.AddEncodedText(
                    c.made.data(), static_cast<int64_t>(c.made.size()), Encoding::UTF8, 1);
                done(1, output);
            });
        defaultsSetIntegerForKey(1, QStringLiteral("plugin:translateIn"));
        Replies replies;
        made.handle(
            { { QLatin1String(kRequestWordKey), QStringLiteral("word") } }, replies.collect());
        ASSERT_EQ(replies.received.size(), 1u);
        const QString html
            = replies.received.front().value(QLatin1String(kReplyResultsKey)).toString();
        // The reply is HTML, so it is read back through a text document before it is compared.
        // Both sides are simplified, which makes a run of blanks or line ends count as one blank.
        QTextDocument answer;
        answer.setHtml(html);
        // The results' notes are set apart by blanks there.
        EXPECT_EQ(answer.toPlainText().simplified(), QString::fromStdString(c.plain).simplified());
        // Passing the HTML itself through plainText changes nothing, so what that function strips
        // is absent from the markup too, not merely from the text as displayed.
        EXPECT_EQ(html, plainText(html));
    }
}

TEST_F(PluginRequestTest, TwoRequestsAtOnceEachGetTheirOwnAnswerAfterTheirSearch)
{
    DictCenter owned;
    owned.owner().AddDict(std::make_unique<EchoDict>());
    // Built without a search function, so this handler runs its own search over the dictionaries
    // of the center, here the one EchoDict.
    PluginRequestHandler searching(owned);
    defaultsSetIntegerForKey(1, QStringLiteral("plugin:translateIn"));
    Replies cat;
    Replies dog;
    // The first request has no parent window and the second has "9", so an answer that took over
    // the other request's data would show in the key as well as in the text.
    searching.handle({ { QLatin1String(kRequestWordKey), QStringLiteral("cat") } }, cat.collect());
    searching.handle({ { QLatin1String(kRequestWordKey), QStringLiteral("dog") },
                         { QLatin1String(kRequestParentWindowKey), QStringLiteral("9") } },
        dog.collect());
    // Both run: neither waits for the other, and neither is answered before its search is done.
    EXPECT_TRUE(cat.received.empty());
    EXPECT_TRUE(dog.received.empty());
    // The replies arrive while this waits. Both must be in before their contents are read below.
    ASSERT_TRUE(waitUntil([&] { return !cat.received.empty() && !dog.received.empty(); }));
    ASSERT_EQ(cat.received.size(), 1u);
    ASSERT_EQ(dog.received.size(), 1u);
    const QString catHtml = cat.received[0].value(QLatin1String(kReplyResultsKey)).toString();
    const QString dogHtml = dog.received[0].value(QLatin1String(kReplyResultsKey)).toString();
    EXPECT_TRUE(catHtml.contains("cat entry")) << catHtml.toStdString();
    EXPECT_FALSE(catHtml.contains("dog"));
    EXPECT_TRUE(dogHtml.contains("dog entry")) << dogHtml.toStdString();
    EXPECT_EQ(dog.received[0].value(QLatin1String(kRequestParentWindowKey)).toString(), "9");
    EXPECT_FALSE(cat.received[0].contains(QLatin1String(kRequestParentWindowKey)));
    // The dictionary's active flag is the user's: the look-up left it alone.
    EXPECT_TRUE(owned.getDict(0)->IsActive());
}

TEST_F(PluginRequestTest, AStoredPluginSetIsSearchedAndTheUsersChoiceStays)
{
    for (const char* name : { "A", "B", "C" })
        center.owner().AddDict(makeFakeDict(std::string("/d/") + name, name));
    // Index 1 is B, so flags() gives "+-+" from here on, one sign for each dictionary in order.
    center.setActive(1, false); // the user's choice: A and C
    const auto flags = [this] {
        std::string active;
        for (int index = 0; index < center.countDicts(); ++index)
            active += center.getDict(index)->IsActive() ? '+' : '-';
        return active;
    };

    // Without a set of that name the active dictionaries are searched.
    request(QStringLiteral("cat"), 1);
    // No value means that the request names no dictionaries of its own, which is different from
    // naming an empty list.
    EXPECT_EQ(search.chosen, std::nullopt);

    // A set under another name is stored as well, so picking up just any stored set would give a
    // wrong list.
    DictSets::store(QStringLiteral("other"), "A\t0\nC\t0\n");
    DictSets::store(QString::fromLatin1(kPluginSetName), "A\t0\nB\t1\n");
    // What the stored set comes to: A is marked 0 and stays out, B is marked 1 and goes in
    // although the user switched it off, and C, which the set does not list, goes in too.
    const std::vector<const CZDict*> pluginSet { center.getDict(1), center.getDict(2) };
    for (const int mode : { 1, 2 }) {
        // Cleared so that mode 2 cannot pass on the list that mode 1 left behind.
        search.chosen.reset();
        request(QStringLiteral("cat"), mode);
        EXPECT_EQ(search.chosen, pluginSet) << "mode " << mode;
        EXPECT_EQ(flags(), "+-+") << "mode " << mode;
    }

    // Mode 0: the main window is told to load the set for its search, then searches.
    QStringList calls;
    // Both hooks write to one list, so the comparison below checks their order too: the set has to
    // be loaded before the word is searched.
    handler.loadTempSet = [&calls](const QString& name) { calls << "load " + name; };
    handler.showInMainWindow = [&calls](const QString& word) { calls << "show " + word; };
    request(QStringLiteral("cat"), 0);
    EXPECT_EQ(calls, QStringList({ QStringLiteral("load plugin"), QStringLiteral("show cat") }));
    EXPECT_EQ(flags(), "+-+");
}

class BusServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a bus daemon there is nothing to register on; a skip in SetUp also keeps the
        // test body from running.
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
        // Each pass handles events for at most 10 ms and then looks again. An error reply also
        // finishes the call, so a test that needs the answer has to check the type of the returned
        // message.
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pending.reply();
    }

    PrivateSettings settings;
    PrivateSessionBus bus;
    DictCenter center;
    RecordingSearch search;
    // The members from here on depend on their order: the handler is built from center and search,
    // and the service from the handler. The lists that the service's callbacks append to also come
    // before it, so they are destroyed after it.
    PluginRequestHandler plugin { center, search.function(center) };
    QList<QUrl> opened;
    QStringList files;
    QStringList lookedUp;
    int reopened = 0;
    // The callbacks are matched by position: web address, file, reopen, look-up. The file and
    // look-up ones both take a QString, so swapping them would still compile.
    YomiraBusService service { AppRequests {
                                   [this](const QUrl& url) { opened.push_back(url); },
                                   [this](const QString& path) { files.push_back(path); },
                                   [this] { ++reopened; },
                                   [this](const QString& text) { lookedUp.push_back(text); },
                               },
        plugin };
    // The caller has a connection apart from the service's, so calls and replies cross the bus.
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
    // A map inside a D-Bus reply arrives still packed as a QDBusArgument; it has to be unpacked
    // with qdbus_cast before its keys can be read.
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
    // Text that is no address goes to the look-up callback. The javascript text before it must
    // turn up in neither list.
    call(QStringLiteral("doTranslationService"), { QStringLiteral("猫") });
    EXPECT_EQ(
        opened, (QList<QUrl> { QUrl("https://example.org/a?b=c"), QUrl("HTTP://example.org") }));
    EXPECT_EQ(lookedUp, QStringList { QStringLiteral("猫") });
}

TEST_F(BusServiceTest, FilesAndReopenReachTheApplicationAndASecondInstanceCannotRegister)
{
    // The blank in the path must arrive unchanged, neither split nor escaped.
    call(QStringLiteral("openFile"), { QStringLiteral("/tmp/a b.txt") });
    call(QStringLiteral("reopen"), {});
    EXPECT_EQ(files, QStringList { QStringLiteral("/tmp/a b.txt") });
    EXPECT_EQ(reopened, 1);

    // The empty callbacks are not needed, as this service never gets the name: the fixture's
    // service still holds it.
    YomiraBusService second { AppRequests {}, plugin };
    EXPECT_FALSE(second.registerOn(bus.connect(QStringLiteral("second"))));
    service.unregister();
    // Asks the bus itself whether the name is free again, which a later instance needs in order to
    // register.
    EXPECT_FALSE(client.interface()->isServiceRegistered(QLatin1String(kYomiraBusService)));
}

TEST_F(BusServiceTest, TwoCallersAtOnceAreAnsweredEachWhenItsSearchIsDone)
{
    // Searches that end when the test says so, in the order it chooses.
    std::vector<std::pair<QString, PluginRequestHandler::Done>> running;
    // Done is taken by value and moved into the list, so it outlives this function and the reply
    // stays open until the test calls it.
    PluginRequestHandler deferred(
        center, [&running](const SearchRequest& request, PluginRequestHandler::Done done) {
            running.emplace_back(request.query, std::move(done));
        });
    // The bus name has one owner at a time; the fixture's service must give it up before the next
    // one can register.
    service.unregister();
    YomiraBusService answering(AppRequests {}, deferred);
    ASSERT_TRUE(answering.registerOn(bus.connect(QStringLiteral("yomira-deferred"))));
    defaultsSetIntegerForKey(1, QStringLiteral("plugin:translateIn"));

    // Unlike call(), this returns without waiting for the reply, so two calls can be open at once.
    const auto ask = [this](const char* word) {
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kYomiraBusService),
            QLatin1String(kYomiraBusPath), QLatin1String(kYomiraBusInterface),
            QStringLiteral("searchInYomira"));
        message.setArguments({ QStringLiteral("plugin"),
            QVariantMap { { QLatin1String(kRequestWordKey), QString::fromUtf8(word) } } });
        return client.asyncCall(message);
    };
    QDBusPendingCall first = ask("cat");
    QDBusPendingCall second = ask("dog");
    // Both searches must have started before the test can end them in an order of its own.
    ASSERT_TRUE(waitUntil([&] { return running.size() == 2; }));
    // The service's thread is free while both searches run, and no reply has gone yet.
    settle(std::chrono::milliseconds(50));
    EXPECT_FALSE(first.isFinished());
    EXPECT_FALSE(second.isFinished());

    const auto answer = [](const QString& word, const PluginRequestHandler::Done& done) {
        CStyleTextHandler output(0x1000, 100);
        output.AddRecord((word + QStringLiteral(" entry\r")).toUtf8().constData(), -1, 1);
        done(1, output);
    };
    // The later caller's search ends first and its caller is answered first.
    ASSERT_EQ(running[1].first, "dog");
    answer(running[1].first, running[1].second);
    ASSERT_TRUE(waitUntil([&] { return second.isFinished(); }));
    // Ending the second search must not release the first caller, whose Done has not been called
    // yet.
    EXPECT_FALSE(first.isFinished());
    answer(running[0].first, running[0].second);
    ASSERT_TRUE(waitUntil([&] { return first.isFinished(); }));

    const auto html = [](const QDBusPendingCall& call) {
        // Both calls have finished by now; before that, reply() would give an invalid message.
        const QDBusMessage reply = call.reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>())
            .value(QLatin1String(kReplyResultsKey))
            .toString();
    };
    EXPECT_TRUE(html(first).contains("cat entry"));
    EXPECT_TRUE(html(second).contains("dog entry"));
    // The first caller was answered last, after the other result had gone out, and must still get
    // nothing but its own.
    EXPECT_FALSE(html(first).contains("dog"));
}
