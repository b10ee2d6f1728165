/*
 * Checks that a folder watcher is made only for an existing local folder, and that a change in
 * that folder reaches the action it was given. Notifications arrive through the Qt event loop, so
 * the tests change a file and then pump events until a counter moves. The action can be swapped on
 * a live watcher.
 */
#include "util/files/FolderWatcher.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the event loop until the condition holds or a generous time has passed.
template <typename Condition> bool waitFor(Condition condition)
{
    QDeadlineTimer deadline(10000);
    // No notification is delivered unless events are processed here, so a plain sleep would never
    // see the change.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

} // namespace

TEST(FolderWatcher, OnlyExistingFoldersCanBeWatched)
{
    yomira::test::TempDir dir;
    yomira::test::writeFile(dir.file("file.txt"), "x");
    EXPECT_EQ(
        DRFileNotificationSubscription::initForDirectory(qpath(dir.file("file.txt")), {}), nullptr);
    EXPECT_EQ(
        DRFileNotificationSubscription::initForDirectory(qpath(dir.file("missing")), {}), nullptr);
    EXPECT_EQ(DRFileNotificationSubscription::initForDirectoryURL(
                  QUrl(QStringLiteral("http://example.com/folder")), {}),
        nullptr);

    const auto watcher = DRFileNotificationSubscription::initForDirectory(qpath(dir.path()), {});
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->watchedPath(), qpath(dir.path()));
    EXPECT_EQ(watcher->watchedURL(), QUrl::fromLocalFile(qpath(dir.path())));
    watcher->fire(); // without an action: nothing happens
}

TEST(FolderWatcher, ChangeInTheFolderCallsTheOwnerWithTheSubscription)
{
    yomira::test::TempDir dir;
    int calls = 0;
    DRFileNotificationSubscription* caller = nullptr;
    // The action captures calls and caller by reference; both are declared before the watcher, so
    // they outlive it.
    const auto watcher = DRFileNotificationSubscription::initForDirectoryURL(
        QUrl::fromLocalFile(qpath(dir.path())), [&](DRFileNotificationSubscription& subscription) {
            ++calls;
            caller = &subscription;
        });
    ASSERT_NE(watcher, nullptr);

    yomira::test::writeFile(dir.file("new.dict"), "x");
    // The test asks for at least one call, since a single file write may be reported more than
    // once.
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_EQ(caller, watcher.get());

    int replaced = 0;
    // Only the new action raises this counter, so late reports handled by the old one cannot
    // satisfy the wait.
    watcher->setAction([&](DRFileNotificationSubscription&) { ++replaced; });
    std::filesystem::remove(dir.file("new.dict"));
    EXPECT_TRUE(waitFor([&] { return replaced > 0; }));
}
