// Which menu items the main window enables: the page showing answers first (MainWindowPages.h),
// then the window.

#include "mainwindow/YomiraDocument.h"

#include <algorithm>

#include <QAction>

#include "browser/SearchField.h"
#include "mainwindow/MainWindowPages.h"

namespace {

// The tag of the kanji cell's copy items.
constexpr int kCopyCellTag = 1991;

bool isOneOf(const QString& action, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
        [&](const char* name) { return action == QLatin1String(name); });
}

} // namespace

std::optional<bool> YomiraDocument::validateUserInterfaceItem(QAction* item)
{
    const QString action = item->objectName();
    const int tag = item->data().toInt();
    MainWindowPage& shown = currentPage();
    if (isOneOf(action, { "toggleEditMode", "switchToWordSearch", "playNext" }))
        return true;
    // Saving from a page with nothing to save would write what that page does not show.
    if (isOneOf(action, { "saveDocument", "saveDocumentAs" }))
        return shown.validateSave(*item);
    if (tag == kCopyCellTag)
        return true;
    // A view not made yet is not hidden either.
    const QWebEngineView* web = mWebPage.webEngineView();
    if (action == QLatin1String("printDocument") && !(web && web->isHidden()))
        return mWebPage.reloadButton() && !mWebPage.reloadButton()->isHidden();
    if (const std::optional<bool> answer = shown.validateUserInterfaceItem(*item))
        return answer;
    // What the pages that have these items did not answer is off.
    if (isOneOf(action, { "setEncoding", "getInfo", "revertDocumentToSaved" }))
        return false;
    if (action == QLatin1String("performFindPanelAction"))
        return fSearchFieldOutlet && !fSearchFieldOutlet->text().isEmpty();
    if (action == QLatin1String("convertStarDict"))
        return offerStarDictExport(*item, nullptr);
    // The browser's menus (tags 400 to 599) belong to the web page.
    if (tag / 100 == 4 || tag / 100 == 5)
        return false;
    return shown.validateUnclaimedItem(*item);
}
