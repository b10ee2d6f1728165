#pragma once

// Calls its owner back when the entries of a folder change (a file added, removed or renamed
// directly inside it). The call comes on the thread that made the subscription, from its event
// loop; the dictionary set watches its dictionaries folder this way.
//
//     auto watcher = DRFileNotificationSubscription::initForDirectory(folder,
//         [this](DRFileNotificationSubscription&) { rescan(); });
//     if (!watcher) ...   // not a folder, or the system refused to watch it

#include <functional>
#include <memory>

#include <QFileSystemWatcher>
#include <QString>
#include <QUrl>

class DRFileNotificationSubscription {
public:
    // Called with the subscription that saw the change.
    using Action = std::function<void(DRFileNotificationSubscription&)>;

    // A subscription for the folder; nothing when the path is not an existing folder or it
    // cannot be watched (logged).
    static std::unique_ptr<DRFileNotificationSubscription> initForDirectory(
        const QString& path, Action action);
    // The same for a file URL; nothing for any other URL.
    static std::unique_ptr<DRFileNotificationSubscription> initForDirectoryURL(
        const QUrl& url, Action action);

    ~DRFileNotificationSubscription();
    DRFileNotificationSubscription(const DRFileNotificationSubscription&) = delete;
    DRFileNotificationSubscription& operator=(const DRFileNotificationSubscription&) = delete;

    const Action& action() const { return mAction; }
    void setAction(Action action) { mAction = std::move(action); }
    const QUrl& watchedURL() const { return mWatchedURL; }
    QString watchedPath() const { return mWatchedURL.toLocalFile(); }

    // Calls the action, when there is one, with this subscription.
    void fire();

private:
    DRFileNotificationSubscription(const QUrl& url, Action action);

    QUrl mWatchedURL;
    Action mAction;
    QFileSystemWatcher mWatcher;
};
