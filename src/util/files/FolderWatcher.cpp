#include "util/files/FolderWatcher.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFolderWatcher, "yomira.util.folderwatcher")
}

DRFileNotificationSubscription::DRFileNotificationSubscription(const QUrl& url, Action action)
    : mWatchedURL(url)
    , mAction(std::move(action))
{
    // The watcher is the connection's context, so no call can arrive once it is gone.
    QObject::connect(&mWatcher, &QFileSystemWatcher::directoryChanged, &mWatcher,
        [this](const QString&) { fire(); });
}

DRFileNotificationSubscription::~DRFileNotificationSubscription() = default;

std::unique_ptr<DRFileNotificationSubscription> DRFileNotificationSubscription::initForDirectory(
    const QString& path, Action action)
{
    return initForDirectoryURL(QUrl::fromLocalFile(path), std::move(action));
}

std::unique_ptr<DRFileNotificationSubscription> DRFileNotificationSubscription::initForDirectoryURL(
    const QUrl& url, Action action)
{
    if (!url.isLocalFile())
        return nullptr;
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isDir())
        return nullptr;
    std::unique_ptr<DRFileNotificationSubscription> subscription(
        new DRFileNotificationSubscription(url, std::move(action)));
    // A watch the system refused would never call back: say so rather than pretend.
    if (!subscription->mWatcher.addPath(path)) {
        qCWarning(lcFolderWatcher, "cannot watch the folder %s", qUtf8Printable(path));
        return nullptr;
    }
    return subscription;
}

void DRFileNotificationSubscription::fire()
{
    if (mAction)
        mAction(*this);
}
