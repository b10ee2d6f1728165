#include "app/DocumentCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <utility>

#include "app/FrontDocuments.h"
#include "app/MainMenu.h"
#include "app/StarDictExportCommand.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "browser/WebViewEx.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentTypes.h"
#include "documents/ExtTextView.h"
#include "documents/MainWindowDocument.h"
#include "documents/Speech.h"
#include "engine/dict/ZDict.h"
#include "gui/core/EditCommands.h"
#include "japanese/EdictMarkings.h"
#include "mainwindow/MainWindowCommands.h"
#include "util/text/YomiraText.h"

namespace {

// The menu's find commands, as a document that finds for itself takes them.
constexpr std::pair<MenuCommand, FindCommand> kFindCommands[] {
    { MenuCommand::Find, FindCommand::ShowFindPanel },
    { MenuCommand::FindNext, FindCommand::FindNext },
    { MenuCommand::FindPrevious, FindCommand::FindPrevious },
    { MenuCommand::UseSelectionForFind, FindCommand::UseSelectionForFind },
};

// The main window in front, else the first one.
MainWindowCommands* mainWindowInFrontOrFirst(const DocumentController& documents)
{
    if (auto* front = frontAs<MainWindowCommands>(documents))
        return front;
    return firstMainWindowAs<MainWindowCommands>(documents);
}

} // namespace

DocumentCommands::DocumentCommands(
    MainMenu& menu, DocumentController& documents, std::function<void()> openUntitled)
    : mDocuments(documents)
    , mOpenUntitled(std::move(openUntitled))
{
    bindCommands(menu);
    validateCommands(menu);
}

void DocumentCommands::bindCommands(MainMenu& menu)
{
    menu.bind(MenuCommand::NewDocument, this, &DocumentCommands::newDocument);
    menu.bind(MenuCommand::OpenDocument, this, &DocumentCommands::openDocument);
    menu.bind(MenuCommand::NewDict, this, &DocumentCommands::newDict);
    menu.bind(MenuCommand::SaveDocument, this, &DocumentCommands::save);
    menu.bind(MenuCommand::SaveDocumentAs, this, &DocumentCommands::saveAs);
    menu.bind(MenuCommand::PrintDocument, this, &DocumentCommands::print);
    menu.bind(MenuCommand::GetInfo, this, &DocumentCommands::getInfo);
    menu.bind(MenuCommand::ConvertStarDict, this, &DocumentCommands::exportStarDict);
    menu.bind(MenuCommand::Find, this, &DocumentCommands::find);
    menu.bind(MenuCommand::FindNext, this, &DocumentCommands::findNext);
    menu.bind(MenuCommand::FindPrevious, this, &DocumentCommands::findPrevious);
    menu.bind(MenuCommand::UseSelectionForFind, this, &DocumentCommands::useSelectionForFind);
    menu.bind(MenuCommand::ShowMarkup, this, &DocumentCommands::showMarkup);
    menu.bind(MenuCommand::TransliterateRomaji, this, &DocumentCommands::transliterate);
    menu.bind(MenuCommand::SayIt, this, &DocumentCommands::sayIt);
    menu.bind(MenuCommand::DisplayMenuActions, this, &DocumentCommands::displayMenuAction);
    menu.bind(MenuCommand::ToggleToolbarShown, this, &DocumentCommands::toggleToolbarShown);
}

void DocumentCommands::validateCommands(MainMenu& menu)
{
    // The main window answers from its page; a browser window saves and prints a loaded page;
    // any other document always.
    const auto frontState = [this](bool (MainWindowCommands::*mainWindow)() const,
                                bool (*browser)(const BrowserPane&)) {
        return [this, mainWindow, browser](QAction&) {
            if (const auto* main = frontAs<MainWindowCommands>(mDocuments))
                return (main->*mainWindow)();
            if (!browser || !frontAs<BrowserHost>(mDocuments))
                return true;
            const BrowserPane* pane = frontBrowser(mDocuments);
            return pane && browser(*pane);
        };
    };
    menu.validateWith(MenuCommand::SaveDocument, frontState(&MainWindowCommands::canSave, nullptr));
    menu.validateWith(MenuCommand::SaveDocumentAs,
        frontState(&MainWindowCommands::canSaveAs,
            [](const BrowserPane& pane) { return pane.hasPage() && pane.loadingCount() == 0; }));
    menu.validateWith(MenuCommand::PrintDocument,
        frontState(&MainWindowCommands::canPrint, [](const BrowserPane& pane) {
            return pane.reloadButton() && !pane.reloadButton()->isHidden();
        }));
    // Find and its kin: the main window by its page, a browser by its page, a window that finds
    // for itself (the large-file viewer) by what it takes, any other window with a web view to
    // find in.
    for (const auto& [command, find] : kFindCommands) {
        menu.validateWith(command, [this, find](QAction& item) {
            enableWhenMenuHides(item);
            if (const auto* main = frontAs<MainWindowCommands>(mDocuments))
                return main->canFind();
            if (auto* browser = frontAs<BrowserHost>(mDocuments))
                return browser->browserPane().validateUserInterfaceItem(&item).value_or(true);
            if (const auto* target = frontAs<FindCommandTarget>(mDocuments))
                return target->takesFindCommand(find);
            return mDocuments.topWebView() != nullptr;
        });
    }
    menu.validateWith(MenuCommand::GetInfo, [this](QAction&) {
        const auto* main = frontAs<MainWindowCommands>(mDocuments);
        return !main || main->informationFileShown().has_value();
    });
    menu.validateWith(MenuCommand::ConvertStarDict, [this](QAction&) {
        const auto* main = frontAs<MainWindowCommands>(mDocuments);
        return !main || main->starDictShown().has_value();
    });
    menu.validateWith(MenuCommand::TransliterateRomaji, [this](QAction& item) {
        enableWhenMenuHides(item);
        const auto* main = firstMainWindowAs<MainWindowCommands>(mDocuments);
        return main && main->validateTransliteration(item);
    });
    // Speaking acts on a selection, and only where it can be heard.
    menu.validateWith(MenuCommand::SayIt, [this](QAction& item) {
        enableWhenMenuHides(item);
        return !selectedTextOf(QApplication::focusWidget()).isEmpty()
            && Speaker::shared().hasAudioOutput();
    });
    menu.validateWith(MenuCommand::ToggleToolbarShown, [this](QAction& item) {
        const auto* main = frontAs<MainWindowCommands>(mDocuments);
        const bool shown = main && main->isPagesToolbarShown();
        item.setText(shown ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Hide Toolbar"))
                           : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show Toolbar")));
        return main && main->hasPagesToolbar();
    });
    // Until the menu first shows, nothing says a toolbar is in front.
    if (QAction* toggle = menu.item(MenuCommand::ToggleToolbarShown))
        toggle->setEnabled(false);
}

void DocumentCommands::enableWhenMenuHides(QAction& item)
{
    // The shortcut works on whatever is selected when it is pressed (without one it does
    // nothing), not on what was selected when the menu last showed. The item is one of the late
    // ones: joined when its menu first shows.
    auto* menu = qobject_cast<QMenu*>(item.parent());
    if (!menu || mEnabledWhenMenuHides.contains(&item))
        return;
    mEnabledWhenMenuHides.append(&item);
    connect(menu, &QMenu::aboutToHide, &item, [&item] { item.setEnabled(true); });
}

void DocumentCommands::newDocument()
{
    // A new main window once there is one to open; a text window until then.
    if (mDocuments.hasType(DocumentTypes::kYomira))
        mDocuments.newDocument();
    else if (mOpenUntitled)
        mOpenUntitled();
}

void DocumentCommands::openDocument()
{
    mDocuments.openDocument();
}

void DocumentCommands::newDict()
{
    if (auto* main = documentAs<MainWindowCommands>(mainWindowOpening(mDocuments)))
        main->newDict();
}

void DocumentCommands::save()
{
    if (Document* document = mDocuments.currentDocument())
        document->save();
}

void DocumentCommands::saveAs()
{
    if (Document* document = mDocuments.currentDocument())
        document->saveAs();
}

void DocumentCommands::print()
{
    if (Document* document = mDocuments.currentDocument())
        document->print(false);
}

void DocumentCommands::getInfo()
{
    // The StarDict information file of the dictionary the main window's page has selected.
    if (MainWindowCommands* main = mainWindowInFrontOrFirst(mDocuments)) {
        if (const std::optional<QString> ifo = main->informationFileShown())
            main->getInfo(*ifo);
    }
}

void DocumentCommands::exportStarDict()
{
    // The StarDict dictionary the word page has selected, else the main window's selected one.
    std::optional<QString> shortName;
    if (const auto* front = frontAs<MainWindowCommands>(mDocuments))
        shortName = front->starDictShown();
    if (!shortName) {
        const MainWindowDocument* main = mDocuments.yomira();
        if (const CZDict* dict = main ? main->selectedDict() : nullptr)
            shortName = QString::fromUtf8(dict->GetName());
    }
    exportStarDictAsText(shortName.value_or(QString()));
}

void DocumentCommands::findInPage(FindCommand command, int tag)
{
    if (auto* main = frontAs<MainWindowDocument>(mDocuments);
        main && main->performFindPanelAction())
        return;
    if (auto* target = frontAs<FindCommandTarget>(mDocuments)) {
        // A shortcut reaches a command the menu showed disabled (its items are enabled again
        // once it hides): a beep says it cannot be done.
        if (target->takesFindCommand(command))
            target->performFindCommand(command);
        else
            QApplication::beep();
        return;
    }
    if (auto* view = qobject_cast<WebViewEx*>(mDocuments.topWebView()))
        view->performFindPanelAction(tag);
}

void DocumentCommands::find()
{
    findInPage(FindCommand::ShowFindPanel, WebViewEx::kShowFindPanelTag);
}

void DocumentCommands::findNext()
{
    findInPage(FindCommand::FindNext, WebViewEx::kFindNextTag);
}

void DocumentCommands::findPrevious()
{
    findInPage(FindCommand::FindPrevious, WebViewEx::kFindPreviousTag);
}

void DocumentCommands::useSelectionForFind()
{
    findInPage(FindCommand::UseSelectionForFind, WebViewEx::kSelectionForFindTag);
}

void DocumentCommands::showMarkup()
{
    // The markings table in the open main window's article.
    if (auto* main = firstMainWindowAs<MainWindowCommands>(mDocuments))
        main->showEdictMarkings(gEdictMarkings.HtmlTable());
}

void DocumentCommands::transliterate()
{
    if (auto* main = firstMainWindowAs<MainWindowCommands>(mDocuments))
        main->transliterate();
}

void DocumentCommands::sayIt()
{
    QWidget* focused = QApplication::focusWidget();
    // A result view speaks with the voices of its dictionary's languages.
    if (auto* view = qobject_cast<ExtTextView*>(focused)) {
        view->sayIt(QString());
        return;
    }
    const QString selected = selectedTextOf(focused);
    if (!selected.isEmpty())
        speakTextWithLanguageVoices(speakableText(selected));
}

void DocumentCommands::displayMenuAction(QAction* item)
{
    MainWindowCommands* main = mainWindowInFrontOrFirst(mDocuments);
    if (main && item)
        main->displayMenuActions(item->data().toInt());
}

void DocumentCommands::toggleToolbarShown()
{
    if (auto* main = frontAs<MainWindowCommands>(mDocuments))
        main->toggleToolbarShown();
}
