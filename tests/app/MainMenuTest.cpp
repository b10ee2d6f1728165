/*
 * Checks MainMenu apart from the launch's wiring: the tests build one, bind small lambdas as
 * hooks, and read back titles, enabled states and the actions that reach the hooks. A triggered
 * item goes to the hook bound under its MenuCommand, except for the editing commands, which look
 * for a widget from the focus upwards. Binding and unbinding change whether an item is enabled,
 * and so does opening its menu, which the tests imitate by emitting aboutToShow. The window tests
 * put the menus in a menu bar with installIn, which merges a shared menu into one the window
 * already has.
 */
#include "app/MainMenu.h"

#include <memory>
#include <string_view>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include "app/NibStringsExtractor.h"
#include "documents/DocumentsTestSupport.h"
#include "gui/core/EditCommands.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// Flattens one menu level into a list in which a separator counts as "-", so order and distances
// can be compared directly. A submenu appears as its own title and is not entered.
QStringList titles(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

// Gives false when the translation cannot be loaded, and callers then skip or fall back to
// English. Loading alone changes no text: that takes the installation in localisedMenu.
bool loadJapanese(QTranslator& translator)
{
    return translator.load(resourcesPath() + QStringLiteral("translations/yomira_ja.qm"));
}

// The menus as the launch makes them, in the translator's language (English without one), the
// late items too when asked.
std::unique_ptr<MainMenu> localisedMenu(QTranslator* translator, bool withLateItems = false)
{
    // Installed before the menu is made and kept until the late items are in, because texts are
    // translated at the moment they are looked up. Late items added after the removal would come
    // out in English.
    if (translator)
        QCoreApplication::installTranslator(translator);
    auto menu = std::make_unique<MainMenu>();
    for (const std::unique_ptr<QMenu>& top : menu->menus())
        NibStringsExtractor::localizeMenu(top.get());
    if (withLateItems)
        menu->addMissingItems();
    // Texts already set stay translated after this, so the caller gets Japanese menus while the
    // application, and the menus of later tests, are back in English.
    if (translator)
        QCoreApplication::removeTranslator(translator);
    return menu;
}

} // namespace

TEST(MainMenuTest, TaggedMenusAreFoundAndCommandsWaitForTheirHooks)
{
    MainMenu menu;
    ASSERT_NE(menu.viewMenu(), nullptr);
    EXPECT_EQ(menu.viewMenu()->title(), "Display");
    ASSERT_NE(menu.textEncodingMenu(), nullptr);
    ASSERT_NE(menu.browserMenu(), nullptr);
    EXPECT_EQ(menu.historyMenu()->title(), "History");
    EXPECT_EQ(menu.bookmarkMenu()->title(), "Bookmarks");
    EXPECT_EQ(menu.windowMenu()->title(), "Window");
    // A tag that exists still gives null when the second argument matches nothing, the same answer
    // as for an unknown tag.
    EXPECT_EQ(menu.menuWithTag(kViewMenuTag, 999), nullptr);
    EXPECT_EQ(menu.menuWithTag(12345), nullptr);

    QAction* transcode = menu.item(MenuCommand::Transcode);
    ASSERT_NE(transcode, nullptr);
    EXPECT_FALSE(transcode->isEnabled());
    QAction* sender = nullptr;
    // With no receiver the binding lasts until the unbind below. The hook is handed the triggered
    // action itself, which is how one hook can serve many items and tell them apart.
    menu.bind(MenuCommand::Transcode, nullptr, [&sender](QAction* item) { sender = item; });
    EXPECT_TRUE(transcode->isEnabled());
    transcode->trigger();
    EXPECT_EQ(sender, transcode);
    menu.unbind(MenuCommand::Transcode);
    EXPECT_FALSE(transcode->isEnabled());
    // Editing commands go to the focus widget and need no hook.
    EXPECT_TRUE(menu.item(MenuCommand::Copy)->isEnabled());
}

TEST(MainMenuTest, TheDeveloperSubmenuShowsOnlyForTheSettingOrTheEnvironment)
{
    const QString key = QStringLiteral("dev:tools");
    const QVariant saved = defaultsObjectForKey(key);
    // The variable and the setting are both cleared before the menu is made, so the first check of
    // a hidden submenu does not depend on the machine the test runs on.
    yomira::test::ScopedEnvironmentVariable developer("YOMIRA_DEVELOPER", std::nullopt);
    defaultsSetObjectForKey({}, key);
    MainMenu menu;
    QMenu* submenu = menu.developerMenu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(titles(submenu),
        (QStringList { "Stroke Colours", "Handwriting Recogniser", "Stroke Analyser" }));
    EXPECT_FALSE(submenu->menuAction()->isVisible());

    // Either source is enough to show the submenu: "1" shows it with the setting off, and the
    // setting shows it with the variable unset. The last case follows a shown one, so it also
    // proves that the submenu is hidden again.
    const struct {
        std::optional<std::string> environment;
        bool setting;
        bool shown;
    } cases[] = { { "1", false, true }, { "0", false, false }, { std::nullopt, true, true },
        { std::nullopt, false, false } };
    for (const auto& c : cases) {
        yomira::test::ScopedEnvironmentVariable variable("YOMIRA_DEVELOPER", c.environment);
        // Off is written as 2, not left out, so the false cases test a stored value where the
        // start of the test had an empty one.
        defaultsSetBoolForKey(c.setting ? 1 : 2, key);
        // The Window menu looks again each time it opens.
        emit menu.windowMenu()->aboutToShow();
        EXPECT_EQ(submenu->menuAction()->isVisible(), c.shown)
            << c.environment.value_or("unset") << ' ' << c.setting;
    }
    defaultsSetObjectForKey(saved, key);
}

TEST(MainMenuTest, MissingItemsGoWhereTheLaunchPutsThem)
{
    MainMenu menu;
    menu.addMissingItems();
    const QStringList file = titles(menu.menus()[0].get());
    // Both items go in directly after Open Location, at distances 1 and 2, so their order relative
    // to each other is fixed too.
    EXPECT_EQ(file.indexOf("Export Dictionaries..."), file.indexOf("Open Location") + 1);
    EXPECT_EQ(file.indexOf("Export StarDict As Text..."), file.indexOf("Open Location") + 2);
    const QStringList edit = titles(menu.menus()[1].get());
    EXPECT_EQ(
        edit.mid(edit.size() - 3), (QStringList { "Start Speaking", "-", "Romaji To Hiragana" }));
    EXPECT_EQ(menu.item(MenuCommand::SayIt)->shortcut(), QKeySequence("Ctrl+Alt+V"));
    const QStringList display = titles(menu.viewMenu());
    // Positions count separators. Text Encoding is at 7, so the late items begin two places after
    // it and fill 9 to 13, closing with a separator of their own.
    EXPECT_EQ(display.mid(9, 5),
        (QStringList { "EDICT Markings", "-", "Show Word List", "EDICT Word Lists", "-" }));
    EXPECT_EQ(display.indexOf("Text Encoding"), 7);
    EXPECT_FALSE(menu.item(MenuCommand::ShowMarkup)->isEnabled());
    // Nothing answers Show Word List yet: disabled until its hook is set.
    QAction* wordList = menu.item(MenuCommand::ShowWordList);
    // Opening the menu works out the enabled states afresh, and that must not enable a command
    // that has no hook. The bind below enables it at once, without another opening.
    emit menu.viewMenu()->aboutToShow();
    EXPECT_FALSE(wordList->isEnabled());
    menu.bind(MenuCommand::ShowWordList, nullptr, [](QAction*) {});
    EXPECT_TRUE(wordList->isEnabled());
}

// Each item of the EDICT word lists reaches the one command with its own title.
TEST(MainMenuTest, EdictWordListItemsSendTheirTitles)
{
    MainMenu menu;
    menu.addMissingItems();
    QAction* lists = menu.item(MenuCommand::ShowEdictList);
    ASSERT_NE(lists, nullptr);
    ASSERT_NE(lists->menu(), nullptr);
    EXPECT_FALSE(lists->isEnabled());
    // Filled by the hook in the order of triggering. The title is all that tells the hook which
    // list was meant, so a changed title changes what the command receives.
    QStringList sent;
    menu.bind(
        MenuCommand::ShowEdictList, nullptr, [&sent](QAction* item) { sent << item->text(); });
    EXPECT_TRUE(lists->isEnabled());
    QStringList items = titles(lists->menu());
    EXPECT_EQ(items.first(), "adj-i adjective");
    EXPECT_EQ(items.mid(items.size() - 2), (QStringList { "-", "list" }));
    for (QAction* item : lists->menu()->actions()) {
        if (!item->isSeparator())
            item->trigger();
    }
    // Separators were never triggered, so they leave the expected list before the comparison. The
    // equality then covers order and number as well: no item is silent and none sends twice.
    items.removeAll(QStringLiteral("-"));
    EXPECT_EQ(sent, items);

    // The picture is an extra: where the menu never gets exposed it is left out and the test still
    // passes. The popup is hidden again so that it does not stay open over later tests.
    lists->menu()->popup(QPoint(20, 20));
    if (QTest::qWaitForWindowExposed(lists->menu()))
        keepGrab(lists->menu()->grab().toImage(), QStringLiteral("edict-word-lists-menu.png"));
    lists->menu()->hide();
}

TEST(MainMenuTest, JapaneseTranslationLocalisesTheMenusButNotTheFixedTitles)
{
    QTranslator japanese;
    if (!loadJapanese(japanese))
        GTEST_SKIP() << "yomira_ja.qm is not built";
    // The late items are asked for here because their translated titles are checked too, and they
    // have to be added while the translator is installed.
    const std::unique_ptr<MainMenu> localised = localisedMenu(&japanese, true);
    const MainMenu& menu = *localised;

    EXPECT_EQ(menu.menus()[0]->title(), "ファイル");
    const QStringList file = titles(menu.menus()[0].get());
    EXPECT_EQ(file.indexOf("辞書を書き出す..."), file.indexOf("場所を開く") + 1);
    EXPECT_TRUE(titles(menu.menus()[1].get()).contains("ローマ字をひらがなに"));
    // These two titles stay English in every language.
    EXPECT_EQ(titles(menu.viewMenu()).mid(9, 3),
        (QStringList { "EDICT Markings", "-", "Show Word List" }));
    EXPECT_EQ(menu.textEncodingMenu()->title(), "テキストエンコーディング");
}

namespace {

// Gives a window its own File menu with three items, installs the shared menus and checks the
// merged result. It returns void because the ASSERT macros need that, and a failed one leaves just
// this helper, so the caller's loop goes on to its next title.
void checkOwnMenuMerge(QTranslator* translator, const QString& ownTitle)
{
    const std::unique_ptr<MainMenu> localised = localisedMenu(translator);
    const MainMenu& menu = *localised;

    QMenuBar bar;
    QMenu* own = bar.addMenu(ownTitle);
    own->addAction(QStringLiteral("&Save"));
    own->addAction(QStringLiteral("Revert to Saved"));
    own->addAction(QStringLiteral("Print…"));
    menu.installIn(&bar);
    // The count shows that the two File menus became one: had the window's title not been
    // recognised, the bar would hold one menu more than MainMenu has.
    ASSERT_EQ(bar.actions().size(), static_cast<qsizetype>(menu.menus().size()));
    EXPECT_EQ(own->title(), menu.menus()[0]->title());
    const QStringList items = titles(own);
    // Ours in our order, the window's own in the places of ours, its own only after its
    // predecessor there.
    EXPECT_EQ(items.first(), menu.item(MenuCommand::NewDocument)->text());
    // Revert to Saved has no counterpart among the shared items, so it follows Save, the item
    // before it in the window's own menu. Print has one and moves to that place near the end:
    // Print, a separator, then Quit, hence the distance of 2.
    EXPECT_EQ(items.indexOf("Revert to Saved"), items.indexOf("&Save") + 1);
    EXPECT_LT(items.indexOf(menu.item(MenuCommand::PerformClose)->text()), items.indexOf("&Save"));
    EXPECT_EQ(items.indexOf("Print…") + 2, items.indexOf(menu.item(MenuCommand::Terminate)->text()));
    EXPECT_TRUE(items.contains(menu.item(MenuCommand::Transcode)->text()));
    EXPECT_TRUE(items.contains(menu.item(MenuCommand::Terminate)->text()));
    // The window's own Save stands for ours, in any language.
    EXPECT_FALSE(items.contains(menu.item(MenuCommand::SaveDocument)->text()));
    // Its "Print…" stands for our "Print...", though one is written with an ellipsis.
    EXPECT_FALSE(items.contains(menu.item(MenuCommand::PrintDocument)->text()));
}

} // namespace

TEST(MainMenuTest, AWindowsOwnMenuOfTheSameTitleGetsTheItemsItLacks)
{
    QTranslator japanese;
    const bool inJapanese = loadJapanese(japanese);
    // A window of the Japanese interface titles its own menu in Japanese, without the letter
    // that the shared menu's title gains (ファイル(&F)): it is still one File menu.
    for (const QString& ownTitle : { QStringLiteral("&File"), QStringLiteral("&ファイル") }) {
        SCOPED_TRACE(ownTitle.toStdString());
        // With the translation loaded, both titles meet the Japanese menus, so an English "&File"
        // must be recognised there as well. Without it, the English title alone is tried, against
        // English menus.
        if (!inJapanese && ownTitle != QStringLiteral("&File"))
            continue;
        checkOwnMenuMerge(inJapanese ? &japanese : nullptr, ownTitle);
    }
}

// A document window's File menu, merged, reads as a desktop's File menu does.
TEST(MainMenuTest, ADocumentWindowsFileMenuKeepsTheUsualOrder)
{
    MainMenu menu;
    QMenuBar bar;
    QMenu* own = bar.addMenu(QStringLiteral("&File"));
    for (const char* title : { "&Save", "Save &As...", "Revert to Saved", "-", "&Print...", "-",
             "&Close" }) {
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (title == std::string_view("-"))
            own->addSeparator();
        else
            own->addAction(QString::fromLatin1(title));
    }
    menu.installIn(&bar);
    // Items with "&" are the window's own and the rest are shared, so the list shows which one
    // stands at each place. Close was last in the window's menu and moves up to the shared Close's
    // place before Close All. The export items are absent because addMissingItems was not called.
    EXPECT_EQ(titles(own),
        (QStringList { "New", "Open...", "Open Location", "-", "&Close", "Close All", "&Save",
            "Save &As...", "Revert to Saved", "-", "Install Dictionary...", "Convert Text File...",
            "Get Info", "-", "&Print...", "-", "Quit" }));
}

// A command is named by its value, so a misspelt one does not build; each has one item whose
// object name, the key of its saved shortcut, is its own.
TEST(MainMenuTest, EveryCommandHasOneItemUnderItsOwnName)
{
    MainMenu menu;
    // Some commands, ShowMarkup among them, have no item until this call, and the loop below would
    // stop at the first of them.
    menu.addMissingItems();
    QStringList names;
    // Casting each number from 0 up to the count relies on the enum's values running without gaps.
    for (int value = 0; value < kMenuCommandCount; ++value) {
        const auto command = static_cast<MenuCommand>(value);
        const QString name = menuCommandName(command);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
        const QAction* item = menu.item(command);
        // The history's pages and the bookmarks come and go with their menus.
        if (command == MenuCommand::OpenHistoryItem || command == MenuCommand::OpenBookmark) {
            EXPECT_EQ(item, nullptr) << name.toStdString();
            continue;
        }
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_EQ(item->objectName(), name);
        EXPECT_EQ(MainMenu::commandOf(*item), command) << name.toStdString();
    }
    // One name is pinned as a literal. The checks above compare names with each other and would
    // pass if they all changed together, yet shortcuts saved under the old names would no longer
    // be found.
    EXPECT_EQ(menuCommandName(MenuCommand::ShowDownloadsPanel), u"showDownloadsPanelAction"_s);
}

// A late item's binding may come first: the item is made enabled. A binding ends with its
// receiver.
TEST(MainMenuTest, ABindingMayComeBeforeItsItemAndEndsWithItsReceiver)
{
    MainMenu menu;
    const auto hook = [](QAction*) {};
    // There is no item to enable yet, so the menu has to remember the binding and apply it when
    // addMissingItems makes the item. CompressDicts, left unbound, shows that adding items does
    // not enable the others.
    menu.bind(MenuCommand::ShowMarkup, nullptr, hook);
    EXPECT_EQ(menu.item(MenuCommand::ShowMarkup), nullptr);
    menu.addMissingItems();
    ASSERT_NE(menu.item(MenuCommand::ShowMarkup), nullptr);
    EXPECT_TRUE(menu.item(MenuCommand::ShowMarkup)->isEnabled());
    EXPECT_FALSE(menu.item(MenuCommand::CompressDicts)->isEnabled());

    int runs = 0;
    {
        // The inner block ends the receiver's life while the menu lives on. The counter is
        // declared outside it, so it can still be read afterwards: one run from the trigger
        // inside, none from the trigger after the receiver is gone.
        QObject receiver;
        menu.bind(MenuCommand::CompressDicts, &receiver, [&runs](QAction*) { ++runs; });
        EXPECT_TRUE(menu.item(MenuCommand::CompressDicts)->isEnabled());
        menu.item(MenuCommand::CompressDicts)->trigger();
    }
    EXPECT_FALSE(menu.isBound(MenuCommand::CompressDicts));
    EXPECT_FALSE(menu.item(MenuCommand::CompressDicts)->isEnabled());
    menu.item(MenuCommand::CompressDicts)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(MainMenuTest, EditingCommandsGoToTheFocusWidgetOrTheNearestParentThatDoesThem)
{
    // Takes Copy and refuses the rest, recording each call. This separates a command that reaches
    // the table through EditCommandTarget from one that the table widget answers by itself, such
    // as Select All.
    struct RowTable : QTableWidget, EditCommandTarget {
        QStringList done;
        bool takesEditCommand(EditCommand command) const override
        {
            return command == EditCommand::Copy;
        }
        void performEditCommand(EditCommand) override { done << u"copy"_s; }
    };
    MainMenu menu;
    QWidget window;
    auto* field = new QLineEdit(u"猫 and 犬"_s, &window);
    auto* table = new RowTable;
    table->setParent(&window);
    auto* editor = new QPlainTextEdit(&window);
    auto* label = new QLabel(u"none"_s, table);
    label->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // A widget holds the application's focus only while its window is active, and the editing
    // commands start from that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QGuiApplication::clipboard()->clear();

    field->setFocus();
    // Selects the first character alone, so the clipboard tells a copy of the selection from a
    // copy of the whole field.
    field->setSelection(0, 1);
    menu.item(MenuCommand::Copy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"猫"_s);
    menu.item(MenuCommand::SelectAll)->trigger();
    EXPECT_EQ(field->selectedText(), field->text());

    label->setFocus(); // the label does nothing: its parent table copies rows
    menu.item(MenuCommand::Copy)->trigger();
    EXPECT_EQ(table->done, QStringList { u"copy"_s });
    menu.item(MenuCommand::Cut)->trigger(); // taken by none: nothing happens
    EXPECT_EQ(table->done.size(), 1);
    emit menu.menus()[1]->aboutToShow();
    EXPECT_TRUE(menu.item(MenuCommand::Copy)->isEnabled());
    EXPECT_FALSE(menu.item(MenuCommand::Cut)->isEnabled());
    EXPECT_TRUE(menu.item(MenuCommand::SelectAll)->isEnabled()); // the table's own

    editor->setPlainText(u"abc"_s);
    editor->setFocus();
    editor->selectAll();
    // Cut was switched off while the label had the focus, and a disabled action ignores trigger().
    // Opening the menu again over the editor's selection enables it.
    emit menu.menus()[1]->aboutToShow();
    menu.item(MenuCommand::Cut)->trigger();
    EXPECT_EQ(editor->toPlainText(), QString());
    // setPlainText leaves no undo history behind, so this single Undo can take back nothing but
    // the Cut.
    menu.item(MenuCommand::Undo)->trigger();
    EXPECT_EQ(editor->toPlainText(), u"abc"_s);
}

TEST(MainMenuTest, TheKanjiMenusItemsCarryTheirTagsToOneCommand)
{
    MainMenu menu;
    QMenu* kanji = menu.menuWithTag(kKanjiMenuTag);
    ASSERT_NE(kanji, nullptr);
    QAction* command = menu.item(MenuCommand::DisplayMenuActions);
    // The command's item is the action that stands for the whole submenu, so binding the command
    // enables the submenu, and its entries need no commands of their own.
    ASSERT_EQ(command, kanji->menuAction());
    EXPECT_FALSE(command->isEnabled());
    QList<int> tags;
    for (const QAction* item : kanji->actions()) {
        if (!item->isSeparator())
            tags << item->data().toInt();
    }
    EXPECT_TRUE(tags.contains(1401));
    EXPECT_TRUE(tags.contains(1438));
    for (const int tag : tags)
        EXPECT_TRUE(tag >= 1401 && tag <= 1438) << tag;

    QList<int> sent;
    menu.bind(MenuCommand::DisplayMenuActions, nullptr,
        [&sent](QAction* item) { sent << item->data().toInt(); });
    EXPECT_TRUE(command->isEnabled());
    for (QAction* item : kanji->actions()) {
        if (!item->isSeparator())
            item->trigger();
    }
    // The entries share one hook, which tells them apart by the tag in their data. Equal lists
    // mean that every entry arrived once, in menu order, with its own tag.
    EXPECT_EQ(sent, tags);
}

// The menus open from the keyboard in a window that has them: Alt and a menu's letter, and F10
// for the first; in the Japanese interface too, where the letter follows the title.
TEST(MainMenuTest, AltAndTheLetterOrF10OpenTheMenus)
{
    QTranslator japanese;
    // English goes first, so its checks have run even where the missing translation ends the test
    // in the second round.
    for (const bool inJapanese : { false, true }) {
        SCOPED_TRACE(inJapanese ? "Japanese" : "English");
        if (inJapanese && !loadJapanese(japanese))
            GTEST_SKIP() << "yomira_ja.qm is not built";
        const std::unique_ptr<MainMenu> localised = localisedMenu(inJapanese ? &japanese : nullptr);
        const MainMenu& menu = *localised;
        // Declared after the menus, so it is destroyed before them: its menu bar shows menus that
        // MainMenu owns.
        QMainWindow window;
        menu.installIn(window.menuBar());
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // History opens with S because H belongs to the last menu. F10 must open the same menu as
        // Alt and F.
        const struct {
            QKeySequence key;
            const QMenu* opens;
        } cases[] = {
            { QKeySequence(Qt::ALT | Qt::Key_F), menu.menus()[0].get() },
            { QKeySequence(Qt::ALT | Qt::Key_E), menu.menus()[1].get() },
            { QKeySequence(Qt::ALT | Qt::Key_S), menu.historyMenu() },
            { QKeySequence(Qt::ALT | Qt::Key_H), menu.menus().back().get() },
            { QKeySequence(Qt::Key_F10), menu.menus()[0].get() },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key.toString().toStdString());
            QTest::keySequence(window.windowHandle(), c.key);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == c.opens; }, 2000));
            // An open popup takes the keyboard, so it is closed before the next key is sent. The
            // check for null covers a case that opened nothing.
            if (QWidget* open = QApplication::activePopupWidget())
                open->close();
        }
        // The letter comes with the installation in a window: the same translated title reads
        // ファイル, without it, in a menu that was never installed.
        if (inJapanese) {
            EXPECT_EQ(menu.menus()[0]->title(), "ファイル(&F)");
        }
    }
}

// Every page of the main window has its key, shown beside its item in the Kanji menu.
TEST(MainMenuTest, EveryPageItemHasItsOwnKey)
{
    MainMenu menu;
    const QMenu* kanji = menu.menuWithTag(kKanjiMenuTag);
    ASSERT_NE(kanji, nullptr);
    QStringList keys;
    for (const QAction* item : kanji->actions()) {
        // A separator has no data and gives 0, so the range test passes over it along with the
        // items that are not pages. Tags 1431 to 1438 make eight.
        const int tag = item->data().toInt();
        if (tag >= 1431 && tag <= 1438) {
            EXPECT_FALSE(item->shortcut().isEmpty()) << item->text().toStdString();
            keys << item->shortcut().toString();
        }
    }
    EXPECT_EQ(keys.size(), 8) << "one for each of the eight pages";
    // Two pages sharing a key would leave seven entries here.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 8);
}

// A key acts as its item would if its menu opened now: the state the item kept from the last
// opening counts for nothing, in either direction.
TEST(MainMenuTest, AKeyActsExactlyWhenItsCommandWouldNowWhetherOrNotItsMenuOpened)
{
    const std::unique_ptr<MainMenu> menu = localisedMenu(nullptr);
    QMainWindow window;
    menu->installIn(window.menuBar());
    QObject receiver;
    int saved = 0;
    bool canSave = false;
    menu->bind(MenuCommand::SaveDocument, &receiver, [&](QAction*) { ++saved; });
    // The validator reads canSave at the moment it is asked, so each case can change the answer
    // without binding again.
    menu->validateWith(MenuCommand::SaveDocument, [&](QAction&) { return canSave; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // savesAfter is a running total over the three cases: the first key press saves nothing, the
    // second makes it 1 and the third 2.
    const struct {
        bool itemEnabledBefore;
        bool canSaveNow;
        int savesAfter;
    } cases[] = {
        { true, false, 0 }, // enabled when the menu last opened, no longer
        { false, true, 1 }, // the other way round
        { true, true, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled before " << c.itemEnabledBefore
                                        << ", can save now " << c.canSaveNow);
        // Plants a state as an earlier opening would have left it. In the second case the item is
        // disabled when the key arrives, and Qt does not fire a disabled action's shortcut, so the
        // menu has to refresh the item before the key is matched.
        menu->item(MenuCommand::SaveDocument)->setEnabled(c.itemEnabledBefore);
        canSave = c.canSaveNow;
        // Sent to the window's handle, not to a widget, so the key goes through Qt's shortcut
        // handling as a real one does.
        QTest::keySequence(window.windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCoreApplication::processEvents();
        EXPECT_EQ(saved, c.savesAfter);
        // The key also leaves the item itself up to date, whether or not it saved.
        EXPECT_EQ(menu->item(MenuCommand::SaveDocument)->isEnabled(), c.canSaveNow);
    }
}
