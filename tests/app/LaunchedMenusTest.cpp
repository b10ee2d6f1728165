// The main menu as a launch leaves it: the commands of the parts built so far have their
// hooks, the others wait disabled, and no enabled command lacks a handler.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/MenuWiring.h"
#include "browser/BrowserPane.h"
#include "browser/SearchField.h"
#include "browser/WebBrowser.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/ExtTextView.h"
#include "documents/Speech.h"
#include "documents/viewer/FileController.h"
#include "documents/viewer/TextViewer.h"
#include "gui/core/GuiTestSupport.h"
#include "kanji/gui/ViewTestSupport.h"
#include "mainwindow/YomiraDocument.h"
#include "support/MainWindowTypesInstalled.h"

using namespace Qt::StringLiterals;

namespace {

enum class Handler { Hook, Edit, Waits };

// Every command of the menus and what handles it after a launch. A new item joins the table.
const struct {
    MenuCommand command;
    Handler handler;
} kCommands[] = {
    // File
    { MenuCommand::NewDocument, Handler::Hook },
    { MenuCommand::OpenDocument, Handler::Hook },
    { MenuCommand::OpenLocation, Handler::Hook },
    { MenuCommand::CompressDicts, Handler::Hook },
    { MenuCommand::ConvertStarDict, Handler::Hook },
    { MenuCommand::PerformClose, Handler::Hook },
    { MenuCommand::CloseAllWindows, Handler::Hook },
    { MenuCommand::SaveDocument, Handler::Hook },
    { MenuCommand::SaveDocumentAs, Handler::Hook },
    { MenuCommand::NewDict, Handler::Hook },
    { MenuCommand::Transcode, Handler::Hook },
    { MenuCommand::GetInfo, Handler::Hook },
    { MenuCommand::PrintDocument, Handler::Hook },
    { MenuCommand::Terminate, Handler::Hook },
    // Edit
    { MenuCommand::Undo, Handler::Edit },
    { MenuCommand::Redo, Handler::Edit },
    { MenuCommand::Cut, Handler::Edit },
    { MenuCommand::Copy, Handler::Edit },
    { MenuCommand::Paste, Handler::Edit },
    { MenuCommand::SelectAll, Handler::Edit },
    { MenuCommand::Find, Handler::Hook },
    { MenuCommand::FindNext, Handler::Hook },
    { MenuCommand::FindPrevious, Handler::Hook },
    { MenuCommand::UseSelectionForFind, Handler::Hook },
    { MenuCommand::ToggleEditMode, Handler::Hook },
    { MenuCommand::ToggleHeadwordMode, Handler::Hook },
    { MenuCommand::ShowPreferences, Handler::Hook },
    { MenuCommand::SayIt, Handler::Hook },
    { MenuCommand::TransliterateRomaji, Handler::Hook },
    // Display
    { MenuCommand::ToggleToolbarShown, Handler::Hook },
    { MenuCommand::MakeTextLarger, Handler::Hook },
    { MenuCommand::MakeTextSmaller, Handler::Hook },
    { MenuCommand::Reload, Handler::Hook },
    { MenuCommand::ShowDownloadsPanel, Handler::Hook },
    { MenuCommand::ShowCache, Handler::Hook },
    { MenuCommand::EmptyCache, Handler::Hook },
    { MenuCommand::ShowMarkup, Handler::Hook },
    { MenuCommand::ShowWordList, Handler::Hook },
    { MenuCommand::ShowEdictList, Handler::Hook },
    // History
    { MenuCommand::ClearHistory, Handler::Hook },
    // Bookmarks
    { MenuCommand::HideBookmarksBar, Handler::Hook },
    // Window
    { MenuCommand::PerformMiniaturize, Handler::Hook },
    { MenuCommand::PerformZoom, Handler::Hook },
    { MenuCommand::ShowStrokeColors, Handler::Hook },
    { MenuCommand::ShowHWView, Handler::Hook },
    { MenuCommand::ShowStrokeAnalyser, Handler::Hook },
    // Help
    { MenuCommand::ShowHelp, Handler::Hook },
    { MenuCommand::YomiraWeb, Handler::Hook },
    { MenuCommand::Dictionaries, Handler::Hook },
    { MenuCommand::DownloadDictionaries, Handler::Hook },
    { MenuCommand::CheckForUpdate, Handler::Hook },
    { MenuCommand::OrderFrontStandardAboutPanel, Handler::Hook },
};

class LaunchedMenusTest : public ::testing::Test {
protected:
    void SetUp() override { connectMenus(delegate, DocumentController::shared()); }

    // Every item of the menus and their submenus that carries a command.
    QList<QAction*> commandItems()
    {
        QList<QAction*> items;
        std::function<void(const QMenu*)> collect = [&](const QMenu* menu) {
            for (QAction* item : menu->actions()) {
                if (MainMenu::commandOf(*item))
                    items << item;
                if (item->menu())
                    collect(item->menu());
            }
        };
        for (const std::unique_ptr<QMenu>& menu : delegate.mainMenu().menus())
            collect(menu.get());
        return items;
    }

    struct ShownItem {
        QAction* item;
        const QMenu* menu; // the menu it is in
        const QMenu* top; // the menu of the menu bar it is under
    };
    // Every item of the menus and their submenus but separators, after every menu has opened:
    // the window's menu bar's as the user opens them, or the application's with no window.
    QList<ShownItem> openEveryMenu(QMainWindow* window = nullptr)
    {
        QList<QMenu*> tops;
        if (window) {
            for (const QAction* top : window->menuBar()->actions()) {
                if (top->menu())
                    tops << top->menu();
            }
        } else {
            for (const std::unique_ptr<QMenu>& menu : delegate.mainMenu().menus())
                tops << menu.get();
        }
        QList<ShownItem> items;
        std::function<void(QMenu*, const QMenu*)> open = [&](QMenu* menu, const QMenu* top) {
            emit menu->aboutToShow();
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    open(item->menu(), top);
                if (!item->isSeparator())
                    items << ShownItem { item, menu, top };
            }
        };
        for (QMenu* top : tops)
            open(top, top);
        return items;
    }

    // A new window of the type, in front, with the menus the launch gives every window. The
    // launch's document types are registered for the test's length.
    Document* inFront(const QString& type)
    {
        if (!mTypes)
            mTypes.emplace();
        delegate.installMenusInEveryWindow();
        Document* document
            = DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(type, true);
        EXPECT_NE(document, nullptr) << type.toStdString();
        if (document) {
            document->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(document->window())) << type.toStdString();
        }
        return document;
    }
    YomiraDocument* mainWindowInFront()
    {
        return qobject_cast<YomiraDocument*>(inFront(DocumentTypes::kYomira));
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    DictCenter center;
    AppDelegate delegate { center };
    // Last, so that its windows close first.
    std::optional<MainWindowTypesInstalled> mTypes;
};

} // namespace

TEST_F(LaunchedMenusTest, EveryCommandOfTheMenusHasItsHookOrWaitsDisabled)
{
    const MainMenu& menu = delegate.mainMenu();
    QList<MenuCommand> listed;
    for (const auto& entry : kCommands) {
        const std::string name(menuCommandName(entry.command).data());
        listed << entry.command;
        const QAction* item = menu.item(entry.command);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(menu.isBound(entry.command), entry.handler == Handler::Hook) << name;
        EXPECT_EQ(MainMenu::isEditCommand(item), entry.handler == Handler::Edit) << name;
        if (entry.handler == Handler::Waits) {
            EXPECT_FALSE(item->isEnabled()) << name;
        }
    }
    QList<MenuCommand> carried;
    for (const QAction* item : commandItems()) {
        if (!carried.contains(*MainMenu::commandOf(*item)))
            carried << *MainMenu::commandOf(*item);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(carried.begin(), carried.end());
    EXPECT_EQ(carried, listed);
    // The pages of the History menu and the bookmarks have their commands too.
    EXPECT_TRUE(menu.isBound(MenuCommand::OpenHistoryItem));
    EXPECT_TRUE(menu.isBound(MenuCommand::OpenBookmark));
}

TEST_F(LaunchedMenusTest, NoEnabledCommandLacksAHandlerWhenItsMenuOpens)
{
    for (const std::unique_ptr<QMenu>& top : delegate.mainMenu().menus())
        emit top->aboutToShow();
    for (const QAction* item : commandItems()) {
        if (item->isEnabled()) {
            EXPECT_TRUE(delegate.mainMenu().isBound(*MainMenu::commandOf(*item))
                || MainMenu::isEditCommand(item))
                << item->objectName().toStdString();
        }
    }
}

// With each kind of window in front, and the main window on each of its pages, every item of
// every menu the window shows reaches a handler, and a command the window answers for (as its
// page decides) is enabled exactly as the window says once its menu opens.
TEST_F(LaunchedMenusTest, EveryItemOfEveryWindowIsBoundAndEnabledWhereItsWindowSays)
{
    const yomira::test::ScopedDefault useTabView(u"common:useTabView "_s, 1);
    const MainMenu& menu = delegate.mainMenu();
    using Answer = std::function<std::optional<bool>(QAction&)>;
    const auto check = [&](const std::string& front, QMainWindow* window, const Answer& windowSays) {
        for (const auto& [item, menuOfItem, top] : openEveryMenu(window)) {
            const std::string where = front + ": " + item->text().toStdString();
            // The Kanji menu's and the word lists' items go to their menu's command; the
            // history's pages and the bookmarks to theirs; the encodings and other browsers to
            // the handlers their menus are filled with.
            std::optional<MenuCommand> command = MainMenu::commandOf(*item);
            if (!command)
                command = MainMenu::commandOf(*menuOfItem->menuAction());
            if (!command && top == menu.historyMenu())
                command = MenuCommand::OpenHistoryItem;
            if (!command && top == menu.bookmarkMenu())
                command = MenuCommand::OpenBookmark;
            if (!command)
                continue;
            EXPECT_TRUE(menu.isBound(*command) || MainMenu::isEditCommand(item)) << where;
            if (!MainMenu::commandOf(*item) || !windowSays)
                continue;
            const bool enabled = item->isEnabled();
            if (const std::optional<bool> says = windowSays(*item)) {
                EXPECT_EQ(enabled, *says) << where;
            }
        }
    };

    check("no window", nullptr, {});
    // Nothing to act on: the page commands are off.
    for (const MenuCommand command : { MenuCommand::MakeTextLarger, MenuCommand::Reload,
             MenuCommand::HideBookmarksBar, MenuCommand::ToggleToolbarShown })
        EXPECT_FALSE(menu.item(command)->isEnabled()) << menuCommandName(command).data();

    // A text window saves and prints what it holds; it has no page to zoom or reload.
    Document* text = inFront(DocumentTypes::kUtf8);
    ASSERT_NE(text, nullptr);
    check("text window", text->window(), {});
    for (const MenuCommand command :
        { MenuCommand::SaveDocument, MenuCommand::SaveDocumentAs, MenuCommand::PrintDocument })
        EXPECT_TRUE(menu.item(command)->isEnabled()) << menuCommandName(command).data();
    EXPECT_FALSE(menu.item(MenuCommand::MakeTextLarger)->isEnabled());
    text->close();

    auto* browser = qobject_cast<WebBrowser*>(inFront(DocumentTypes::kHtml));
    ASSERT_NE(browser, nullptr);
    check("browser window", browser->window(),
        [browser](QAction& item) { return browser->validateUserInterfaceItem(&item); });
    browser->close();

    YomiraDocument* main = mainWindowInFront();
    ASSERT_NE(main, nullptr);
    // Its File menu is the application's, whose items ask the page: no item of the window's own
    // stands there that nothing enables as the page says (Save, Print, Revert).
    const QList<QAction*> bar = main->window()->menuBar()->actions();
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_NE(bar.first()->menu(), nullptr);
    for (const QAction* item : bar.first()->menu()->actions()) {
        EXPECT_TRUE(item->isSeparator() || MainMenu::commandOf(*item))
            << item->text().toStdString() << " reaches no command";
    }
    // What each page command does where it is enabled; the page's state before and after.
    using State = std::function<QVariant()>;
    const State zoom = [main] {
        const QWebEngineView* web = main->browserPane().webEngineView();
        return web ? QVariant(web->zoomFactor()) : QVariant();
    };
    const State focus = [main] { return QVariant::fromValue<QObject*>(main->window()->focusWidget()); };
    const struct {
        MenuCommand command;
        State state;
    } acting[] = {
        { MenuCommand::Find, focus },
        { MenuCommand::MakeTextLarger, zoom },
        { MenuCommand::MakeTextSmaller, zoom },
    };
    for (int page = 0; page < YomiraDocument::kPageCount; ++page) {
        main->setPage(page);
        check("main window page " + std::to_string(page), main->window(),
            [main](QAction& item) { return main->validateUserInterfaceItem(&item); });
        EXPECT_TRUE(menu.item(MenuCommand::ToggleToolbarShown)->isEnabled()) << page;
        for (const auto& [command, state] : acting) {
            QAction* item = menu.item(command);
            if (!item->isEnabled())
                continue;
            // Nothing where the command would look: the focus off any field, the search empty.
            if (QWidget* pageWidget = main->pageWidget(page))
                pageWidget->setFocus();
            main->wordSearchPage().searchField()->clear();
            const QVariant before = state();
            item->trigger();
            EXPECT_NE(state(), before) << "page " << page << ": " << item->text().toStdString()
                                       << " is enabled and does nothing";
        }
    }
}

// A speaker that keeps what it is asked to say.
class KeptSpeech : public Speaker {
public:
    QList<SpeechVoice> voices() const override { return {}; }
    void speak(const QList<SpeechRun>& runs) override
    {
        for (const SpeechRun& run : runs)
            spoken += run.text;
    }
    void stop() override { }
    bool hasAudioOutput() const override { return output; }

    QString spoken;
    bool output = true;
};

// With a word selected in the word page's field, the Edit menu's commands that act on it are
// enabled and act on it; with no selection, those that need one are off.
TEST_F(LaunchedMenusTest, TheEditCommandsActOnTheWordFieldsSelection)
{
    KeptSpeech speech;
    const Speaker::Installed installed(speech);
    YomiraDocument* main = mainWindowInFront();
    ASSERT_NE(main, nullptr);
    main->setPage(YomiraDocument::kWordPage);
    QLineEdit* field = main->wordSearchPage().searchField();
    const MainMenu& menu = delegate.mainMenu();
    auto* edit = qobject_cast<QMenu*>(menu.item(MenuCommand::TransliterateRomaji)->parent());
    ASSERT_NE(edit, nullptr);
    const auto showEditMenuOver = [&](const QString& text, bool selected) {
        field->setText(text);
        field->setFocus();
        if (selected)
            field->selectAll();
        else
            field->deselect();
        emit edit->aboutToShow();
    };
    const struct {
        MenuCommand command;
        bool needsSelection;
        std::function<bool()> acted;
    } cases[] = {
        { MenuCommand::Copy, true,
            [] { return QGuiApplication::clipboard()->text() == u"taberu"_s; } },
        { MenuCommand::SelectAll, false, [&] { return field->selectedText() == u"taberu"_s; } },
        { MenuCommand::TransliterateRomaji, true, [&] { return field->text() == u"たべる"_s; } },
        { MenuCommand::SayIt, true, [&] { return speech.spoken == u"taberu"_s; } },
        { MenuCommand::Cut, true, [&] { return field->text().isEmpty(); } },
    };
    for (const auto& c : cases) {
        const std::string name(menuCommandName(c.command).data());
        QAction* item = menu.item(c.command);
        showEditMenuOver(u"taberu"_s, false);
        EXPECT_EQ(item->isEnabled(), !c.needsSelection) << name << " without a selection";
        showEditMenuOver(u"taberu"_s, true);
        EXPECT_TRUE(item->isEnabled()) << name;
        emit edit->aboutToHide();
        QGuiApplication::clipboard()->clear();
        speech.spoken.clear();
        field->selectAll();
        item->trigger();
        EXPECT_TRUE(c.acted()) << name;
    }
    // Speaking needs something to hear it on.
    speech.output = false;
    showEditMenuOver(u"taberu"_s, true);
    EXPECT_FALSE(menu.item(MenuCommand::SayIt)->isEnabled());
    emit edit->aboutToHide();
}

// In a large-file viewer window the Edit menu's find commands act on the viewer: Find takes the
// user to its search field, Find Next (its key too) goes to the next line holding the field's
// text, Use Selection for Find puts the selected text there; Find Previous stays off, since the
// viewer searches forwards only.
TEST_F(LaunchedMenusTest, TheFindCommandsActInAViewerWindow)
{
    const yomira::test::TempDir dir;
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += (i == 150 ? "needle " : "hay ") + std::to_string(i) + "\n";
    yomira::test::writeFile(dir.file("hay.txt"), lines);
    auto* viewer = qobject_cast<TextViewer*>(inFront(DocumentTypes::kTextViewer));
    ASSERT_NE(viewer, nullptr);
    viewer->loadFile(QString::fromStdString(dir.file("hay.txt").string()), Encoding::UTF8);
    FileController& shown = *viewer->fileViewer();
    HTextView& view = *shown.textView();
    const MainMenu& menu = delegate.mainMenu();
    using Enabled = std::map<MenuCommand, bool>;
    const auto enabledWhenShown = [&] {
        Enabled enabled;
        openEveryMenu(viewer->window());
        for (const MenuCommand command : { MenuCommand::Find, MenuCommand::FindNext,
                 MenuCommand::FindPrevious, MenuCommand::UseSelectionForFind })
            enabled[command] = menu.item(command)->isEnabled();
        return enabled;
    };
    EXPECT_EQ(enabledWhenShown(),
        (Enabled { { MenuCommand::Find, true }, { MenuCommand::FindNext, false },
            { MenuCommand::FindPrevious, false }, { MenuCommand::UseSelectionForFind, false } }));

    menu.item(MenuCommand::Find)->trigger();
    EXPECT_TRUE(shown.searchLineEdit()->hasFocus());
    shown.searchLineEdit()->setText(u"needle"_s);
    EXPECT_TRUE(enabledWhenShown().at(MenuCommand::FindNext));
    EXPECT_FALSE(enabledWhenShown().at(MenuCommand::FindPrevious));
    view.setFocus();
    QSignalSpy ended(&shown, &ViewerView::searchEnded);
    QTest::keySequence(viewer->window(), menu.item(MenuCommand::FindNext)->shortcut());
    ASSERT_TRUE(ended.wait(10'000));
    EXPECT_TRUE(ended.front().front().toBool());
    EXPECT_EQ(view.lineScroll(), 150);
    EXPECT_EQ(view.textCursor().selectedText(), u"needle"_s);

    QTextCursor word(view.document());
    word.setPosition(view.document()->toPlainText().indexOf(u"hay 160"_s));
    word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    view.setTextCursor(word);
    EXPECT_TRUE(enabledWhenShown().at(MenuCommand::UseSelectionForFind));
    menu.item(MenuCommand::UseSelectionForFind)->trigger();
    EXPECT_EQ(shown.searchLineEdit()->text(), u"hay"_s);
    viewer->close();
}

// The Kanji menu's page items switch the main window's page by their keys.
TEST_F(LaunchedMenusTest, ThePageKeysSwitchTheMainWindowsPage)
{
    YomiraDocument* main = mainWindowInFront();
    ASSERT_NE(main, nullptr);
    const QMenu* kanji = delegate.mainMenu().menuWithTag(kKanjiMenuTag);
    ASSERT_NE(kanji, nullptr);
    const struct {
        int tag;
        int page;
    } cases[] = { { 1432, YomiraDocument::kWordPage }, { 1433, YomiraDocument::kTextPage },
        { 1435, YomiraDocument::kWordListPage }, { 1437, YomiraDocument::kDictionariesPage },
        { 1438, YomiraDocument::kViewerPage }, { 1431, YomiraDocument::kKanjiPage } };
    const QList<QAction*> items = kanji->actions();
    for (const auto& c : cases) {
        const auto item = std::find_if(items.cbegin(), items.cend(),
            [&c](const QAction* action) { return action->data().toInt() == c.tag; });
        ASSERT_NE(item, items.cend()) << c.tag;
        QTest::keySequence(main->window()->windowHandle(), (*item)->shortcut());
        EXPECT_EQ(main->page(), c.page) << (*item)->shortcut().toString().toStdString();
    }
}

TEST_F(LaunchedMenusTest, RomajiToHiraganaNamesAndReplacesTheMainWindowsSelection)
{
    YomiraDocument* main = mainWindowInFront();
    ASSERT_NE(main, nullptr);
    main->setPage(YomiraDocument::kWordPage);
    QTextEdit* article = main->wordTextView();
    QAction* item = delegate.mainMenu().item(MenuCommand::TransliterateRomaji);
    ASSERT_NE(item, nullptr);
    auto* edit = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(edit, nullptr);
    const auto showEditMenuOver = [&](const QString& text) {
        article->setPlainText(text);
        article->selectAll();
        article->setFocus();
        emit edit->aboutToShow();
    };

    showEditMenuOver(QStringLiteral("toukyou"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Convert To: とうきょう"));
    item->trigger();
    EXPECT_EQ(article->toPlainText(), QStringLiteral("とうきょう"));
    EXPECT_EQ(article->textCursor().selectedText(), QStringLiteral("とうきょう"));

    showEditMenuOver(QString(100, u'a'));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("Romaji <=> Hiragana"));
    // Its shortcut then acts on the selection of the moment.
    emit edit->aboutToHide();
    article->setPlainText(QStringLiteral("neko"));
    article->selectAll();
    item->trigger();
    EXPECT_EQ(article->toPlainText(), QStringLiteral("ねこ"));
}
