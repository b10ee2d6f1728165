// yomira-lookup against a stand-in application on a private session bus: requests, replies,
// the hand-over between helpers, starting the application and what is refused.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "LookupTestSupport.h"
#include "plugin/LookupController.h"
#include "plugin/LookupHandOff.h"
#include "support/PrivateSessionBus.h"
#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

QString resultsFor(const QString& word)
{
    return QStringLiteral("Results for %1").arg(word);
}

class LookupExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here also skips the test body but not TearDown, which therefore has to cope with
        // a helper connection that was not made.
        if (!mBus.isRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started";
        mHelperBus = mBus.connect(QStringLiteral("helper"));
    }

    // Ends the application first through the bus, then kills the processes started by run(). The
    // call reaches whoever owns the name, which includes an application that the helper started
    // and that is missing from mProcesses. Some tests call this in the middle to start over with a
    // new application, so it has to leave the bus and the connection usable.
    void TearDown() override
    {
        if (mHelperBus
            && mHelperBus->interface()->isServiceRegistered(QLatin1String(kApplicationService))) {
            QDBusMessage quit = QDBusMessage::createMethodCall(QLatin1String(kApplicationService),
                QLatin1String(kApplicationPath), QLatin1String(kApplicationInterface),
                QStringLiteral("quit"));
            // Waits up to five seconds for the answer and ignores it, so a failed call does not
            // keep the loop below from running.
            mHelperBus->call(quit, QDBus::Block, 5000);
        }
        // The list is not cleared, so after a call in mid-test the next one passes over processes
        // that have already ended.
        for (const auto& process : mProcesses) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QProcessEnvironment environment(const QList<std::pair<QString, QString>>& settings = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Sends the child processes to the private bus instead of the session bus of the desktop
        // running the tests.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), mBus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("FAKE_YOMIRA_LOG"), logPath());
        // Put in last, so a test can replace any of the values set above.
        for (const auto& [name, value] : settings)
            environment.insert(name, value);
        return environment;
    }

    QProcess& run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment)
    {
        // The vector holds pointers, so the reference returned stays valid when later processes
        // make it grow.
        auto& process = *mProcesses.emplace_back(std::make_unique<QProcess>());
        process.setProcessEnvironment(environment);
        // Standard error goes to that of the test run and cannot be read back, so a test that
        // checks messages has to start its process itself.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted(5000)) << program.toStdString();
        return process;
    }

    // The stand-in application, owning its name when this returns.
    void startApplication(const QList<std::pair<QString, QString>>& settings = {})
    {
        run(QStringLiteral(YOMIRA_FAKE_APPLICATION), {}, environment(settings));
        // A failure here leaves only this method, not the test that called it.
        ASSERT_TRUE(eventually([this] { return applicationIsRunning(); }));
    }

    bool applicationIsRunning() const
    {
        // Asks the bus and not a process, so it also finds an application started by the helper.
        return mHelperBus->interface()->isServiceRegistered(QLatin1String(kApplicationService));
    }

    LookupController& makeController(LookupOptions options = {})
    {
        // The new controller is built before the old one is destroyed, and references to the old
        // one are invalid from then on. The exit code is left as it is, so a test that makes
        // several controllers resets it itself.
        mController = std::make_unique<LookupController>(*mHelperBus, std::move(options));
        // The exit code stays empty until the controller finishes, which lets tests tell a helper
        // that is still waiting from one that ended with 0.
        QObject::connect(mController.get(), &LookupController::finished,
            [this](int exitCode) { mExitCode = exitCode; });
        return *mController;
    }

    QString logPath() const { return QString::fromStdString(mFolder.file("calls.log").string()); }

    // Reads the whole log afresh, one call per line. A log that does not exist yet gives an empty
    // list, the same as no call.
    QStringList calls() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Needs a controller, so makeController has to come first.
    QString shownText() const { return mController->popup().browser().toPlainText(); }

    // Declared first and so destroyed last: the controller further down keeps using a connection
    // to this bus and has to go before both.
    PrivateSessionBus mBus;
    yomira::test::TempDir mFolder;
    std::optional<QDBusConnection> mHelperBus;
    std::vector<std::unique_ptr<QProcess>> mProcesses;
    std::unique_ptr<LookupController> mController;
    std::optional<int> mExitCode;
};

} // namespace

// A word refused before anything is sent: exit status 2 and the reason on standard error.
TEST_F(LookupExchange, ARefusedSelectionExitsWithTwoAndSaysWhyOnStandardError)
{
    const struct {
        QStringList arguments;
        QByteArray input;
        const char* said;
    } cases[] = {
        { {}, {}, "yomira-lookup: nothing is selected" }, // an empty clipboard
        { { QString() }, {}, "yomira-lookup: the word given is empty" },
        { { QStringLiteral("--stdin") }, {}, "yomira-lookup: the word given is empty" },
        { { QStringLiteral("--stdin") }, "\n", "yomira-lookup: the word given is empty" },
        { { QStringLiteral(" ,") }, {}, "yomira-lookup: the selection is no word to look up" },
    };
    for (const auto& c : cases) {
        // Started directly and not with run(), which would forward the standard error that is
        // checked here.
        QProcess lookup;
        lookup.setProcessEnvironment(environment());
        lookup.start(QStringLiteral(YOMIRA_LOOKUP_PROGRAM), c.arguments);
        lookup.write(c.input);
        // Ends the input. With --stdin the program could otherwise go on waiting for more, even in
        // the cases that give it nothing.
        lookup.closeWriteChannel();
        ASSERT_TRUE(lookup.waitForFinished(20000));
        EXPECT_EQ(lookup.exitCode(), 2) << c.said;
        EXPECT_TRUE(QString::fromUtf8(lookup.readAllStandardError()).contains(QLatin1String(c.said)))
            << c.said;
        EXPECT_TRUE(calls().isEmpty()) << c.said;
    }
}

TEST_F(LookupExchange, ShowsTheResultsInAPopupTitledWithTheWordAndClosesOnEscape)
{
    startApplication();
    LookupController& controller = makeController();
    controller.request(QStringLiteral("日本"));
    ASSERT_TRUE(eventually([&] { return controller.popup().isVisible(); }));
    EXPECT_EQ(shownText(), resultsFor(QStringLiteral("日本")));
    EXPECT_EQ(controller.popup().title(), QStringLiteral("Search in Yomira: 日本"));
    EXPECT_EQ(calls(), QStringList { QStringLiteral("search 日本 yomira-lookup") });
    const QImage grab = controller.popup().grab().toImage();
    EXPECT_FALSE(grab.isNull());
    if (const QByteArray folder = qgetenv("YOMIRA_GRAB_DIR"); !folder.isEmpty())
        grab.save(QString::fromUtf8(folder) + QStringLiteral("/lookup-popup.png"));

    // The key goes to the browser inside the popup, so Escape has to work from the widget that
    // shows the results.
    QTest::keyClick(&controller.popup().browser(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return mExitCode.has_value(); }));
    EXPECT_FALSE(controller.popup().isVisible());
    // An empty optional is not equal to 0, so this also requires that the helper has finished.
    EXPECT_EQ(mExitCode, 0);
}

TEST_F(LookupExchange, TheResultsLoadNothingAndOnlyWebLinksGoToTheApplication)
{
    startApplication();
    LookupController& controller = makeController();
    controller.request(QStringLiteral("日本"));
    ASSERT_TRUE(eventually([&] { return controller.popup().isVisible(); }));

    // A picture the results might name: a real file, which a plain text browser would read.
    const fs::path picture = mFolder.file("picture.png");
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(picture.string()));
    const QUrl pictureUrl = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    EXPECT_FALSE(controller.popup()
                     .browser()
                     .document()
                     ->resource(QTextDocument::ImageResource, pictureUrl)
                     .isValid());

    // The signal is emitted by hand for three links. Only the https one may reach the application,
    // which makes two log lines with the search.
    for (const char* link :
        { "file:///etc/passwd", "javascript:alert(1)", "https://example.org/a" })
        emit controller.popup().linkActivated(QUrl(QString::fromLatin1(link)));
    EXPECT_TRUE(eventually([this] { return calls().size() == 2; }));
    // The wait above ends as soon as the second line is there. This pause gives a call for one of
    // the other links time to turn up as a third.
    settle(300ms);
    EXPECT_EQ(calls().value(1), QStringLiteral("open https://example.org/a"));
    EXPECT_EQ(calls().size(), 2);
}

TEST_F(LookupExchange, ASecondHelperHandsItsWordOverAndTheLateReplyOfTheFirstIsDropped)
{
    // Only the first word is answered late, after 1500 ms. The second gets its answer at once and
    // so overtakes it.
    startApplication({ { QStringLiteral("FAKE_YOMIRA_SLOW_WORD"), QStringLiteral("日本") },
        { QStringLiteral("FAKE_YOMIRA_DELAY_MS"), QStringLiteral("1500") } });
    LookupController& controller = makeController();
    LookupHandOff handOff(*mHelperBus, controller);
    // Has to come before the second program starts, which hands its word over because this name is
    // already taken.
    ASSERT_TRUE(handOff.takeName());
    controller.request(QStringLiteral("日本"));
    // Makes sure the slow search is under way before the second word arrives, which also fixes the
    // order of the log lines compared at the end.
    ASSERT_TRUE(eventually([this] { return calls().size() == 1; }));

    QProcess& second
        = run(QStringLiteral(YOMIRA_LOOKUP_PROGRAM), { QStringLiteral("本") }, environment());
    ASSERT_TRUE(eventually([&] { return second.state() == QProcess::NotRunning; }));
    // The second program has nothing to show itself: it ends with 0 and the popup of the first one
    // appears with its word.
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(eventually([&] { return controller.popup().isVisible(); }));
    EXPECT_EQ(shownText(), resultsFor(QStringLiteral("本")));
    // Longer than the delay of 1500 ms, so a late reply that was not dropped would have replaced
    // the text by now.
    settle(2000ms); // the first word's reply has come and gone
    EXPECT_EQ(shownText(), resultsFor(QStringLiteral("本")));
    EXPECT_EQ(controller.popup().title(), QStringLiteral("Search in Yomira: 本"));
    EXPECT_EQ(calls(),
        (QStringList { QStringLiteral("search 日本 yomira-lookup"),
            QStringLiteral("search 本 yomira-lookup") }));
}

TEST_F(LookupExchange, StartsTheApplicationBesideItselfAndSendsTheRequestOnce)
{
    // The helper and a stand-in named as the application, side by side in a folder of their own.
    const fs::path helper = mFolder.file("yomira-lookup");
    fs::copy_file(YOMIRA_LOOKUP_PROGRAM, helper);
    fs::copy_file(YOMIRA_FAKE_APPLICATION, mFolder.file("yomira"));
    ASSERT_FALSE(applicationIsRunning());

    // The application takes its name only a second after its start, so the helper has to hold the
    // request until then. The application inherits the helper's environment, and with it this
    // delay and the path of the log.
    QProcess& lookup = run(QString::fromStdString(helper.string()), { QStringLiteral("日本") },
        environment(
            { { QStringLiteral("FAKE_YOMIRA_REGISTER_AFTER_MS"), QStringLiteral("1000") } }));
    ASSERT_TRUE(eventually([this] { return calls().size() == 1; }));
    EXPECT_TRUE(applicationIsRunning());
    // Leaves time for a second request, which would show as another line in the log.
    settle(1000ms);
    EXPECT_EQ(calls(), QStringList { QStringLiteral("search 日本 yomira-lookup") });
    EXPECT_EQ(lookup.state(), QProcess::Running); // showing its popup
}

TEST_F(LookupExchange, AnApplicationThatNeverStartsGivesTheTimeOutMessageAndStatusOne)
{
    // Set in the test's own environment because the controller runs in this process and starts the
    // application from here, without the environment that run() passes.
    const yomira::test::ScopedEnvironmentVariable neverRegisters(
        "FAKE_YOMIRA_REGISTER_AFTER_MS", "-1");
    // An application that never owns the name cannot be reached by the quit call in TearDown, nor
    // is it among the processes killed there, so it gets a short life of its own.
    const yomira::test::ScopedEnvironmentVariable shortLife("FAKE_YOMIRA_LIFETIME_MS", "3000");
    const struct {
        const char* what;
        QString program;
    } cases[] = {
        { "a program that never takes the name", QStringLiteral(YOMIRA_FAKE_APPLICATION) },
        { "no program at all", QString::fromStdString(mFolder.file("missing").string()) },
    };
    for (const auto& application : cases) {
        // Clears the status left by the case before, which would make the check for a helper still
        // running fail.
        mExitCode.reset();
        LookupController& controller
            = makeController({ .applicationProgram = application.program, .launchTimeout = 500ms });
        controller.request(QStringLiteral("日本"));
        ASSERT_TRUE(eventually([&] { return controller.popup().isVisible(); }, 5s))
            << application.what;
        EXPECT_EQ(shownText(), QStringLiteral("Yomira did not start.")) << application.what;
        // The message alone does not end the helper. Closing it does, with status 1.
        EXPECT_FALSE(mExitCode) << application.what;
        controller.popup().close();
        // Checked without waiting, so the controller has to report its end while the popup is
        // closing.
        EXPECT_EQ(mExitCode, 1) << application.what;
    }
}

TEST_F(LookupExchange, AnApplicationThatTakesTheNameAfterTheTimeOutStillGetsTheWord)
{
    // A program that starts and ends without taking the name; the stand-in comes later.
    const QString quitter = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(quitter.isEmpty());
    // Brings a new controller to the point where the time-out message is up, with an empty log and
    // no exit code. The checks inside are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    const auto timedOut = [&](const QString& word) -> LookupController& {
        QFile::remove(logPath());
        mExitCode.reset();
        LookupController& controller
            = makeController({ .applicationProgram = quitter, .launchTimeout = 300ms });
        controller.request(word);
        EXPECT_TRUE(eventually([&] { return controller.popup().isVisible(); }, 5s));
        EXPECT_EQ(shownText(), QStringLiteral("Yomira did not start."));
        return controller;
    };
    const QList<std::pair<QString, QString>> unknown { { QStringLiteral("FAKE_YOMIRA_UNKNOWN_WORD"),
        QStringLiteral("無い") } };

    // Results replace the message.
    LookupController& found = timedOut(QStringLiteral("日本"));
    startApplication(unknown);
    // The popup is already visible with the message, so the test waits for its text to change and
    // not for it to appear.
    ASSERT_TRUE(eventually([&] { return shownText() == resultsFor(QStringLiteral("日本")); }));
    EXPECT_EQ(calls(), QStringList { QStringLiteral("search 日本 yomira-lookup") });
    EXPECT_FALSE(mExitCode);
    found.popup().close();
    // Status 0 although the start had timed out: the results came in the end, and they decide the
    // status.
    EXPECT_EQ(mExitCode, 0);
    // Called by hand so that the next round starts with no application on the bus. The name has to
    // be free before that, or the next controller would find an owner and never time out.
    TearDown();
    ASSERT_TRUE(eventually([this] { return !applicationIsRunning(); }));

    // Nothing found: the message goes and the helper ends as after any empty answer.
    LookupController& missing = timedOut(QStringLiteral("無い"));
    startApplication(unknown);
    // With no results to show, the helper ends by itself; nobody closes the popup.
    ASSERT_TRUE(eventually([this] { return mExitCode.has_value(); }));
    EXPECT_EQ(mExitCode, 0);
    EXPECT_FALSE(missing.popup().isVisible());
    EXPECT_EQ(calls(), QStringList { QStringLiteral("search 無い yomira-lookup") });
    TearDown();
    ASSERT_TRUE(eventually([this] { return !applicationIsRunning(); }));

    // Once the message is closed the helper has given up: a later application gets nothing.
    LookupController& closed = timedOut(QStringLiteral("日本"));
    closed.popup().close();
    EXPECT_EQ(mExitCode, 1);
    startApplication();
    // The application owns its name once startApplication returns, so a search sent by mistake
    // would reach the log within this pause.
    settle(500ms);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(closed.popup().isVisible());
}

TEST_F(LookupExchange, RepliesOverOneMegabyteAreRefused)
{
    // The two sizes lie on either side of the limit: 1000000 bytes are shown and 2097152 are
    // refused. The exact limit in between is not pinned down.
    const struct {
        int bytes;
        bool shown;
    } cases[] = { { 1000 * 1000, true }, { 2 * 1024 * 1024, false } };
    for (const auto& reply : cases) {
        // The size of the reply is set in the environment of the application, so each case needs a
        // new one.
        startApplication(
            { { QStringLiteral("FAKE_YOMIRA_REPLY_BYTES"), QString::number(reply.bytes) } });
        mExitCode.reset();
        LookupController& controller = makeController();
        controller.request(QStringLiteral("日本"));
        // Waits for either outcome, so that a wrong one fails the checks below with its size and
        // does not just run out of time.
        ASSERT_TRUE(eventually([&] {
            return controller.popup().isVisible() || mExitCode.has_value();
        })) << reply.bytes;
        EXPECT_EQ(controller.popup().isVisible(), reply.shown) << reply.bytes;
        // A popup with results leaves the helper running without a status, while a refused reply
        // ends it with 1 and no popup.
        EXPECT_EQ(mExitCode, reply.shown ? std::nullopt : std::optional<int>(1)) << reply.bytes;
        controller.popup().close();
        TearDown();
        ASSERT_TRUE(eventually([this] { return !applicationIsRunning(); }));
    }
}

TEST_F(LookupExchange, AnApplicationOfAnotherUserGetsNoRequest)
{
    startApplication();
    LookupController& controller = makeController(
        { .connectionUser = [](const QString&) -> std::optional<uint> { return ::getuid() + 1; } });
    controller.request(QStringLiteral("日本"));
    ASSERT_TRUE(eventually([this] { return mExitCode.has_value(); }));
    EXPECT_EQ(mExitCode, 1);
    // The helper has ended by now, but a request sent before that could still be on its way to the
    // log.
    settle(300ms);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(controller.popup().isVisible());
}

TEST_F(LookupExchange, StandardInputGivesTheWordWithoutItsLineEndAndRefusesWhatIsNoWord)
{
    startApplication();
    const struct {
        QByteArray input;
        int exitCode; // of a helper that is still running: -1
    } cases[] = {
        { "日本\n", -1 },
        { "本\r\n", -1 },
        { "a\n", 2 },
        { "\xff\xfe\n", 2 }, // no UTF-8
        { QByteArray(5000, 'a'), 2 },
    };
    // One application serves all the cases, while each case starts a helper of its own.
    for (const auto& input : cases) {
        QProcess& helper = run(
            QStringLiteral(YOMIRA_LOOKUP_PROGRAM), { QStringLiteral("--stdin") }, environment());
        helper.write(input.input);
        // The helper sees the end of its input only when the channel is closed.
        helper.closeWriteChannel();
        // A refused word ends the helper by itself. An accepted one leaves it running for its
        // popup, so the test waits for the search in the log and then kills it.
        if (input.exitCode >= 0) {
            ASSERT_TRUE(eventually([&] { return helper.state() == QProcess::NotRunning; }))
                << input.input.toStdString();
            EXPECT_EQ(helper.exitCode(), input.exitCode) << input.input.toStdString();
        } else {
            ASSERT_TRUE(eventually([&] { return calls().size() == 1; }))
                << input.input.toStdString();
            helper.kill();
            helper.waitForFinished(5000);
        }
        // A refused word must not appear in the log, nor an accepted one twice; the pause lets
        // such a line arrive before the log is compared.
        settle(200ms);
        // Takes off the line end as the helper has to: from the second input, 本 with a carriage
        // return and a line feed, only 本 is left for the expected log line.
        const QString word = QString::fromUtf8(input.input).trimmed();
        EXPECT_EQ(calls(),
            input.exitCode >= 0
                ? QStringList()
                : QStringList { QStringLiteral("search %1 yomira-lookup").arg(word) })
            << input.input.toStdString();
        // The application goes on logging for the next case, whose wait for exactly one line would
        // fail with this case's line still there.
        QFile::remove(logPath());
    }
}
