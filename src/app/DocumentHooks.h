#pragma once

// The document controller serves the windows the delegate opens and asks about: the open
// documents (the clipboard's receivers), the question before quitting (each window with
// unsaved changes asks; a Cancel keeps the application running), the untitled text window,
// files handed over, and the menu commands on documents (DocumentCommands); addresses open in
// a browser window, plug-in requests in the main window.

class AppDelegate;
class DocumentController;
class MainMenu;

void connectDocuments(AppDelegate& delegate, DocumentController& documents);

// Once the menus are built: the text-encoding menu gets its "Default" item and sets the page's
// encoding; it and the web-browsers menu show what the browser in front allows.
void connectBrowserMenus(AppDelegate& delegate, DocumentController& documents);

// The commands on the browser in front (BrowserCommands), owned by the menu.
void connectBrowserCommands(MainMenu& menu, DocumentController& documents);
