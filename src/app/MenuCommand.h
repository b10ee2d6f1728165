#pragma once

// The commands of the application's menus, one value an item. Code reaches an item through its
// value (MainMenu::action, MainMenu::bind), so a misspelt command does not build; the name is
// kept only as the item's object name, under which shortcuts are saved.
//
//   menuCommandName(MenuCommand::ShowMarkup);   // "showMarkup"

#include <QLatin1StringView>

enum class MenuCommand {
    // File
    NewDocument,
    OpenDocument,
    OpenLocation,
    CompressDicts,
    ConvertStarDict,
    PerformClose,
    CloseAllWindows,
    SaveDocument,
    SaveDocumentAs,
    NewDict,
    Transcode,
    GetInfo,
    PrintDocument,
    Terminate,
    // Edit
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Find,
    FindNext,
    FindPrevious,
    UseSelectionForFind,
    ShowPreferences,
    ToggleEditMode,
    ToggleHeadwordMode,
    SayIt,
    TransliterateRomaji,
    // Display
    ToggleToolbarShown,
    MakeTextLarger,
    MakeTextSmaller,
    Reload,
    ShowDownloadsPanel,
    ShowCache,
    EmptyCache,
    ShowMarkup,
    ShowWordList,
    ShowEdictList,
    // Kanji: every item of the menu, which carries its tag
    DisplayMenuActions,
    // History and Bookmarks: the items their menus are filled with carry what they open
    ClearHistory,
    OpenHistoryItem,
    HideBookmarksBar,
    OpenBookmark,
    // Window
    PerformMiniaturize,
    PerformZoom,
    ShowStrokeColors,
    ShowHWView,
    ShowStrokeAnalyser,
    // Help
    ShowHelp,
    YomiraWeb,
    Dictionaries,
    DownloadDictionaries,
    CheckForUpdate,
    OrderFrontStandardAboutPanel,
};

inline constexpr int kMenuCommandCount
    = static_cast<int>(MenuCommand::OrderFrontStandardAboutPanel) + 1;

// The item's object name, the key of its saved shortcut.
QLatin1StringView menuCommandName(MenuCommand command);
