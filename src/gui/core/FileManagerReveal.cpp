/*
 * Works out which item to show, asks the file manager for it over D-Bus and, failing that, opens
 * the containing folder through QDesktopServices.
 */
#include "gui/core/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

bool showItemInFileManager(const QString& path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    // Blocks the caller for up to 3 seconds; an error or a timeout does not come back as a
    // ReplyMessage, and so leads to the fallback in revealInFinder().
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

std::optional<QString> revealedItemPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo item(path);
    const QFileInfo holder(item.absolutePath());
    // For "Music/x.download/part" the holder is "x.download" with the suffix "download", so the
    // bundle is shown instead of "part".
    const QFileInfo shown = holder.suffix() == QLatin1String("download") ? holder : item;
    if (!shown.exists())
        return std::nullopt;
    return shown.absoluteFilePath();
}

bool revealInFinder(const QString& path)
{
    const std::optional<QString> item = revealedItemPath(path);
    if (!item)
        return false;
    return showItemInFileManager(*item)
        || QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(*item).absolutePath()));
}
