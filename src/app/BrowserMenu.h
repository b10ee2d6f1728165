#pragma once

// The web browsers installed for the user: the XDG desktop entries that handle both http and
// https addresses (MimeType holds x-scheme-handler/http and x-scheme-handler/https), ours left
// out. They fill the Display menu's Web Browser menu, titled by their Name; browsers of the
// same name are told apart by the folder of their entry.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QMenu;

struct InstalledBrowser {
    QString title;
    QString desktopFile; // the entry's path
};

// The browsers of the folders (the first folder holding an entry's file name wins, as XDG
// lookups go), in file-name order; includeSelf keeps our own entry. By default the
// applications folders of the XDG data folders.
QList<InstalledBrowser> installedBrowsers(bool includeSelf = false, QStringList folders = {});

// Empties the menu and adds one item per browser (tag 451, the entry's path as the property
// "representedObject"); choosing one calls open with the entry's path.
void updateBrowserMenu(QMenu* menu, const std::function<void(const QString& desktopFile)>& open,
    const QStringList& folders = {});
