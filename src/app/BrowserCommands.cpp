/*
 * Connects the menu's browser commands to handlers that look up the front document anew on each
 * call, so no pane or window is remembered between commands. The constructor binds the handlers
 * and registers validators, which make the same kind of lookup and so judge an item by the page in
 * front. Page commands do nothing when no page is in front, while opening an address, a history
 * item or a bookmark falls back to a new HTML window.
 */
#include "app/BrowserCommands.h"

#include <QAction>
#include <QUrl>
#include <QVariant>

#include "app/FrontDocuments.h"
#include "app/MainMenu.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPane.h"
#include "browser/WebBrowser.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "util/text/YomiraText.h"

BrowserCommands::BrowserCommands(MainMenu& menu, DocumentController& documents)
    : mDocuments(documents)
{
    menu.bind(MenuCommand::OpenLocation, this, &BrowserCommands::openLocation);
    menu.bind(MenuCommand::MakeTextLarger, this, &BrowserCommands::makeTextLarger);
    menu.bind(MenuCommand::MakeTextSmaller, this, &BrowserCommands::makeTextSmaller);
    menu.bind(MenuCommand::Reload, this, &BrowserCommands::reload);
    menu.bind(MenuCommand::HideBookmarksBar, this, &BrowserCommands::toggleBookmarksBar);
    menu.bind(MenuCommand::OpenHistoryItem, this, &BrowserCommands::openHistoryItem);
    menu.bind(MenuCommand::OpenBookmark, this, &BrowserCommands::openBookmark);

    // Without a page in front the page's commands have nothing to act on.
    const auto onPage = [this](bool (*enabled)(const BrowserPane&)) {
        // The lambdas passed in capture nothing, so they convert to plain function pointers, and
        // the null test lives in one place: enabled is called only with a real pane.
        return [this, enabled](QAction&) {
            const BrowserPane* pane = frontBrowser(mDocuments);
            return pane && enabled(*pane);
        };
    };
    menu.validateWith(MenuCommand::MakeTextLarger,
        onPage([](const BrowserPane& pane) { return pane.canMakeTextLarger(); }));
    menu.validateWith(MenuCommand::MakeTextSmaller,
        onPage([](const BrowserPane& pane) { return pane.canMakeTextSmaller(); }));
    // Reload is off while loads are still running, for example at a loadingCount of 1, and on a
    // browser that has no page.
    menu.validateWith(MenuCommand::Reload,
        onPage([](const BrowserPane& pane) { return pane.loadingCount() == 0 && pane.hasPage(); }));
    // Written out in full because it retitles the item as well as enabling it; with no pane the
    // item keeps its last title.
    menu.validateWith(MenuCommand::HideBookmarksBar, [this](QAction& item) {
        const BrowserPane* pane = frontBrowser(mDocuments);
        if (!pane)
            return false;
        item.setText(pane->isBookmarksBarVisible()
                ? yomiraText(QT_TRANSLATE_NOOP("Yomira", "Hide Bookmarks Bar"))
                : yomiraText(QT_TRANSLATE_NOOP("Yomira", "Show Bookmarks Bar")));
        return true;
    });
}

void BrowserCommands::openLocation()
{
    // A new browser window takes the address when no window can show a page.
    auto* browser = frontAs<BrowserHost>(mDocuments);
    if (!browser)
        browser = documentAs<BrowserHost>(
            mDocuments.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
    if (browser)
        browser->openLocation();
}

void BrowserCommands::makeTextLarger()
{
    if (BrowserPane* pane = frontBrowser(mDocuments))
        pane->makeBigger();
}

void BrowserCommands::makeTextSmaller()
{
    if (BrowserPane* pane = frontBrowser(mDocuments))
        pane->makeSmaller();
}

void BrowserCommands::reload()
{
    if (BrowserPane* pane = frontBrowser(mDocuments))
        pane->reloadPage();
}

void BrowserCommands::toggleBookmarksBar(QAction* sender)
{
    if (BrowserPane* pane = frontBrowser(mDocuments))
        pane->hideBookmarksBar(sender);
}

WebBrowser* BrowserCommands::browserWindow()
{
    if (auto* browser = frontAs<WebBrowser>(mDocuments))
        return browser;
    return qobject_cast<WebBrowser*>(
        mDocuments.openUntitledDocumentOfTypeAndDisplay(DocumentTypes::kHtml, true));
}

void BrowserCommands::openHistoryItem(QAction* item)
{
    // The item is checked before browserWindow is called, since that call may open a window that
    // would then have nothing to show.
    if (!item || item->data().toUrl().isEmpty())
        return;
    if (WebBrowser* browser = browserWindow())
        browser->browserPane().openHistoryItemAction(item);
}

void BrowserCommands::openBookmark(QAction* item)
{
    // A bookmark travels as a map in the item's data; an item without data has an invalid type and
    // stops here too.
    if (!item || item->data().typeId() != QMetaType::QVariantMap)
        return;
    if (WebBrowser* browser = browserWindow())
        browser->browserPane().openBookmarkAction(item);
}
