#pragma once

// The main window's toolbar of pages in the application's menus: its Settings item opens what
// Edit > Preferences... opens, and Display > Show Toolbar shows or hides the toolbar of the main
// window in front (titled "Hide Toolbar" while it shows; disabled where there is none). Called
// once at start-up after the browser menus are joined, so that the item's state is decided
// last. Main thread only.

class DocumentController;
class MainMenu;

void connectPagesToolbarCommands(MainMenu& menu, DocumentController& documents);
