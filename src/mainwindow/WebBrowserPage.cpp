/*
 * Joins the browser pane to the main window's page interface. Menus, saving and printing are
 * passed on to the pane; what is decided here is the page's name, when it can be saved or printed,
 * and when the window switches to it. Loading an address and opening the location field both go
 * through the document's setPage, so the web page comes to the front. The document and the pane
 * are held by reference and have to outlive this object.
 */
#include "mainwindow/WebBrowserPage.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "browser/BrowserPane.h"
#include "browser/SearchField.h"
#include "gui/core/ViewHierarchy.h"
#include "mainwindow/YomiraDocument.h"

namespace {

// The last part of an address typed or shown, with a query cut off when something remains:
// "http://a/b/page.php?x=1" gives "page.php".
QString lastAddressComponent(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    QString last = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype query = last.indexOf(QLatin1Char('?'));
    if (query > 0)
        last.truncate(query);
    return last;
}

} // namespace

WebBrowserPage::WebBrowserPage(YomiraDocument& document, BrowserPane& browser)
    : mDocument(document)
    , mBrowser(browser)
{
}

MainWindowPage::ScrollTarget WebBrowserPage::scrollTarget(const QWidget& focused, int key) const
{
    QWidget* web = mBrowser.webEngineView();
    // Focus already inside the web view needs no redirection and gets the empty target as well.
    if (((key == Qt::Key_Up || key == Qt::Key_Down)
            && isViewOrInside(&focused, mBrowser.webSearchField()))
        || isViewOrInside(&focused, web))
        return {};
    return { web, false };
}

QString WebBrowserPage::name() const
{
    if (!mBrowser.webTitle().isEmpty())
        return mBrowser.webTitle();
    const QComboBox* address = mBrowser.urlField();
    const QString last = lastAddressComponent(address ? address->currentText() : QString());
    return last.isEmpty() ? QStringLiteral("Yomira") : last;
}

MainWindowPage::Saving WebBrowserPage::saving() const
{
    // A page loaded to its end is written as a new file.
    return { false,
        mBrowser.webEngineView() && mBrowser.hasPage() && mBrowser.loadingCount() == 0 };
}

std::optional<bool> WebBrowserPage::printable() const
{
    const QWebEngineView* web = mBrowser.webEngineView();
    // isVisibleTo asks whether the view would show along with its window, so a hidden window does
    // not rule out printing, while a hidden parent inside the window does.
    if (!web || !web->isVisibleTo(web->window()))
        return false;
    return mBrowser.reloadButton() && !mBrowser.reloadButton()->isHidden();
}

std::optional<bool> WebBrowserPage::validateUserInterfaceItem(QAction& item) const
{
    const QString action = item.objectName();
    if (action == QLatin1String("setEncoding"))
        return true;
    // The browser's menus (tags 400 to 599).
    const int tag = item.data().toInt();
    // Integer division picks the range: 415 / 100 is 4. An item without data has tag 0 and is left
    // undecided.
    if (tag / 100 == 4 || tag / 100 == 5)
        return mBrowser.validateUserInterfaceItem(&item);
    return std::nullopt;
}

std::optional<bool> WebBrowserPage::validateUnclaimedItem(QAction& item) const
{
    return mBrowser.validateUserInterfaceItem(&item);
}

QStringList WebBrowserPage::writableTypes() const
{
    return BrowserPane::writableTypes();
}

bool WebBrowserPage::save(const QString& path, const QString& type, const SaveDone& done)
{
    // Refused before the pane is asked; true means only that the pane took the job, not that the
    // file is written.
    if (!BrowserPane::writes(type))
        return false;
    mBrowser.savePage(path, type, done);
    return true;
}

bool WebBrowserPage::print(bool)
{
    mBrowser.printShowingPrintPanel(true);
    return true;
}

bool WebBrowserPage::takeDroppedText(const QString& text)
{
    if (SearchField* field = mBrowser.webSearchField())
        field->setText(text);
    return true;
}

void WebBrowserPage::setUp(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBrowser.makePane(&page));
}

void WebBrowserPage::loadURL(const QUrl& url)
{
    mBrowser.loadURL(url);
    mDocument.setPage(YomiraDocument::kWebPage);
}

QWidget* WebBrowserPage::openUrl(const QUrl& url)
{
    loadURL(url);
    return mBrowser.webEngineView();
}

void WebBrowserPage::openLocation()
{
    mDocument.setPage(YomiraDocument::kWebPage);
    mBrowser.openLocation();
}

bool WebBrowserPage::showAfterRead(bool read)
{
    // Before the window the read waits for it, which shows the web page then.
    if (read && !mBrowser.pendingRead())
        mDocument.setPage(YomiraDocument::kWebPage);
    return read;
}
