#pragma once

// The application's main menu, built in code: one set of menus (File, Edit, Display, Kanji,
// History, Bookmarks, Window, Help) that every document window's menu bar shows. Each command
// is one item, made with the menus (the late ones by addMissingItems) and reached by its
// MenuCommand; its object name is the command's name, under which its shortcut is saved. A
// command stays disabled until it is bound to its receiver's member function (the editing
// commands also go to the focus widget that does them); while the receiver lives, its menu
// validates it as the receiver's state says.
// The items that other code looks for carry their tag as data: 400 the Display menu, inside it
// 440 the text encodings and 450 the web browsers (whose items carry 451); 1400 the Kanji menu,
// whose items carry 1401 to 1438 and all go to DisplayMenuActions; 500 History, 600 Bookmarks,
// 700 Window, inside it 710 the Developer submenu. The History and Bookmarks menus are filled
// with visited pages and bookmarks as they open; their items go to OpenHistoryItem and
// OpenBookmark with what they open as data. Titles are English; the localiser translates them
// once the menu is finished. Main thread only.
//
//   MainMenu menu;
//   menu.bind(MenuCommand::ClearHistory, &history, &WebHistory::removeAllItems);
//   menu.addMissingItems();           // the items placed after the menus were localised
//   NibStringsExtractor::localizeMenus(menu.menus());
//   menu.installIn(window->menuBar());

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/MenuCommand.h"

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

// The title marked for its letter: the letter itself where the title holds it ("Hi&story"),
// else after it in brackets, as Japanese titles show it ("ファイル(&F)"). A title already
// marked stays.
QString withMnemonic(const QString& title, QChar letter);

class MainMenu {
public:
    using Handler = std::function<void(QAction* sender)>;
    // Whether the item is enabled now; it may also retitle the item or set its check mark.
    using Validator = std::function<bool(QAction& item)>;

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

    // The item of the command; null for the late items until addMissingItems made them, and for
    // OpenHistoryItem and OpenBookmark, whose items come and go with their menus.
    QAction* item(MenuCommand command) const;
    // The command the item carries: none for separators, the Kanji menu's and the word lists'
    // items (their menu's item carries it) and items that are no command.
    static std::optional<MenuCommand> commandOf(const QAction& item);

    // The command runs the receiver's member function and is enabled; when the receiver goes,
    // the command is unbound. A new binding replaces the old.
    template <std::derived_from<QObject> Receiver>
    void bind(MenuCommand command, Receiver* receiver, void (Receiver::*slot)())
    {
        bind(command, receiver, [receiver, slot](QAction*) { (receiver->*slot)(); });
    }
    template <std::derived_from<QObject> Receiver>
    void bind(MenuCommand command, Receiver* receiver, void (Receiver::*slot)(QAction* sender))
    {
        bind(command, receiver, [receiver, slot](QAction* sender) { (receiver->*slot)(sender); });
    }
    // The handler runs while the receiver lives; with none, for the menu's life.
    void bind(MenuCommand command, const QObject* receiver, Handler handler);
    // Disabled again (an editing command still goes to the focus widget).
    void unbind(MenuCommand command);
    bool isBound(MenuCommand command) const;
    // Each time the command's menu opens, a bound command is enabled as the validator says.
    void validateWith(MenuCommand command, Validator validator);
    // Keeps the receiver of commands for the menu's life.
    template <std::derived_from<QObject> Receiver> Receiver& own(std::unique_ptr<Receiver> receiver)
    {
        Receiver& kept = *receiver;
        mReceivers.push_back(std::move(receiver));
        return kept;
    }
    // Whether the item goes to the focus widget (the editing commands) before its binding.
    static bool isEditCommand(const QAction* item);

    // Makes the items that the built menus lack, by their localised titles: "Export
    // Dictionaries..." and "Export StarDict As Text..." after "Open Location" in File (only
    // when that is not its first item), "Start Speaking", a separator and "Romaji To
    // Hiragana" at the end of Edit, and "EDICT Markings", a separator, "Show Word List", the
    // "EDICT Word Lists" submenu and a separator at 9 to 13 in Display.
    void addMissingItems();

private:
    struct Binding {
        Handler handler;
        // The receiver whose end unbinds the command; none for a binding of the menu's life.
        QPointer<const QObject> receiver;
        bool hasReceiver = false;
        QMetaObject::Connection receiverGone;
        Validator validator;
    };

    // The editing commands and the validated ones take their state from what is in front now.
    void validate(const QMenu* menu) const;
    // The same for the validated items that have a key, before each key press is matched.
    void validateKeyedItems() const;
    void run(MenuCommand command, QAction* sender) const;
    QAction* addCommand(QMenu* menu, const char* title, MenuCommand command, const char* shortcut);
    // The History and Bookmarks menus' fillers, whose items go to OpenHistoryItem and OpenBookmark.
    void installHistoryAndBookmarkMenus();
    // The submenu of the EDICT word lists, whose items ShowEdictList gets.
    QAction* makeEdictListsMenu(QMenu* parent);
    // Makes the menu the item of the command: the item chosen in it goes to the binding.
    QAction* addMenuCommand(QMenu* menu, MenuCommand command);
    QAction* makeCommand(const QString& title, MenuCommand command, const QString& shortcut);

    std::vector<std::unique_ptr<QMenu>> mMenus;
    std::array<QAction*, kMenuCommandCount> mItems {};
    std::array<Binding, kMenuCommandCount> mBindings;
    // Last, so that they go first.
    std::vector<std::unique_ptr<QObject>> mReceivers;
    // The application's event filter that runs validateKeyedItems; it goes before the rest.
    std::unique_ptr<QObject> mKeyedItemsValidation;
};
