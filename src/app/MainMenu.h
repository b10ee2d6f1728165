#pragma once

// The application's main menu, built in code: one set of menus (File, Edit, Display, Kanji,
// History, Bookmarks, Window, Help) that every document window's menu bar shows. The items that
// other code looks for carry their tag as data: 400 the Display menu, inside it 440 the text
// encodings and 450 the web browsers (whose items carry 451); 1400 the Kanji menu, whose items
// carry 1401 to 1437 and all go to the command "displayMenuActions"; 500 History, 600
// Bookmarks (whose bar toggle carries 601), 700 Window, inside it 710 the Developer submenu.
// The History and Bookmarks menus are filled with visited pages and bookmarks as they open;
// their items go to the commands "openHistoryItemAction" and "openBookmarkAction" with what
// they open as data. Each command is named after its action ("transcode", "showMarkup", ...)
// and stays disabled until its hook is set (the editing commands also go to the focus widget
// that does them). Titles are English; the
// localiser translates them once the menu is finished. Main thread only.
//
//   MainMenu menu;
//   menu.setHook("showWordList", [](QAction*) { wordList->show(); });
//   menu.addMissingItems();           // the items added after the menus were built
//   NibStringsExtractor::localizeMenus(menu.menus());
//   menu.installIn(window->menuBar());

#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

inline constexpr int kViewMenuTag = 400;
inline constexpr int kTextEncodingMenuTag = 440;
inline constexpr int kBrowserMenuTag = 450;
inline constexpr int kBrowserItemTag = 451;
inline constexpr int kKanjiMenuTag = 1400;
inline constexpr int kHistoryMenuTag = 500;
inline constexpr int kBookmarkMenuTag = 600;
inline constexpr int kWindowMenuTag = 700;
inline constexpr int kDeveloperMenuTag = 710;

class MainMenu {
public:
    using Command = std::function<void(QAction* sender)>;

    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The top-level menus in menu-bar order.
    const std::vector<std::unique_ptr<QMenu>>& menus() const { return mMenus; }
    // Adds the menus to the window's menu bar; a menu the bar already has (by title, '&'
    // ignored) keeps its items and gets ours that it lacks, after a separator.
    void installIn(QMenuBar* bar) const;

    // The submenu of the top-level item with the tag; of the item with the inner tag inside
    // it when one is given. Null when missing.
    QMenu* menuWithTag(int tag, int innerTag = 0) const;
    QMenu* viewMenu() const { return menuWithTag(kViewMenuTag); }
    QMenu* textEncodingMenu() const { return menuWithTag(kViewMenuTag, kTextEncodingMenuTag); }
    QMenu* browserMenu() const { return menuWithTag(kViewMenuTag, kBrowserMenuTag); }
    QMenu* historyMenu() const { return menuWithTag(kHistoryMenuTag); }
    QMenu* bookmarkMenu() const { return menuWithTag(kBookmarkMenuTag); }
    QMenu* windowMenu() const { return menuWithTag(kWindowMenuTag); }
    // Shown only while developerToolsEnabled().
    QMenu* developerMenu() const { return menuWithTag(kWindowMenuTag, kDeveloperMenuTag); }

    // The item of the command; null for a name no item carries (yet).
    QAction* command(const QString& name) const;
    // Whether an item of the menus carries the command, now or once addMissingItems ran.
    static bool isCommandName(const QString& name);
    // Sets what the command does and enables it; an empty function disables it again. A hook
    // may come before addMissingItems makes its item. A name no item carries is a fault of the
    // caller: it stops a debug build and is logged as a warning in a release build.
    void setHook(const QString& name, Command hook);
    bool hasHook(const QString& name) const;
    // Whether the item goes to the focus widget (the editing commands) before its hook.
    static bool isEditCommand(const QAction* item);

    // The items the built menus lack, found by their localised titles: "Export
    // Dictionaries..." and "Export StarDict As Text..." after "Open Location" in File (only
    // when that is not its first item), "Start Speaking", a separator and "Romaji To
    // Hiragana" at the end of Edit, and "EDICT Markings", a separator, "Show Word List", the
    // "EDICT Word Lists" submenu and a separator at 9 to 13 in Display.
    void addMissingItems();

private:
    // The items sent along the focus chain are enabled when their hook is set or a widget
    // there answers them.
    void validate(const QMenu* menu) const;
    QAction* addCommand(QMenu* menu, const char* title, const char* name, const char* shortcut);
    // The History and Bookmarks menus' fillers, whose items go to the hooks of their commands.
    void installHistoryAndBookmarkMenus();
    // The submenu of the EDICT word lists, whose items the command "showEdictList" gets.
    QAction* makeEdictListsMenu(QMenu* parent);
    // Makes the menu the item of the command: the item chosen in it goes to the hook.
    QAction* addMenuCommand(QMenu* menu, const QString& name);
    QAction* makeCommand(const QString& title, const QString& name, const QString& shortcut);

    std::vector<std::unique_ptr<QMenu>> mMenus;
    QHash<QString, QAction*> mCommands;
    QHash<QString, Command> mHooks;
};

