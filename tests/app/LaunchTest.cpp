/*
 * Checks what happens around a start of the program: how a command line becomes a LaunchRequest,
 * how a second start passes that request over D-Bus to the instance already running, and how
 * DelayedSave gathers a burst of changes into one save. The bus test plays both processes in one,
 * with a named connection for each.
 */
#include <chrono>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "app/DelayedSave.h"
#include "app/PluginRequest.h"
#include "app/YomiraApplication.h"
#include "app/YomiraBusService.h"
#include "dictset/DictCenter.h"
#include "support/PrivateSessionBus.h"
#include "support/TestSupport.h"
#include "gui/core/GuiTestSupport.h"

TEST(LaunchRequestTest, TheCommandLineNamesWhatToOpen)
{
    yomira::test::TempDir folder;
    const std::filesystem::path file = folder.file("a b.txt");
    yomira::test::writeFile(file, "x");
    const QString path = QString::fromStdString(file.string());
    using Kind = LaunchRequest::Kind;
    const struct {
        QStringList arguments;
        Kind kind;
        QString argument;
    } cases[] = {
        { {}, Kind::Reopen, {} },
        { { path }, Kind::OpenFile, path },
        { { "file://" + path }, Kind::OpenFile, path },
        { { "https://example.org/x" }, Kind::OpenUrl, "https://example.org/x" },
        { { "--lookup", "日本", "語" }, Kind::LookUp, "日本 語" },
        { { "--lookup" }, Kind::Invalid, {} },
        { { "javascript:alert(1)" }, Kind::Invalid, "javascript:alert(1)" },
        { { "ftp://example.org/" }, Kind::Invalid, "ftp://example.org/" },
    };
    for (const auto& test : cases) {
        const LaunchRequest request = parseLaunchRequest(QStringList { "yomira" } + test.arguments);
        EXPECT_EQ(request.kind, test.kind) << test.arguments.join(' ').toStdString();
        EXPECT_EQ(request.argument, test.argument);
    }
}

TEST(LaunchRequestTest, ASecondStartHandsItsRequestToTheRunningInstance)
{
    PrivateSessionBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started";
    QDBusConnection second = bus.connect(QStringLiteral("second"));
    const LaunchRequest file { LaunchRequest::Kind::OpenFile, QStringLiteral("/tmp/x.txt") };
    EXPECT_FALSE(forwardLaunchRequest(file, second)); // nobody runs yet

    DictCenter center;
    PluginRequestHandler plugin(center);
    // The callbacks below hold this list by reference, so it is declared before the service and
    // outlives it.
    QStringList requests;
    YomiraBusService running(AppRequests {
                                 [&requests](const QUrl& url) { requests << url.toString(); },
                                 [&requests](const QString& path) { requests << path; },
                                 [&requests] { requests << QStringLiteral("reopen"); },
                                 [&requests](const QString& text) { requests << text; },
                             },
        plugin);
    ASSERT_TRUE(running.registerOn(bus.connect(QStringLiteral("first"))));
    for (const QStringList& arguments : { QStringList {}, QStringList { "https://example.org/" },
             QStringList { "--lookup", "猫" } })
        EXPECT_TRUE(
            forwardLaunchRequest(parseLaunchRequest(QStringList { "yomira" } + arguments), second));
    EXPECT_TRUE(forwardLaunchRequest(file, second));
    // An invalid request is refused and reaches no callback, which is why the list below has four
    // entries for five calls.
    EXPECT_FALSE(forwardLaunchRequest(parseLaunchRequest({ "yomira", "javascript:x" }), second));
    EXPECT_EQ(requests, (QStringList { "reopen", "https://example.org/", "猫", "/tmp/x.txt" }));
}

TEST(DelayedSaveTest, TenChangesWithinTheDelayGiveOneSaveAfterTheFirst)
{
    using namespace std::chrono_literals;
    int saves = 0;
    qint64 savedAfter = 0;
    QElapsedTimer clock;
    // The delay is long beside the changes' 100 ms: on a busy machine their sleeps and turns
    // can take several times as long, and they must all fall within the delay.
    const auto delay = 1500ms;
    DelayedSave save(delay, [&] {
        ++saves;
        savedAfter = clock.elapsed();
    });
    clock.start();
    for (int change = 0; change < 10; ++change) {
        save.noteChange();
        QThread::msleep(10);
        // A timer fires only when events are processed, so this gives a save that comes too early
        // the chance to show.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(save.isPending());
    EXPECT_TRUE(waitUntil([&] { return saves > 0; }));
    // Ten changes spread over about 100 ms could each have started a delay of their own; the
    // further saves would then fall due within these 400 ms and raise the count above 1.
    QThread::msleep(400);
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 1);
    // Only a lower bound is checked, since a busy machine may run the save late.
    EXPECT_GE(savedAfter, delay.count());
    EXPECT_FALSE(save.isPending());
    // A later change starts the next period.
    save.noteChange();
    // The count must reach 2, which shows that a finished save leaves the object ready for another
    // period.
    EXPECT_TRUE(waitUntil([&] { return saves == 2; }));
}
