/*
 * Finds the desktop entries that can open web addresses and offers them as menu items.
 * installedBrowsers first settles which file stands for each file name, then parses those files
 * and drops the unsuitable ones, and last makes equal titles distinct. updateBrowserMenu rebuilds
 * the menu from that list on each call, so it shows the folders as they are at that moment.
 */
#include "app/BrowserMenu.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QStandardPaths>

#include "app/MainMenu.h"

namespace {

struct DesktopEntry {
    QString name;
    QStringList mimeTypes;
    bool hidden = false;
};

// The keys of the [Desktop Entry] group that matter here; nothing for an unreadable file.
std::optional<DesktopEntry> readDesktopEntry(const QString& path)
{
    QFile file(path);
    // Desktop entries are a few kilobytes; a huge file is not one.
    constexpr qint64 kMaxEntrySize = 1 << 20;
    // A missing file reports size 0 and is then caught by the failed open.
    if (file.size() > kMaxEntrySize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Every group header sets the flag anew, so a Name in a later group such as [Desktop
        // Action new-window] cannot replace the entry's own.
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        // The key is compared whole: a translated line such as Name[de]=Netz has the key Name[de]
        // and is passed over.
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("Hidden") || key == QLatin1String("NoDisplay"))
            entry.hidden = entry.hidden || value == QLatin1String("true");
    }
    return entry;
}

bool opensWebAddresses(const DesktopEntry& entry)
{
    return entry.mimeTypes.contains(QLatin1String("x-scheme-handler/http"))
        && entry.mimeTypes.contains(QLatin1String("x-scheme-handler/https"));
}

} // namespace

QList<InstalledBrowser> installedBrowsers(bool includeSelf, QStringList folders)
{
    if (folders.isEmpty())
        folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The first folder's entry of a file name hides the later ones.
    QMap<QString, QString> entries;
    // Choosing by file name comes before parsing, so a hidden entry in an earlier folder also
    // removes the same-named entry of a later one. The map's key order gives the result its
    // file-name order.
    for (const QString& folder : folders) {
        for (const QFileInfo& file :
            QDir(folder).entryInfoList({ QStringLiteral("*.desktop") }, QDir::Files)) {
            if (!entries.contains(file.fileName()))
                entries.insert(file.fileName(), file.absoluteFilePath());
        }
    }
    QList<InstalledBrowser> browsers;
    QHash<QString, int> namesSeen;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!includeSelf && it.key().contains(QLatin1String("yomira"), Qt::CaseInsensitive))
            continue;
        const std::optional<DesktopEntry> entry = readDesktopEntry(it.value());
        if (!entry || entry->hidden || entry->name.isEmpty() || !opensWebAddresses(*entry))
            continue;
        browsers.push_back({ entry->name, it.value() });
        ++namesSeen[entry->name];
    }
    // Titles change only after all names are counted, as the first of two equal names cannot know
    // of the second. Of two entries named Web, one may become "Web - /usr/share/applications".
    for (InstalledBrowser& browser : browsers) {
        if (namesSeen.value(browser.title) > 1)
            browser.title = QStringLiteral("%1 - %2").arg(
                browser.title, QFileInfo(browser.desktopFile).absolutePath());
    }
    return browsers;
}

void updateBrowserMenu(QMenu* menu, const std::function<void(const QString& desktopFile)>& open,
    const QStringList& folders)
{
    if (!menu)
        return;
    menu->clear();
    for (const InstalledBrowser& browser : installedBrowsers(false, folders)) {
        QAction* item = menu->addAction(browser.title);
        item->setData(kBrowserItemTag);
        item->setProperty("representedObject", browser.desktopFile);
        const QString desktopFile = browser.desktopFile;
        // Clearing the menu deletes the items it owns, and with the item as context the connection
        // goes too. The path is captured by value because browser ends with the loop.
        QObject::connect(item, &QAction::triggered, item, [open, desktopFile] {
            if (open)
                open(desktopFile);
        });
    }
}
