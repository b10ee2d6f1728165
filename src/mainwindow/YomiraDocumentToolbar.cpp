// The main window's toolbar of pages: installing it in place of the tab bar, selecting pages
// from it, and its search field's find, which goes where the page showing searches.

#include "mainwindow/YomiraDocument.h"

#include "browser/SearchField.h"
#include "documents/DocumentWindow.h"
#include "documents/viewer/FileController.h"
#include "mainwindow/PagesToolbar.h"
#include "study/gui/UserDictView.h"
#include "util/process/Defaults.h"

namespace {

// The trailing blank belongs to the key.
const QString kUseTabViewKey = QStringLiteral("common:useTabView ");
// Whether the toolbar shows.
const QString kToolbarKey = QStringLiteral("Yomira:toolbar");
// An arrangement stored under an earlier name of the toolbar.
const QString kStaleToolbarKey = QStringLiteral("NSToolbar Configuration YomiraToolbar");

} // namespace

void YomiraDocument::installPagesToolbar()
{
    if (defaultsIntegerForKey(kUseTabViewKey) != 0) {
        if (defaultsObjectForKey(kStaleToolbarKey).isValid())
            defaultsSetObjectForKey(QVariant(), kStaleToolbarKey);
        mPagesToolbar = new PagesToolbar(window());
        window()->addToolBar(Qt::TopToolBarArea, mPagesToolbar);
        const QVariant shown = defaultsObjectForKey(kToolbarKey);
        showToolbar(!shown.isValid() || shown.toBool());
        fSearchFieldOutlet = mPagesToolbar->searchField();
        // The viewer searches what the toolbar's field holds; its own field would search the
        // same and only confuse.
        if (FileController* viewer = mViewerPage.dictViewer()) {
            viewer->setSearchField(fSearchFieldOutlet);
            viewer->searchLineEdit()->hide();
        }
        connect(mPagesToolbar, &PagesToolbar::itemTriggered, this, &YomiraDocument::tabSelected);
        connect(fSearchFieldOutlet, &SearchField::searchRequested, this,
            [this] { findAction(fSearchFieldOutlet); });
        // Pages also change by key and by code: the toolbar follows.
        connect(fTabView, &TabView::didSelectTabViewItem, this, &YomiraDocument::selectToolBarItem);
        selectToolBarItem(page());
    }
    // The user dictionary takes the toolbar's field when there is one (its own field hides).
    if (UserDictView* userDict = mUserDictPage.userDictView()) {
        userDict->searchField();
        userDict->selectLastRow();
    }
}

void YomiraDocument::tabSelected(QAction* item)
{
    if (!item || !mPagesToolbar)
        return;
    const int index = PagesToolbar::tabIndexForIdentifier(item->objectName());
    if (index == PagesToolbar::kSettingsIndex) {
        PagesToolbar::showPreferences();
        return;
    }
    if (index < 0 || index >= kPageCount)
        return;
    if (index < fTabView->numberOfItems() && index != fTabView->selectedIndex())
        fTabView->selectItemAtIndex(index);
    mPagesToolbar->markSelected(item);
}

void YomiraDocument::selectToolBarItem(int page)
{
    if (mPagesToolbar)
        tabSelected(mPagesToolbar->itemForPage(page));
}

void YomiraDocument::toggleToolbarShown()
{
    if (!mPagesToolbar)
        return;
    const bool shown = mPagesToolbar->isHidden();
    showToolbar(shown);
    defaultsSetObjectForKey(shown, kToolbarKey);
}

void YomiraDocument::showToolbar(bool shown)
{
    mPagesToolbar->setVisible(shown);
    // Without the toolbar the pages are reached by their tabs again.
    fTabView->setTabShown(!shown);
}

void YomiraDocument::findAction(QLineEdit* sender)
{
    if (currentPage().finding() == MainWindowPage::Finding::SearchesFieldWord)
        doSearchFrom(sender);
    else
        currentPage().findNext();
}

void YomiraDocument::doSearchFrom(QLineEdit* sender)
{
    QLineEdit* field = sender ? sender : mWordPage.searchField();
    const QString text = field ? field->text() : QString();
    if (text.isEmpty())
        return;
    // The toolbar's field finds on the page showing where that page finds for itself.
    if (mPagesToolbar && field == mPagesToolbar->searchField() && currentPage().findText(text))
        return;
    mWordPage.doSearch(text);
}

bool YomiraDocument::performFindPanelAction()
{
    const MainWindowPage::Finding finding = currentPage().finding();
    if (finding == MainWindowPage::Finding::OwnFindBar)
        return false;
    const bool searchesField = finding == MainWindowPage::Finding::SearchesFieldWord;
    if (!searchesField || (fSearchFieldOutlet && !fSearchFieldOutlet->text().isEmpty())) {
        findAction(fSearchFieldOutlet);
        return true;
    }
    // A page that searches its field's word, with no word there yet, takes the user to the
    // field to type it in: the word page's own field there, else the toolbar's.
    QLineEdit* field = page() == kWordPage ? mWordPage.searchField() : fSearchFieldOutlet.data();
    if (field && field->isVisible()) {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    }
    return true;
}

void YomiraDocument::performFindPanelAction(int)
{
    performFindPanelAction();
}
