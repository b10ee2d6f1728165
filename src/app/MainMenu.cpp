/*
 * Builds the application's menus from constant tables and routes a chosen item to the handler
 * bound to its command. An item carries its command in a property; an editing command is first
 * offered to the focus widget, then looked up in mBindings. Handlers and validators may arrive
 * before or after the item they concern, since both arrays are indexed by the command and enabling
 * follows the binding. addMissingItems recognises menus by their translated titles, so it runs
 * after translation and before installIn, which adds mnemonic letters and gives the menus to a
 * window's bar or merges them into its own.
 */
#include "app/MainMenu.h"

#include <functional>
#include <optional>
#include <span>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "browser/bookmarks/BookmarkMenuCreator.h"
#include "browser/bookmarks/HistoryMenuCreator.h"
#include "browser/bookmarks/WebHistory.h"
#include "dictmanager/downloads/DownloadsWindow.h"
#include "engine/index/EdictWordLists.h"
#include "gui/core/EditCommands.h"
#include "util/process/Defaults.h"
#include "util/text/YomiraText.h"

namespace {

// An item of the built menus. A null title is a separator; an editing item goes to the focus
// widget or the nearest parent that does it, else to its hook.
struct Item {
    // The English source text. It is also stored on the item as kEnglishTitle, so it can still be
    // recognised after translation.
    const char* title;
    // The constructor dereferences this for a row that has a title and no tag, so such a row must
    // name a command.
    std::optional<MenuCommand> command = std::nullopt;
    // Parsed by QKeySequence, as in "Ctrl+Shift+W"; null for an item without a key.
    const char* shortcut = nullptr;
    std::optional<EditCommand> edit = std::nullopt;
    // An item of a tagged menu (the Kanji menu): its tag as data instead of a command.
    int tag = 0;
};

// A top-level menu. Several rows share tag 0, so a menu that has to be found with menuWithTag
// needs a tag of its own. The items are a view of a table and not a copy, hence the tables have
// static storage.
struct Menu {
    const char* title;
    int tag;
    std::span<const Item> items;
    // The letter that opens it with Alt, in every language.
    char16_t mnemonic;
};

// The property of a top-level menu that keeps its title before translation.
constexpr char kEnglishTitle[] = "englishTitle";

// The property of an item sent along the focus chain before its binding: its EditCommand.
constexpr char kEditCommand[] = "editCommand";

// The property of a command's item: its MenuCommand.
constexpr char kMenuCommand[] = "menuCommand";

// Where the Display menu's submenus go, after the items of the table.
constexpr int kDisplaySubmenuIndex = 7;

// addMissingItems puts two export items behind "Open Location", so that row must keep its title
// and must not be the first.
const Item kFileItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "New"), MenuCommand::NewDocument, "Ctrl+N" },
    { QT_TRANSLATE_NOOP("Yomira", "Open..."), MenuCommand::OpenDocument, "Ctrl+O" },
    { QT_TRANSLATE_NOOP("Yomira", "Open Location"), MenuCommand::OpenLocation, "Ctrl+L" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Close"), MenuCommand::PerformClose, "Ctrl+W" },
    { QT_TRANSLATE_NOOP("Yomira", "Close All"), MenuCommand::CloseAllWindows, "Ctrl+Shift+W" },
    { QT_TRANSLATE_NOOP("Yomira", "Save"), MenuCommand::SaveDocument, "Ctrl+S" },
    { QT_TRANSLATE_NOOP("Yomira", "Save As..."), MenuCommand::SaveDocumentAs, "Ctrl+Shift+S" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Install Dictionary..."), MenuCommand::NewDict },
    { QT_TRANSLATE_NOOP("Yomira", "Convert Text File..."), MenuCommand::Transcode },
    { QT_TRANSLATE_NOOP("Yomira", "Get Info"), MenuCommand::GetInfo },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Print..."), MenuCommand::PrintDocument, "Ctrl+P" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Quit"), MenuCommand::Terminate, "Ctrl+Q" },
};

// The closing separator sets off the speaking and romaji items that addMissingItems appends.
const Item kEditItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Undo"), MenuCommand::Undo, "Ctrl+Z", EditCommand::Undo },
    { QT_TRANSLATE_NOOP("Yomira", "Redo"), MenuCommand::Redo, "Ctrl+Shift+Z", EditCommand::Redo },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Cut"), MenuCommand::Cut, "Ctrl+X", EditCommand::Cut },
    { QT_TRANSLATE_NOOP("Yomira", "Copy"), MenuCommand::Copy, "Ctrl+C", EditCommand::Copy },
    { QT_TRANSLATE_NOOP("Yomira", "Paste"), MenuCommand::Paste, "Ctrl+V", EditCommand::Paste },
    { QT_TRANSLATE_NOOP("Yomira", "Select All"), MenuCommand::SelectAll, "Ctrl+A",
        EditCommand::SelectAll },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Find..."), MenuCommand::Find, "Ctrl+F" },
    { QT_TRANSLATE_NOOP("Yomira", "Find Next"), MenuCommand::FindNext, "Ctrl+G" },
    { QT_TRANSLATE_NOOP("Yomira", "Find Previous"), MenuCommand::FindPrevious, "Ctrl+Shift+G" },
    { QT_TRANSLATE_NOOP("Yomira", "Use Selection for Find"), MenuCommand::UseSelectionForFind,
        "Ctrl+E" },
    { nullptr },
    // Check marks: copies wait while editing; headwords are shown as stored.
    { QT_TRANSLATE_NOOP("Yomira", "Edit Mode"), MenuCommand::ToggleEditMode },
    { QT_TRANSLATE_NOOP("Yomira", "Headword Mode"), MenuCommand::ToggleHeadwordMode },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Preferences..."), MenuCommand::ShowPreferences, "Ctrl+," },
    { nullptr },
};

// Rows and positions are tied to numbers elsewhere: the submenus go in at row
// kDisplaySubmenuIndex, and addMissingItems inserts from position 9. Separators count as rows, so
// adding or removing a row above "Empty Cache..." means adjusting both.
const Item kDisplayItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Show Toolbar"), MenuCommand::ToggleToolbarShown },
    { QT_TRANSLATE_NOOP("Yomira", "Make Text Bigger"), MenuCommand::MakeTextLarger, "Ctrl++" },
    { QT_TRANSLATE_NOOP("Yomira", "Make Text Smaller"), MenuCommand::MakeTextSmaller, "Ctrl+-" },
    { QT_TRANSLATE_NOOP("Yomira", "Reload Page"), MenuCommand::Reload, "Ctrl+R" },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Show Downloads"), MenuCommand::ShowDownloadsPanel,
        "Ctrl+Alt+L" },
    { QT_TRANSLATE_NOOP("Yomira", "Show Cache"), MenuCommand::ShowCache },
    // the Text Encoding and Web Browser menus
    { QT_TRANSLATE_NOOP("Yomira", "Empty Cache..."), MenuCommand::EmptyCache },
};

// A tagged item: no command, no editing.
constexpr Item tagged(const char* title, int tag, const char* shortcut = nullptr)
{
    // The values fill Item by position, so a new member of Item belongs after tag; put earlier, it
    // would shift these.
    return { title, std::nullopt, shortcut, std::nullopt, tag };
}

// The order of the rows is free, but the tag is what the menu's handler gets to tell them apart:
// Ctrl+1 stands for 1431 and Ctrl+8 for 1438. A tag must not be 0, because the constructor takes 0
// for an untagged row and then expects a command.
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
    tagged(QT_TRANSLATE_NOOP("Yomira", "Kanji Search Page"), 1431, "Ctrl+1"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Word Search Page"), 1432, "Ctrl+2"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Text Page"), 1433, "Ctrl+3"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "User Dictionary Page"), 1434, "Ctrl+4"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Word List Page"), 1435, "Ctrl+5"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Web Page"), 1436, "Ctrl+6"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Dictionaries Page"), 1437, "Ctrl+7"),
    tagged(QT_TRANSLATE_NOOP("Yomira", "Viewer Page"), 1438, "Ctrl+8"),
};

// The constructor hands the size of this table, 2 with the separator, to HistoryMenuCreator as the
// number of fixed entries, so a row added here is counted without further change.
const Item kHistoryItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Clear History"), MenuCommand::ClearHistory },
    { nullptr },
};

// The toggle of the bookmarks bar, which the browser in front titles Show or Hide.
const Item kBookmarkItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Show Bookmarks Bar"), MenuCommand::HideBookmarksBar,
        "Ctrl+Shift+B" },
    { nullptr },
};

// The Developer submenu is appended after the closing separator.
const Item kWindowItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Minimize"), MenuCommand::PerformMiniaturize, "Ctrl+M" },
    { QT_TRANSLATE_NOOP("Yomira", "Zoom"), MenuCommand::PerformZoom },
    { nullptr },
};

// The developer's windows: an item a line.
const Item kDeveloperItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Stroke Colours"), MenuCommand::ShowStrokeColors },
    { QT_TRANSLATE_NOOP("Yomira", "Handwriting Recogniser"), MenuCommand::ShowHWView },
    { QT_TRANSLATE_NOOP("Yomira", "Stroke Analyser"), MenuCommand::ShowStrokeAnalyser },
};

const Item kHelpItems[] = {
    { QT_TRANSLATE_NOOP("Yomira", "Yomira Help"), MenuCommand::ShowHelp, "F1" },
    { QT_TRANSLATE_NOOP("Yomira", "Yomira Web Site"), MenuCommand::YomiraWeb },
    { QT_TRANSLATE_NOOP("Yomira", "Dictionaries"), MenuCommand::Dictionaries },
    { QT_TRANSLATE_NOOP("Yomira", "Download Dictionaries"), MenuCommand::DownloadDictionaries },
    { nullptr },
    { QT_TRANSLATE_NOOP("Yomira", "Check for Updates..."), MenuCommand::CheckForUpdate },
    { QT_TRANSLATE_NOOP("Yomira", "About Yomira"), MenuCommand::OrderFrontStandardAboutPanel },
};

// The order here is the order in the menu bar. The mnemonic letters must differ from each other: H
// belongs to Help, so History opens with S and is shown as "Hi&story".
const Menu kMenus[] = {
    { QT_TRANSLATE_NOOP("Yomira", "File"), 0, kFileItems, u'F' },
    { QT_TRANSLATE_NOOP("Yomira", "Edit"), 0, kEditItems, u'E' },
    { QT_TRANSLATE_NOOP("Yomira", "Display"), kViewMenuTag, kDisplayItems, u'D' },
    { QT_TRANSLATE_NOOP("Yomira", "Kanji"), kKanjiMenuTag, kKanjiItems, u'K' },
    { QT_TRANSLATE_NOOP("Yomira", "History"), kHistoryMenuTag, kHistoryItems, u'S' },
    // the bookmarks bar and its folders after these
    { QT_TRANSLATE_NOOP("Yomira", "Bookmarks"), kBookmarkMenuTag, kBookmarkItems, u'B' },
    { QT_TRANSLATE_NOOP("Yomira", "Window"), kWindowMenuTag, kWindowItems, u'W' },
    { QT_TRANSLATE_NOOP("Yomira", "Help"), 0, kHelpItems, u'H' },
};

// The property of a top-level menu that keeps its mnemonic letter.
constexpr char kMnemonic[] = "mnemonic";

// An item without data gives 0, the same as a menu tagged 0.
int tagOf(const QAction* item)
{
    return item->data().toInt();
}

// Compares the whole text, so an added "&" or a title in another language does not match. The
// first match is returned, or null.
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
    // A missing property reads as an invalid QVariant. It must be told apart before toInt, which
    // would turn it into 0 and so into a real editing command.
    const QVariant command = item->property(kEditCommand);
    if (!command.isValid())
        return std::nullopt;
    return static_cast<EditCommand>(command.toInt());
}

// Whether the focus chain can do the item's command at this moment. The answer changes with the
// focus, so it is asked anew at each validation and not stored.
bool hasResponder(const QAction* item)
{
    const std::optional<EditCommand> command = editCommandOf(item);
    return command && editActionFor(*command);
}

// Returns whether the focus chain took the command; on false, makeCommand's connection goes on to
// the bound handler. An item without an editing command gives false at once.
bool sendToResponder(const QAction* item)
{
    const std::optional<EditCommand> command = editCommandOf(item);
    const std::function<void()> action = command ? editActionFor(*command) : nullptr;
    if (action)
        action();
    return static_cast<bool>(action);
}

// Our items into a window's own menu of the same title.
void mergeInto(QMenu& own, const QMenu& ours, const std::function<QString(QString)>& plain)
{
    // The items go in our order, the window's own standing for ours of the same title; an item
    // only the window has follows the item it followed there ("Revert to Saved" after "Save
    // As...").
    const auto matchOf = [&ours, &plain](const QAction* item) -> QAction* {
        // A window's item may be titled in the user's language or still in English, so both forms
        // are tried. Separators are passed over, and the first match counts.
        const QString title = plain(item->text());
        for (QAction* candidate : ours.actions()) {
            if (!candidate->isSeparator()
                && (title == plain(candidate->text())
                    || title == candidate->property(kEnglishTitle).toString()))
                return candidate;
        }
        return nullptr;
    };
    const QList<QAction*> owned = own.actions();
    // The first map leads from our item to the window's item shown in its place, the second from a
    // window's item to those that came after it without a match. Items before the first match go
    // to leading and stay on top.
    QHash<const QAction*, QAction*> standsFor;
    QHash<const QAction*, QList<QAction*>> followers;
    QList<QAction*> leading;
    const QAction* previous = nullptr;
    for (QAction* item : owned) {
        // The window's separators are dropped; the merged menu is divided by ours.
        if (item->isSeparator())
            continue;
        if (const QAction* match = matchOf(item)) {
            standsFor.insert(match, item);
            // Moves on at a match alone, so a run of unmatched items gathers behind the same item
            // in its old order.
            previous = item;
        } else {
            (previous ? followers[previous] : leading).append(item);
        }
    }
    // removeAction takes an item out of the menu without deleting it, so the pointers gathered
    // above can be added again below.
    for (QAction* item : owned)
        own.removeAction(item);
    own.addActions(leading);
    // True while a separator would be superfluous: at the top of the menu or directly after
    // another one. Without leading items, a separator at the start of ours is therefore left out.
    bool separated = leading.isEmpty();
    for (QAction* item : ours.actions()) {
        if (item->isSeparator()) {
            if (!separated)
                own.addSeparator();
            separated = true;
            continue;
        }
        // Falls back to our own item when the window has none. That item is not copied: the same
        // QAction then sits in both menus, with one enabled state and one shortcut.
        QAction* shown = standsFor.value(item, item);
        own.addAction(shown);
        // The map is keyed by the window's items, so one of ours that was added itself finds an
        // empty list.
        own.addActions(followers.value(shown));
        separated = false;
    }
}

// Asks the menu to bring its keyed items up to date before Qt matches a key against the
// shortcuts: their state is otherwise the one of the last time their menu opened.
class KeyedItemsValidation final : public QObject {
public:
    explicit KeyedItemsValidation(std::function<void()> validate)
        : mValidate(std::move(validate))
    {
    }

protected:
    // Installed on the application, this sees the events of its objects before they do. Qt may
    // pass one key's ShortcutOverride on from a widget to its parents, so the validation can run
    // several times for a key press and must bear repetition.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            mValidate();
        // The base returns false, so the event continues to its receiver and the key is still
        // matched.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mValidate;
};

} // namespace

// Marks the letter that opens a menu with Alt. "History" with S gives "Hi&story"; a title without
// the letter gets it appended, as ファイル with F gives "ファイル(&F)". A title that already has an "&",
// or a null letter, leaves the text unchanged, so a repeated call adds no second mark.
QString withMnemonic(const QString& title, QChar letter)
{
    if (title.contains(u'&') || letter.isNull())
        return title;
    const qsizetype at = title.indexOf(letter, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return QString(title).insert(at, u'&');
    return title + QStringLiteral("(&") + letter + u')';
}

// Turns the tables into menus, then attaches the history, bookmark and download parts. No handler
// is bound while the tables are read, so a command's item starts disabled, apart from the editing
// ones; bind enables it later.
MainMenu::MainMenu()
{
    for (const Menu& spec : kMenus) {
        auto menu = std::make_unique<QMenu>(QString::fromUtf8(spec.title));
        // Tags are kept on the menu's own action, where menuWithTag looks for them.
        menu->menuAction()->setData(spec.tag);
        menu->menuAction()->setProperty(kEnglishTitle, menu->title());
        menu->menuAction()->setProperty(kMnemonic, QString(QChar(spec.mnemonic)));
        int index = 0;
        for (const Item& item : spec.items) {
            // The tag is tested first, so index advances in the Display menu alone, and there for
            // separators too. At row 7, "Empty Cache...", the two submenus are added before the
            // row itself: they take positions 7 and 8, and "Empty Cache..." lands on 9.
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
                // A tagged item gets no connection of its own; its choice arrives through the
                // triggered signal of the whole menu, connected by addMenuCommand below.
                action->setData(item.tag);
                // The pages' items: a page is switched to by its key.
                if (item.shortcut)
                    action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
                action->setProperty(kEnglishTitle, action->text());
                continue;
            }
            QAction* action = addCommand(menu.get(), item.title, *item.command, item.shortcut);
            if (item.edit) {
                // The editing commands work in any text field: enabled from the start, so
                // that their shortcuts do too.
                action->setProperty(kEditCommand, static_cast<int>(*item.edit));
                action->setEnabled(true);
            }
        }
        // The submenu is built whatever the setting says, and just its visibility follows it, so
        // that validate can show or hide it later without rebuilding.
        if (spec.tag == kWindowMenuTag) {
            QMenu* developer
                = menu->addMenu(QString::fromUtf8(QT_TRANSLATE_NOOP("Yomira", "Developer")));
            developer->menuAction()->setData(kDeveloperMenuTag);
            developer->menuAction()->setVisible(developerToolsEnabled());
            for (const Item& item : kDeveloperItems)
                addCommand(developer, item.title, *item.command, item.shortcut);
        }
        // Makes the Kanji menu as a whole the item of this command: it stays grey until a handler
        // is bound, and that handler then receives whichever row was chosen.
        if (spec.tag == kKanjiMenuTag)
            addMenuCommand(menu.get(), MenuCommand::DisplayMenuActions);
        // The unique_ptr is moved into mMenus below, so the closures capture the plain pointer,
        // which stays valid after the move.
        QMenu* shown = menu.get();
        QObject::connect(shown, &QMenu::aboutToShow, shown, [this, shown] { validate(shown); });
        // The editing items' keys act on whatever has the focus when they are pressed.
        QObject::connect(shown, &QMenu::aboutToHide, shown, [shown] {
            // validate may have greyed some of these while the menu was open, and the shortcut of
            // a disabled action does not fire.
            for (QAction* item : shown->actions()) {
                if (isEditCommand(item))
                    item->setEnabled(true);
            }
        });
        mMenus.push_back(std::move(menu));
    }
    // Must follow the loop: the history and bookmark menus are looked up in mMenus.
    installHistoryAndBookmarkMenus();
    bind(MenuCommand::ShowDownloadsPanel, nullptr, [](QAction*) { DownloadsWindow::showShared(); });
    DownloadsWindow::openOnFirstDownload();
    // Keys are filtered through the application object; where there is none, the menus are built
    // without this validation.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        mKeyedItemsValidation
            = std::make_unique<KeyedItemsValidation>([this] { validateKeyedItems(); });
        application->installEventFilter(mKeyedItemsValidation.get());
    }
}

MainMenu::~MainMenu()
{
    // A receiver that outlives the menu must not reach it.
    for (const Binding& binding : mBindings)
        QObject::disconnect(binding.receiverGone);
}

// Makes the item of a command and records it as the one that bind and unbind enable or disable.
// The action has no parent yet: the caller must give it one, or nothing deletes it.
QAction* MainMenu::makeCommand(const QString& title, MenuCommand command, const QString& shortcut)
{
    auto* action = new QAction(title);
    action->setObjectName(menuCommandName(command));
    action->setProperty(kEnglishTitle, title);
    action->setProperty(kMenuCommand, static_cast<int>(command));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    // A binding made before the item (one of the late items) counts.
    action->setEnabled(isBound(command));
    // The focus chain goes first: Copy in a text field copies there, and the handler bound to Copy
    // runs when nothing in the chain can do it. The action is also the context of the connection,
    // which therefore ends with it.
    QObject::connect(action, &QAction::triggered, action, [this, action, command] {
        if (!sendToResponder(action))
            run(command, action);
    });
    mItems[static_cast<size_t>(command)] = action;
    return action;
}

// An unbound command is silently ignored, so callers need not ask first.
void MainMenu::run(MenuCommand command, QAction* sender) const
{
    if (isBound(command))
        mBindings[static_cast<size_t>(command)].handler(sender);
}

void MainMenu::installHistoryAndBookmarkMenus()
{
    // The pages and bookmarks open wherever the bindings of their commands say.
    const auto opener = [this](MenuCommand command) {
        // The command is looked up when a page or bookmark is chosen, not now, so its handler may
        // be bound after the menus are built.
        return [this, command](QAction* item) { run(command, item); };
    };
    if (QMenu* history = historyMenu()) {
        new HistoryMenuCreator(*history, static_cast<int>(std::size(kHistoryItems)),
            WebHistory::sharedInstance(), opener(MenuCommand::OpenHistoryItem));
    }
    if (QMenu* bookmarks = bookmarkMenu()) {
        new BookmarkMenuCreator(*bookmarks, static_cast<int>(std::size(kBookmarkItems)),
            opener(MenuCommand::OpenBookmark));
    }
}

// Returns the submenu's action for the caller to insert. The rows have no command of their own;
// one handler serves them and tells them apart by the item it is given.
QAction* MainMenu::makeEdictListsMenu(QMenu* parent)
{
    // The items' titles are what the command reads: a mark's word list, or "list" for the
    // kanji sub-lists; they stay English like the marks themselves.
    auto* lists = new QMenu(yomiraText(QT_TRANSLATE_NOOP("Yomira", "EDICT Word Lists")), parent);
    for (const char* title : edictWordListTitles())
        lists->addAction(QString::fromLatin1(title));
    lists->addSeparator();
    lists->addAction(QString::fromLatin1(kEdictSubListsTitle));
    return addMenuCommand(lists, MenuCommand::ShowEdictList);
}

// Gives one command to a whole menu. The chosen row is passed to the handler as sender, while the
// item recorded for the command is the menu's own action, so binding and unbinding enable or grey
// the entire menu.
QAction* MainMenu::addMenuCommand(QMenu* menu, MenuCommand command)
{
    QAction* item = menu->menuAction();
    item->setObjectName(menuCommandName(command));
    item->setProperty(kEnglishTitle, menu->title());
    item->setProperty(kMenuCommand, static_cast<int>(command));
    item->setEnabled(isBound(command));
    QObject::connect(
        menu, &QMenu::triggered, menu, [this, command](QAction* chosen) { run(command, chosen); });
    mItems[static_cast<size_t>(command)] = item;
    return item;
}

QAction* MainMenu::addCommand(
    QMenu* menu, const char* title, MenuCommand command, const char* shortcut)
{
    QAction* action = makeCommand(
        QString::fromUtf8(title), command, shortcut ? QString::fromLatin1(shortcut) : QString());
    // QMenu::addAction does not take ownership of an existing action; the parent makes the menu
    // delete it.
    action->setParent(menu);
    menu->addAction(action);
    return action;
}

// Puts the menus into a window's bar, merging with those it already has. Although const, it
// changes the titles of the menus by adding the mnemonic.
void MainMenu::installIn(QMenuBar* bar) const
{
    // Titles compare without accelerators and with an ellipsis character read as "...", so a
    // window's own "Save As…" stands for ours.
    const auto plain = [](QString title) {
        // "&Save As…" becomes "Save As...".
        return title.remove(QLatin1Char('&')).replace(QChar(0x2026), QLatin1String("..."));
    };
    for (const std::unique_ptr<QMenu>& menu : mMenus) {
        // Alt and the letter open the menu; the title is in the user's language by now. A
        // window's own menu of that title has no letter added (ファイル, not ファイル(&F)).
        const QString translated = plain(menu->title());
        const QString letter = menu->menuAction()->property(kMnemonic).toString();
        menu->setTitle(withMnemonic(menu->title(), letter.isEmpty() ? QChar() : letter.front()));
        QMenu* own = nullptr;
        const QString english = menu->menuAction()->property(kEnglishTitle).toString();
        // Three spellings count as the same menu: the translated title, the one with our letter,
        // such as "ファイル(F)" once the "&" is taken out, and the English one. There is no break, so
        // of several matches the last is used.
        for (QAction* item : bar->actions()) {
            const QString title = plain(item->text());
            if (item->menu()
                && (title == translated || title == plain(menu->title()) || title == english))
                own = item->menu();
        }
        if (!own) {
            // The bar does not take ownership: the menu stays in mMenus, which must therefore
            // outlive its use in the bar.
            bar->addMenu(menu.get());
            continue;
        }
        // A window with a menu of its own of that title keeps it, in the user's language, and
        // gets the items it lacks.
        own->setTitle(menu->title());
        mergeInto(*own, *menu, plain);
    }
    // F10 opens the first menu, as on other desktops.
    auto* firstMenu = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    // The bar is the parent of the shortcut, which thus goes with its window.
    firstMenu->setObjectName(QStringLiteral("openFirstMenu"));
    QObject::connect(firstMenu, &QShortcut::activated, bar, [bar] {
        for (QAction* item : bar->actions()) {
            // Passes over hidden and disabled menus, so the first one that can be opened is taken.
            if (item->menu() && item->isVisible() && item->isEnabled()) {
                bar->setActiveAction(item);
                return;
            }
        }
    });
}

// Finds a top-level menu by its tag, or with a non-zero innerTag a direct submenu of it:
// kViewMenuTag with kTextEncodingMenuTag gives the Text Encoding menu. The search ends at the
// first menu with the outer tag, even when the inner one is not in it; null means not found.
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

// Null until the item is made, which for the commands of addMissingItems is later than
// construction.
QAction* MainMenu::item(MenuCommand command) const
{
    return mItems[static_cast<size_t>(command)];
}

std::optional<MenuCommand> MainMenu::commandOf(const QAction& item)
{
    const QVariant command = item.property(kMenuCommand);
    // Separators and tagged rows have no such property. An invalid value must not reach toInt,
    // whose 0 would pass for a command.
    if (!command.isValid())
        return std::nullopt;
    return static_cast<MenuCommand>(command.toInt());
}

// Sets the one handler of a command, replacing an earlier one. With a receiver the binding ends
// when that object is destroyed; with null it lasts until it is replaced or unbound. A validator
// set before is kept.
void MainMenu::bind(MenuCommand command, const QObject* receiver, Handler handler)
{
    // Also cuts the connection to the previous receiver, whose destruction would otherwise remove
    // the new handler.
    unbind(command);
    Binding& binding = mBindings[static_cast<size_t>(command)];
    binding.handler = std::move(handler);
    binding.receiver = receiver;
    // Remembers that a receiver was given, so that isBound can tell a receiver that has gone from
    // one that was not wanted.
    binding.hasReceiver = receiver != nullptr;
    if (receiver) {
        // The connection has no context object on our side, so it is kept for unbind and the
        // destructor to cut.
        binding.receiverGone
            = QObject::connect(receiver, &QObject::destroyed, [this, command] { unbind(command); });
    }
    // Where the item does not exist yet, makeCommand finds the binding and enables it then.
    if (QAction* action = item(command))
        action->setEnabled(true);
}

void MainMenu::unbind(MenuCommand command)
{
    // The validator is left in place and applies again to the next handler bound to the command.
    Binding& binding = mBindings[static_cast<size_t>(command)];
    QObject::disconnect(binding.receiverGone);
    binding.handler = nullptr;
    binding.receiver = nullptr;
    binding.hasReceiver = false;
    if (QAction* action = item(command))
        action->setEnabled(hasResponder(action));
}

bool MainMenu::isBound(MenuCommand command) const
{
    const Binding& binding = mBindings[static_cast<size_t>(command)];
    return binding.handler && (!binding.hasReceiver || binding.receiver);
}

// May be called before or after bind. Nothing is validated now: the item is asked about when its
// menu opens next or, if it has a shortcut, at the next key.
void MainMenu::validateWith(MenuCommand command, Validator validator)
{
    mBindings[static_cast<size_t>(command)].validator = std::move(validator);
}

bool MainMenu::isEditCommand(const QAction* item)
{
    return editCommandOf(item).has_value();
}

// Runs just before a menu is shown and sets what can be chosen in it.
void MainMenu::validate(const QMenu* menu) const
{
    // The setting may have changed since the menu was built.
    if (QMenu* developer = developerMenu(); developer && menu == windowMenu())
        developer->menuAction()->setVisible(developerToolsEnabled());
    for (QAction* item : menu->actions()) {
        // Separators, plain submenus and tagged rows have no command and keep their state.
        const std::optional<MenuCommand> command = commandOf(*item);
        if (!command)
            continue;
        const Validator& validator = mBindings[static_cast<size_t>(*command)].validator;
        // An editing item does not consult a validator; a handler or a willing focus widget is
        // enough. Other items without a validator, or unbound, stay as bind or unbind left them.
        if (isEditCommand(item))
            item->setEnabled(isBound(*command) || hasResponder(item));
        else if (validator && isBound(*command))
            item->setEnabled(validator(*item));
    }
}

// The same question as in validate, but for items whose key may be pressed while their menu is
// closed. Editing items are left out because they stay enabled then and choose their target when
// triggered.
void MainMenu::validateKeyedItems() const
{
    // mItems and mBindings share the command's number as index, so the index converts back to the
    // command.
    for (size_t command = 0; command < mItems.size(); ++command) {
        QAction* item = mItems[command];
        const Validator& validator = mBindings[command].validator;
        if (item && validator && !item->shortcuts().isEmpty() && !isEditCommand(item)
            && isBound(static_cast<MenuCommand>(command)))
            item->setEnabled(validator(*item));
    }
}

// Adds the items that are not in the tables. It is meant for one call: a second would insert them
// again and replace the recorded items.
void MainMenu::addMissingItems()
{
    for (const std::unique_ptr<QMenu>& menu : mMenus) {
        const QString title = menu->title();
        if (title == yomiraText("File")) {
            const QList<QAction*> items = menu->actions();
            QAction* location = itemWithTitle(menu.get(), yomiraText("Open Location"));
            // Stays -1 when the item is not found, and then neither export item is added.
            const qsizetype at = location ? items.indexOf(location) : -1;
            if (at > 0) {
                QAction* exportItem
                    = makeCommand(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Export Dictionaries...")),
                        MenuCommand::CompressDicts, {});
                exportItem->setParent(menu.get());
                // items is the list from before the insertions, so both new items go before the
                // same neighbour, the separator after "Open Location". The result is Open
                // Location, Export Dictionaries, Export StarDict As Text, separator.
                menu->insertAction(items.value(at + 1), exportItem);
                QAction* textExport = makeCommand(
                    yomiraText(QT_TRANSLATE_NOOP("Yomira", "Export StarDict As Text...")),
                    MenuCommand::ConvertStarDict, {});
                textExport->setParent(menu.get());
                menu->insertAction(items.value(at + 1), textExport);
            }
        } else if (title == yomiraText("Edit")) {
            QAction* speak = makeCommand(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Start Speaking")),
                MenuCommand::SayIt, QStringLiteral("Ctrl+Alt+V"));
            speak->setParent(menu.get());
            menu->addAction(speak);
            menu->addSeparator();
            QAction* romaji
                = makeCommand(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Romaji To Hiragana")),
                    MenuCommand::TransliterateRomaji, QStringLiteral("Ctrl+_"));
            romaji->setParent(menu.get());
            menu->addAction(romaji);
        } else if (title == yomiraText("Display")) {
            // The position is read from the menu as it stands at each call, so earlier insertions
            // count and the calls must go in ascending order. Past the end, value gives null and
            // insertAction appends.
            const auto insertAt = [&menu](int index, QAction* item) {
                item->setParent(menu.get());
                menu->insertAction(menu->actions().value(index), item);
            };
            const auto separator = [] {
                auto* item = new QAction;
                item->setSeparator(true);
                return item;
            };
            // Position 9 holds "Empty Cache..." at this point, after the Text Encoding and Web
            // Browser submenus at 7 and 8. The five insertions at 9 to 13 go before it and push it
            // to 14.
            insertAt(9, makeCommand(QStringLiteral("EDICT Markings"), MenuCommand::ShowMarkup, {}));
            insertAt(10, separator());
            insertAt(
                11, makeCommand(QStringLiteral("Show Word List"), MenuCommand::ShowWordList, {}));
            insertAt(12, makeEdictListsMenu(menu.get()));
            insertAt(13, separator());
            // Ends the walk over the menus, so one that gets items here must stand before Display
            // in kMenus, as File and Edit do.
            return;
        }
    }
}
