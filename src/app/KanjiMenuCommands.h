#pragma once

// The Kanji menu's items reach the main window in front (else the first main window), which
// acts on the item's tag: kanji lists, the kana and verb tables, pages. Called once at
// start-up. Main thread only.

class DocumentController;
class MainMenu;

void connectKanjiMenuCommands(MainMenu& menu, DocumentController& documents);
