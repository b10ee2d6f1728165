/*
 * Runs the connecting steps in turn around the localising loop: what the menus hold by then is
 * translated, and the later steps meet translated titles.
 */
#include "app/MenuWiring.h"

#include <QMenu>

#include "app/AppDelegate.h"
#include "app/BrowsingDataHooks.h"
#include "app/DictionaryWindowHooks.h"
#include "app/DocumentHooks.h"
#include "app/DownloadHooks.h"
#include "app/NibStringsExtractor.h"
#include "app/PagesToolbarCommands.h"
#include "app/PreferenceCommands.h"
#include "app/RepositoryHooks.h"

void connectMenus(AppDelegate& delegate, DocumentController& documents)
{
    connectDocuments(delegate, documents);
    connectDownloads(delegate);
    connectRepositories(delegate, documents);
    connectDictionaryWindows(delegate);
    connectBrowsingData(delegate);
    // Only the top-level menus are walked here; localizeMenu goes down into their submenus itself.
    for (const std::unique_ptr<QMenu>& menu : delegate.mainMenu().menus())
        NibStringsExtractor::localizeMenu(menu.get());
    connectPreferenceCommands(delegate);
    delegate.awakeFromNib();
    connectBrowserMenus(delegate, documents);
    connectPagesToolbarCommands(delegate.mainMenu());
}
