#include "app/MainMenu.h"

#include <optional>
#include <span>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>

#include "browser/bookmarks/BookmarkMenuCreator.h"
#include "browser/bookmarks/HistoryMenuCreator.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictmanager/downloads/DownloadsWindow.h"
#include "engine/index/EdictWordLists.h"
#include "gui/core/EditCommands.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"

Q_LOGGING_CATEGORY(lcMainMenu, "yomira.app.menu")

namespace {

// An item of the built menus. A null title is a separator; an editing item goes to the focus
// widget or the nearest parent that does it, else to its hook.
struct Item {
    const char* title;
    const char* command = nullptr;
    const char* shortcut = nullptr;
    std::optional<EditCommand> edit = std::nullopt;
    // An item of a tagged menu (the Kanji menu): its tag as data instead of a command.
    int tag = 0;
};

struct Menu {
    const char* title;
    int tag;
    std::span<const Item> items;
};

// The property of a top-level menu that keeps its title before translation.
constexpr char kEnglishTitle[] = "englishTitle";

// The property of an item sent along the focus chain before its hook: its EditCommand.
constexpr char kEditCommand[] = "editCommand";

// The commands of the items addMissingItems adds.
constexpr const char* kLateCommands[] = {
    "compressDicts",
    "convertStarDict",
    "sayIt",
    "transliterateRomaji",
    "showMarkup",
    "showWordList",
    "showEdictList",
};

// The commands of the items the History and Bookmarks menus are filled with each time they
// open; each item carries what it opens as data.
const QString kDynamicCommands[] = { HistoryMenuCreator::kItemName, kOpenBookmarkItemName };

// The one command of the Kanji menu's items, which reads each item's tag.
constexpr char kKanjiMenuCommand[] = "displayMenuActions";

// Where the Display menu's submenus go, after the items of the table.
constexpr int kDisplaySubmenuIndex = 7;

const Item kFileItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "New"), "newDocument", "Ctrl+N" },
    { QT_TRANSLATE_NOOP("Yomira", "Open..."), "openDocument", "Ctrl+O" },
    { QT_TRANSLATE_NOOP("Yomira", "Open Location"), "openLocation", "Ctrl+L" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Close"), "performClose", "Ctrl+W" },
    { QT_TRANSLATE_NOOP("Yomira", "Close All"), "closeAllWindowsAction", "Ctrl+Shift+W" },
    { QT_TRANSLATE_NOOP("Yomira", "Save"), "saveDocument", "Ctrl+S" },
    { QT_TRANSLATE_NOOP("Yomira", "Save As..."), "saveDocumentAs", "Ctrl+Shift+S" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Install Dictionary..."), "newDict" },
    { QT_TRANSLATE_NOOP("Yomira", "Convert Text File..."), "transcode" },
    { QT_TRANSLATE_NOOP("Yomira", "Get Info"), "getInfo" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Print..."), "printDocument", "Ctrl+P" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Quit"), "terminate", "Ctrl+Q" },
};

const Item kEditItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Undo"), "undo", "Ctrl+Z", EditCommand::Undo },
    { QT_TRANSLATE_NOOP("Yomira", "Redo"), "redo", "Ctrl+Shift+Z", EditCommand::Redo },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Cut"), "cut", "Ctrl+X", EditCommand::Cut },
    { QT_TRANSLATE_NOOP("Yomira", "Copy"), "copy", "Ctrl+C", EditCommand::Copy },
    { QT_TRANSLATE_NOOP("Yomira", "Paste"), "paste", "Ctrl+V", EditCommand::Paste },
    { QT_TRANSLATE_NOOP("Yomira", "Select All"), "selectAll", "Ctrl+A", EditCommand::SelectAll },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Find..."), "findAction", "Ctrl+F" },
    { QT_TRANSLATE_NOOP("Yomira", "Find Next"), "findNextAction", "Ctrl+G" },
    { QT_TRANSLATE_NOOP("Yomira", "Find Previous"), "findPreviousAction", "Ctrl+Shift+G" },
    { QT_TRANSLATE_NOOP("Yomira", "Use Selection for Find"), "useSelectionForFindAction",
        "Ctrl+E" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Preferences..."), "showPreferences", "Ctrl+," },
    { nullptr },
};

const Item kDisplayItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Show Toolbar"), "toggleToolbarShown" },
    { QT_TRANSLATE_NOOP("Yomira", "Make Text Bigger"), "makeTextLarger", "Ctrl++" },
    { QT_TRANSLATE_NOOP("Yomira", "Make Text Smaller"), "makeTextSmaller", "Ctrl+-" },
    { QT_TRANSLATE_NOOP("Yomira", "Reload Page"), "reload", "Ctrl+R" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Show Downloads"), "showDownloadsPanelAction", "Ctrl+Alt+L" },
    { QT_TRANSLATE_NOOP("Yomira", "Show Cache"), "showCacheAction" },
    // the Text Encoding and Web Browser menus
    { QT_TRANSLATE_NOOP("Yomira", "Empty Cache..."), "emptyCacheAction" },
};

// A tagged item: no command, no shortcut, no editing.
constexpr Item tagged(const char* title, int tag)
{
    return { title, nullptr, nullptr, std::nullopt, tag };
}

const Item kKanjiItems[] = {
    tagged(QT_TRANSLATE_NOOP("Yomira", "Last Kanji"), 1401),
    tagged(QT_TRANSLATE_NOOP("Yomira", "All Kanji"), 1402),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Most Used Kanji"), 1403),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Radicals"), 1404),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kanji of the Components"), 1407),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kanji with Stroke Order"), 1408),
    { nullptr },
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 1 Kanji"), 1411),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 2 Kanji"), 1412),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 3 Kanji"), 1413),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 4 Kanji"), 1414),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 5 Kanji"), 1415),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Grade 6 Kanji"), 1416),
    tagged(QT_TRANSLATE_NOOP("Yomira", "General Use Kanji"), 1418),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kanji Used in Names"), 1419),
    { nullptr },
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kana Table"), 1405),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Verb Conjugation Table"), 1406),
    { nullptr },
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kanji Search Page"), 1431),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Word Search Page"), 1432),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Text Page"), 1433),
    tagged(QT_TRANSLATE_NOOP("Yomira", "User Dictionary Page"), 1434),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Word List Page"), 1435),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Web Page"), 1436),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Dictionaries Page"), 1437),
};

const Item kHistoryItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Clear History"), "clearHistory" },
    { nullptr },
};

// The toggle of the bookmarks bar; the front browser titles it Show or Hide by its tag.
constexpr int kBookmarksBarItemTag = 601;
const Item kBookmarkItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Show Bookmarks Bar"), "hideBookmarksBar", "Ctrl+Shift+B" },
    { nullptr },
};

const Item kWindowItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Minimize"), "performMiniaturize", "Ctrl+M" },
    { QT_TRANSLATE_NOOP("Yomira", "Zoom"), "performZoom" },
    { nullptr },
};

// The developer's windows: an item a line.
const Item kDeveloperItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Stroke Colours"), "showStrokeColors" },
    { QT_TRANSLATE_NOOP("Yomira", "Handwriting Recogniser"), "showHWView" },
    { QT_TRANSLATE_NOOP("Yomira", "Stroke Analyser"), "showStrokeAnalyser" },
};

const Item kHelpItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Yomira Help"), "showHelpAction", "F1" },
    { QT_TRANSLATE_NOOP("Yomira", "Yomira Web Site"), "yomiraWeb" },
    { QT_TRANSLATE_NOOP("Yomira", "Dictionaries"), "dictionaries" },
    { QT_TRANSLATE_NOOP("Yomira", "Download Dictionaries"), "downloadDictionaries" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Check for Updates..."), "checkForUpdate" },
    { QT_TRANSLATE_NOOP("Yomira", "About Yomira"), "orderFrontStandardAboutPanel" },
};

const Menu kMenus[] = {
    { QT_TRANSLATE_NOOP("Yomira", "File"), 0, kFileItems },
    { QT_TRANSLATE_NOOP("Yomira", "Edit"), 0, kEditItems },
    { QT_TRANSLATE_NOOP("Yomira", "Display"), kViewMenuTag, kDisplayItems },
    { QT_TRANSLATE_NOOP("Yomira", "Kanji"), kKanjiMenuTag, kKanjiItems },
    { QT_TRANSLATE_NOOP("Yomira", "History"), kHistoryMenuTag, kHistoryItems },
    // the bookmarks bar and its folders after these
    { QT_TRANSLATE_NOOP("Yomira", "Bookmarks"), kBookmarkMenuTag, kBookmarkItems },
    { QT_TRANSLATE_NOOP("Yomira", "Window"), kWindowMenuTag, kWindowItems },
    { QT_TRANSLATE_NOOP("Yomira", "Help"), 0, kHelpItems },
};

int tagOf(const QAction* item)
{
    return item->data().toInt();
}

QAction* itemWithTitle(const QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (item->text() == title)
            return item;
    }
    return nullptr;
}

// The item's editing command; none for an item that is not sent along the focus chain.
std::optional<EditCommand> editCommandOf(const QAction* item)
{
    const QVariant command = item->property(kEditCommand);
    if (!command.isValid())
        return std::nullopt;
    return static_cast<EditCommand>(command.toInt());
}

bool hasResponder(const QAction* item)
{
    const std::optional<EditCommand> command = editCommandOf(item);
    return command && editActionFor(*command);
}

bool sendToResponder(const QAction* item)
{
    const std::optional<EditCommand> command = editCommandOf(item);
    const std::function<void()> action = command ? editActionFor(*command) : nullptr;
    if (action)
        action();
    return static_cast<bool>(action);
}

} // namespace

MainMenu::MainMenu()
{
    for (const Menu& spec : kMenus) {
        auto menu = std::make_unique<QMenu>(QString::fromUtf8(spec.title));
        menu->menuAction()->setData(spec.tag);
        menu->menuAction()->setProperty(kEnglishTitle, menu->title());
        int index = 0;
        for (const Item& item : spec.items) {
            if (spec.tag == kViewMenuTag && index++ == kDisplaySubmenuIndex) {
                menu->addMenu(QString::fromUtf8(QT_TRANSLATE_NOOP("Yomira", "Text Encoding")))
                    ->menuAction()
                    ->setData(kTextEncodingMenuTag);
                menu->addMenu(QString::fromUtf8(QT_TRANSLATE_NOOP("Yomira", "Web Browser")))
                    ->menuAction()
                    ->setData(kBrowserMenuTag);
            }
            if (!item.title) {
                menu->addSeparator();
                continue;
            }
            if (item.tag != 0) {
                QAction* action = menu->addAction(QString::fromUtf8(item.title));
                action->setData(item.tag);
                action->setProperty(kEnglishTitle, action->text());
                continue;
            }
            QAction* action = addCommand(menu.get(), item.title, item.command, item.shortcut);
            if (item.edit) {
                // The editing commands work in any text field: enabled from the start, so
                // that their shortcuts do too.
                action->setProperty(kEditCommand, static_cast<int>(*item.edit));
                action->setEnabled(true);
            }
        }
        if (spec.tag == kWindowMenuTag) {
            QMenu* developer = menu->addMenu(QStringLiteral("Developer"));
            developer->menuAction()->setData(kDeveloperMenuTag);
            developer->menuAction()->setVisible(developerToolsEnabled());
            for (const Item& item : kDeveloperItems)
                addCommand(developer, item.title, item.command, item.shortcut);
        }
        if (spec.tag == kKanjiMenuTag)
            addMenuCommand(menu.get(), QString::fromLatin1(kKanjiMenuCommand));
        QMenu* shown = menu.get();
        QObject::connect(shown, &QMenu::aboutToShow, shown, [this, shown] { validate(shown); });
        mMenus.push_back(std::move(menu));
    }
    installHistoryAndBookmarkMenus();
    setHook(QStringLiteral("showDownloadsPanelAction"),
        [](QAction*) { DownloadsWindow::showShared(); });
    DownloadsWindow::openOnFirstDownload();
}

MainMenu::~MainMenu() = default;

QAction* MainMenu::makeCommand(const QString& title, const QString& name, const QString& shortcut)
{
    auto* action = new QAction(title);
    action->setObjectName(name);
    action->setProperty(kEnglishTitle, title);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // A hook set before the item was made (one of the late items) counts.
    action->setEnabled(mHooks.contains(name));
    QObject::connect(action, &QAction::triggered, action, [this, action, name] {
        if (sendToResponder(action))
            return;
        if (const Command hook = mHooks.value(name))
            hook(action);
    });
    mCommands.insert(name, action);
    return action;
}

void MainMenu::installHistoryAndBookmarkMenus()
{
    // The pages and bookmarks open wherever the hooks of their commands say.
    const auto opener = [this](const QString& name) {
        return [this, name](QAction* item) {
            if (const Command hook = mHooks.value(name))
                hook(item);
        };
    };
    if (QMenu* history = historyMenu()) {
        new HistoryMenuCreator(*history, static_cast<int>(std::size(kHistoryItems)),
            WebHistory::sharedInstance(), opener(HistoryMenuCreator::kItemName));
    }
    if (QMenu* bookmarks = bookmarkMenu()) {
        command(QStringLiteral("hideBookmarksBar"))->setData(kBookmarksBarItemTag);
        new BookmarkMenuCreator(
            *bookmarks, static_cast<int>(std::size(kBookmarkItems)), opener(kOpenBookmarkItemName));
    }
}

QAction* MainMenu::makeEdictListsMenu(QMenu* parent)
{
    // The items' titles are what the command reads: a mark's word list, or "list" for the
    // kanji sub-lists; they stay English like the marks themselves.
    auto* lists = new QMenu(QStringLiteral("EDICT Word Lists"), parent);
    for (const char* title : edictWordListTitles())
        lists->addAction(QString::fromLatin1(title));
    lists->addSeparator();
    lists->addAction(QString::fromLatin1(kEdictSubListsTitle));
    return addMenuCommand(lists, QStringLiteral("showEdictList"));
}

QAction* MainMenu::addMenuCommand(QMenu* menu, const QString& name)
{
    QAction* item = menu->menuAction();
    item->setObjectName(name);
    item->setProperty(kEnglishTitle, menu->title());
    item->setEnabled(mHooks.contains(name));
    QObject::connect(menu, &QMenu::triggered, menu, [this, name](QAction* chosen) {
        if (const Command hook = mHooks.value(name))
            hook(chosen);
    });
    mCommands.insert(name, item);
    return item;
}

QAction* MainMenu::addCommand(
    QMenu* menu, const char* title, const char* name, const char* shortcut)
{
    QAction* action = makeCommand(QString::fromUtf8(title), QString::fromLatin1(name),
        shortcut ? QString::fromLatin1(shortcut) : QString());
    action->setParent(menu);
    menu->addAction(action);
    return action;
}

void MainMenu::installIn(QMenuBar* bar) const
{
    // Titles compare without accelerators and with an ellipsis character read as "...", so a
    // window's own "Save As…" stands for ours.
    const auto plain = [](QString title) {
        return title.remove(QLatin1Char('&')).replace(QChar(0x2026), QLatin1String("..."));
    };
    for (const std::unique_ptr<QMenu>& menu : mMenus) {
        QMenu* own = nullptr;
        const QString english = menu->menuAction()->property(kEnglishTitle).toString();
        for (QAction* item : bar->actions()) {
            const QString title = plain(item->text());
            if (item->menu() && (title == plain(menu->title()) || title == english))
                own = item->menu();
        }
        if (!own) {
            bar->addMenu(menu.get());
            continue;
        }
        // A window with a menu of its own of that title keeps it, in the user's language, and
        // gets the items it lacks.
        own->setTitle(menu->title());
        QStringList present;
        for (const QAction* item : own->actions())
            present << plain(item->text());
        own->addSeparator();
        for (QAction* item : menu->actions()) {
            const QString english = item->property(kEnglishTitle).toString();
            if (!item->isSeparator() && !present.contains(plain(item->text()))
                && !present.contains(english))
                own->addAction(item);
        }
    }
}

QMenu* MainMenu::menuWithTag(int tag, int innerTag) const
{
    for (const std::unique_ptr<QMenu>& menu : mMenus) {
        if (tagOf(menu->menuAction()) != tag)
            continue;
        if (innerTag == 0)
            return menu.get();
        for (QAction* item : menu->actions()) {
            if (item->menu() && tagOf(item) == innerTag)
                return item->menu();
        }
        return nullptr;
    }
    return nullptr;
}

QAction* MainMenu::command(const QString& name) const
{
    return mCommands.value(name);
}

bool MainMenu::isCommandName(const QString& name)
{
    for (const Menu& spec : kMenus) {
        for (const Item& item : spec.items) {
            if (item.command && name == QLatin1String(item.command))
                return true;
        }
    }
    for (const Item& item : kDeveloperItems) {
        if (name == QLatin1String(item.command))
            return true;
    }
    if (name == QLatin1String(kKanjiMenuCommand))
        return true;
    for (const QString& dynamic : kDynamicCommands) {
        if (name == dynamic)
            return true;
    }
    for (const char* late : kLateCommands) {
        if (name == QLatin1String(late))
            return true;
    }
    return false;
}

void MainMenu::setHook(const QString& name, Command hook)
{
    if (!isCommandName(name)) {
        // A misspelt name would leave its command dead without a word.
        qCWarning(lcMainMenu).noquote() << "no menu command is named" << name;
        Q_ASSERT_X(false, "MainMenu::setHook", "no menu command has that name");
        return;
    }
    const bool enabled = static_cast<bool>(hook);
    if (enabled)
        mHooks.insert(name, std::move(hook));
    else
        mHooks.remove(name);
    if (QAction* action = command(name))
        action->setEnabled(enabled || hasResponder(action));
}

bool MainMenu::hasHook(const QString& name) const
{
    return mHooks.contains(name);
}

bool MainMenu::isEditCommand(const QAction* item)
{
    return editCommandOf(item).has_value();
}

void MainMenu::validate(const QMenu* menu) const
{
    // The setting may have changed since the menu was built.
    if (QMenu* developer = developerMenu(); developer && menu == windowMenu())
        developer->menuAction()->setVisible(developerToolsEnabled());
    for (QAction* item : menu->actions()) {
        if (isEditCommand(item))
            item->setEnabled(mHooks.contains(item->objectName()) || hasResponder(item));
    }
}

void MainMenu::addMissingItems()
{
    for (const std::unique_ptr<QMenu>& menu : mMenus) {
        const QString title = menu->title();
        if (title == yomiraText("File")) {
            const QList<QAction*> items = menu->actions();
            QAction* location = itemWithTitle(menu.get(), yomiraText("Open Location"));
            const qsizetype at = location ? items.indexOf(location) : -1;
            if (at > 0) {
                QAction* exportItem = makeCommand(
                    yomiraText(QT_TRANSLATE_NOOP("Yomira", "Export Dictionaries...")),
                    QStringLiteral("compressDicts"), {});
                exportItem->setParent(menu.get());
                menu->insertAction(items.value(at + 1), exportItem);
                QAction* textExport = makeCommand(
                    yomiraText(QT_TRANSLATE_NOOP("Yomira", "Export StarDict As Text...")),
                    QStringLiteral("convertStarDict"), {});
                textExport->setParent(menu.get());
                menu->insertAction(items.value(at + 1), textExport);
            }
        } else if (title == yomiraText("Edit")) {
            QAction* speak
                = makeCommand(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Start Speaking")),
                    QStringLiteral("sayIt"), QStringLiteral("Ctrl+Alt+V"));
            speak->setParent(menu.get());
            menu->addAction(speak);
            menu->addSeparator();
            QAction* romaji
                = makeCommand(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Romaji To Hiragana")),
                    QStringLiteral("transliterateRomaji"), QStringLiteral("Ctrl+_"));
            romaji->setParent(menu.get());
            menu->addAction(romaji);
        } else if (title == yomiraText("Display")) {
            const auto insertAt = [&menu](int index, QAction* item) {
                item->setParent(menu.get());
                menu->insertAction(menu->actions().value(index), item);
            };
            const auto separator = [] {
                auto* item = new QAction;
                item->setSeparator(true);
                return item;
            };
            insertAt(
                9, makeCommand(QStringLiteral("EDICT Markings"), QStringLiteral("showMarkup"), {}));
            insertAt(10, separator());
            insertAt(11,
                makeCommand(QStringLiteral("Show Word List"), QStringLiteral("showWordList"), {}));
            insertAt(12, makeEdictListsMenu(menu.get()));
            insertAt(13, separator());
            return;
        }
    }
}
