// Which menu items the main window enables: the page showing answers first (MainWindowPages.h),
// then the window; and the state the application's menus read (MainWindowCommands).

#include "mainwindow/YomiraDocument.h"

#include <algorithm>

#include <QAction>
#include <QTextDocument>
#include <QToolButton>
#include <QWebEngineView>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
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

void YomiraDocument::showEdictMarkings(const QString& tableHtml)
{
    if (!mWordPage.articleView())
        return;
    QTextDocument table;
    table.setHtml(tableHtml);
    mWordPage.articleView()->setAttributedString(table);
    setPage(kWordPage);
}

bool YomiraDocument::canSave() const
{
    return currentPage().saving().save;
}

bool YomiraDocument::canSaveAs() const
{
    return currentPage().saving().saveAs;
}

bool YomiraDocument::canPrint() const
{
    // While the page view is hidden, the page showing decides (the web page: nothing shows to
    // print); else printing follows the reload button.
    const QWebEngineView* web = mWebPage.webEngineView();
    if (web && web->isHidden())
        return currentPage().printable().value_or(true);
    return mWebPage.reloadButton() && !mWebPage.reloadButton()->isHidden();
}

bool YomiraDocument::canFind() const
{
    switch (currentPage().finding()) {
    // A page that searches the field's word takes the user to the field when it is empty.
    case MainWindowPage::Finding::SearchesFieldWord:
    case MainWindowPage::Finding::OwnFindBar:
        return true;
    case MainWindowPage::Finding::FindsFieldText:
        return fSearchFieldOutlet && !fSearchFieldOutlet->text().isEmpty();
    case MainWindowPage::Finding::Nothing:
        break;
    }
    return false;
}

std::optional<QString> YomiraDocument::informationFileShown() const
{
    return currentPage().informationFile();
}

std::optional<QString> YomiraDocument::starDictShown() const
{
    return currentPage().starDictShown();
}

bool YomiraDocument::isPagesToolbarShown() const
{
    return mPagesToolbar && !mPagesToolbar->isHidden();
}
