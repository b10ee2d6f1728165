/*
 * Points the toolbar's preferences hook at the menu's ShowPreferences item; the menu is captured
 * by reference and must outlive the hook's use.
 */
#include "app/PagesToolbarCommands.h"

#include <QAction>

#include "app/MainMenu.h"
#include "browser/SearchField.h" // PagesToolbar.h keeps its field in a QPointer
#include "mainwindow/PagesToolbar.h"

void connectPagesToolbarCommands(MainMenu& menu)
{
    PagesToolbar::setPreferencesHook([&menu] {
        if (QAction* preferences = menu.item(MenuCommand::ShowPreferences))
            preferences->trigger();
    });
}
