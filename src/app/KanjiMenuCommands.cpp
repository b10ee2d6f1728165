/*
 * Passes the tag of a chosen Kanji menu item to a main window, which is looked up afresh at each
 * choice; the controller must outlive the hook.
 */
#include "app/KanjiMenuCommands.h"

#include <QAction>

#include "app/MainMenu.h"
#include "documents/DocumentController.h"
#include "mainwindow/YomiraDocument.h"

void connectKanjiMenuCommands(MainMenu& menu, DocumentController& documents)
{
    menu.setHook(QStringLiteral("displayMenuActions"), [&documents](QAction* item) {
        auto* main = dynamic_cast<YomiraDocument*>(documents.currentDocument());
        if (!main)
            main = dynamic_cast<YomiraDocument*>(documents.yomira());
        if (main && item)
            main->displayMenuActions(item->data().toInt());
    });
}
