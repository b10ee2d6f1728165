// The main menu as a launch leaves it: the commands of the parts built so far have their
// hooks, the others wait disabled, and no enabled command lacks a handler.

#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/MenuWiring.h"
#include "browser/BrowserProfile.h"
#include "dictset/DictCenter.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/ExtTextView.h"
#include "gui/core/GuiTestSupport.h"
#include "mainwindow/MainWindowTypes.h"
#include "mainwindow/YomiraDocument.h"

namespace {

enum class Handler { Hook, Edit, Waits };

// Every command of the menus and what handles it after a launch. A new item joins the table.
const struct {
    const char* command;
    Handler handler;
} kCommands[] = {
    // File
    { "newDocument", Handler::Hook },
    { "openDocument", Handler::Hook },
    { "openLocation", Handler::Hook },
    { "compressDicts", Handler::Hook },
    { "convertStarDict", Handler::Hook },
    { "performClose", Handler::Hook },
    { "closeAllWindowsAction", Handler::Hook },
    { "saveDocument", Handler::Hook },
    { "saveDocumentAs", Handler::Hook },
    { "newDict", Handler::Hook },
    { "transcode", Handler::Hook },
    { "getInfo", Handler::Hook },
    { "printDocument", Handler::Hook },
    { "terminate", Handler::Hook },
    // Edit
    { "undo", Handler::Edit },
    { "redo", Handler::Edit },
    { "cut", Handler::Edit },
    { "copy", Handler::Edit },
    { "paste", Handler::Edit },
    { "selectAll", Handler::Edit },
    { "findAction", Handler::Hook },
    { "findNextAction", Handler::Hook },
    { "findPreviousAction", Handler::Hook },
    { "useSelectionForFindAction", Handler::Hook },
    { "showPreferences", Handler::Hook },
    { "sayIt", Handler::Waits }, // speech of the main window
    { "transliterateRomaji", Handler::Hook },
    // Display
    { "toggleToolbarShown", Handler::Hook },
    { "makeTextLarger", Handler::Hook },
    { "makeTextSmaller", Handler::Hook },
    { "reload", Handler::Hook },
    { "showDownloadsPanelAction", Handler::Hook },
    { "showCacheAction", Handler::Hook },
    { "emptyCacheAction", Handler::Hook },
    { "showMarkup", Handler::Hook },
    { "showWordList", Handler::Hook },
    { "showEdictList", Handler::Hook },
    // History
    { "clearHistory", Handler::Hook },
    // Bookmarks
    { "hideBookmarksBar", Handler::Hook },
    // Window
    { "performMiniaturize", Handler::Hook },
    { "performZoom", Handler::Hook },
    { "showStrokeColors", Handler::Hook },
    { "showHWView", Handler::Hook },
    { "showStrokeAnalyser", Handler::Hook },
    // Help
    { "showHelpAction", Handler::Hook },
    { "yomiraWeb", Handler::Hook },
    { "dictionaries", Handler::Hook },
    { "downloadDictionaries", Handler::Hook },
    { "checkForUpdate", Handler::Hook },
    { "orderFrontStandardAboutPanel", Handler::Hook },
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
                if (MainMenu::isCommandName(item->objectName()))
                    items << item;
                if (item->menu())
                    collect(item->menu());
            }
        };
        for (const std::unique_ptr<QMenu>& menu : delegate.mainMenu().menus())
            collect(menu.get());
        return items;
    }

    TemporaryDataFolder data;
    PrivateSettings settings;
    DictCenter center;
    AppDelegate delegate { center };
};

} // namespace

TEST_F(LaunchedMenusTest, EveryCommandOfTheMenusHasItsHookOrWaitsDisabled)
{
    const MainMenu& menu = delegate.mainMenu();
    QStringList listed;
    for (const auto& entry : kCommands) {
        const QString name = QString::fromLatin1(entry.command);
        listed << name;
        const QAction* item = menu.command(name);
        ASSERT_NE(item, nullptr) << entry.command;
        EXPECT_EQ(menu.hasHook(name), entry.handler == Handler::Hook) << entry.command;
        EXPECT_EQ(MainMenu::isEditCommand(item), entry.handler == Handler::Edit) << entry.command;
        if (entry.handler == Handler::Waits) {
            EXPECT_FALSE(item->isEnabled()) << entry.command;
        }
    }
    QStringList carried;
    for (const QAction* item : commandItems()) {
        if (!carried.contains(item->objectName()))
            carried << item->objectName();
    }
    listed.sort();
    carried.sort();
    EXPECT_EQ(carried, listed);
}

TEST_F(LaunchedMenusTest, NoEnabledCommandLacksAHandlerWhenItsMenuOpens)
{
    for (const std::unique_ptr<QMenu>& top : delegate.mainMenu().menus())
        emit top->aboutToShow();
    for (const QAction* item : commandItems()) {
        if (item->isEnabled()) {
            EXPECT_TRUE(
                delegate.mainMenu().hasHook(item->objectName()) || MainMenu::isEditCommand(item))
                << item->objectName().toStdString();
        }
    }
}

TEST_F(LaunchedMenusTest, RomajiToHiraganaNamesAndReplacesTheMainWindowsSelection)
{
    useOffTheRecordBrowserProfile();
    DocumentController& documents = DocumentController::shared();
    registerMainWindowTypes(documents);
    auto* main = dynamic_cast<YomiraDocument*>(
        documents.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kYomira, true));
    ASSERT_NE(main, nullptr);
    main->setPage(YomiraDocument::kWordPage);
    QTextEdit* article = main->wordTextView();
    QAction* item = delegate.mainMenu().command(QStringLiteral("transliterateRomaji"));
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

    documents.closeAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& type :
        { DocumentTypes::kYomira, DocumentTypes::kHtml, DocumentTypes::kWebArchive })
        documents.unregisterType(type);
}
