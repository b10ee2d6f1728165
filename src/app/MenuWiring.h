#pragma once

// The launch's joins of the main menu, in the order they build on each other: the documents'
// hooks and commands, the download list's hooks, the web history's, icons' and bookmarks' joins,
// the menus localised, the preference commands, the delegate's own commands and late items, then
// the browser's own submenus and the main window's toolbar. Once, before any window shows the
// menus; the tests call it to see the menus as a launch leaves them.

class AppDelegate;
class DocumentController;

void connectMenus(AppDelegate& delegate, DocumentController& documents);
