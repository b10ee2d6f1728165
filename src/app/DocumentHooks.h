#pragma once

// The document controller serves the windows the delegate opens and asks about: the open
// documents (the clipboard's receivers), the question before quitting (each window with
// unsaved changes asks; a Cancel keeps the application running), the untitled text window,
// files handed over, and the File menu's New, Open, Save, Save As and Print; addresses open in
// a browser window, plug-in requests and the EDICT markings in the main window.

class AppDelegate;
class DocumentController;
class MainMenu;

void connectDocuments(AppDelegate& delegate, DocumentController& documents);

// Once the menus are built: before a menu shows, the current browser window enables the items
// it acts on; the text-encoding menu gets its "Default" item and sets the page's encoding.
void connectBrowserMenus(AppDelegate& delegate, DocumentController& documents);

// File ▸ Open Location (the front browser's URL field; a new browser window when none is in
// front) and Display ▸ Make Text Bigger, Make Text Smaller and Reload Page, which act on the page
// of the browser in front; Bookmarks ▸ Show Bookmarks Bar, which toggles its bar; the pages of
// the History menu and the bookmarks of the Bookmarks menu, which open in the browser window in
// front, else in a new one.
void connectBrowserCommands(MainMenu& menu, DocumentController& documents);

// Edit ▸ "Romaji To Hiragana" transliterates the selection in the open main window; while the
// Edit menu shows, the item is titled with the transliteration and enabled only with one. Once
// the late items are made.
void connectTransliteration(MainMenu& menu, DocumentController& documents);
