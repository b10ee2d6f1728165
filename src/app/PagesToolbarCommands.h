#pragma once

// The main window's toolbar of pages in the application's menus: its Settings item opens what
// Edit > Preferences... opens. (Display > Show Toolbar is one of the DocumentCommands.) Called
// once at start-up. Main thread only.

class MainMenu;

void connectPagesToolbarCommands(MainMenu& menu);
