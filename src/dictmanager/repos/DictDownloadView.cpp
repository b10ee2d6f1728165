/*
 * Switches scripts off on the pane's web page, loads the local listing file, and resets the script
 * attribute once the page's address leaves that file's folder. The folder is kept as a property of
 * the page, so the single urlChanged handler compares with the latest one.
 */
#include "dictmanager/repos/DictDownloadView.h"

#include <QFileInfo>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browser/BrowserPane.h"

namespace {

// The page's property that says its scripts follow the listing's folder.
constexpr char kListingFolder[] = "yomiraListingFolder";

bool isInFolder(const QUrl& url, const QString& folder)
{
    // The added slash keeps a sibling such as "/data/www2" from matching the folder "/data/www".
    return url.isLocalFile() && url.toLocalFile().startsWith(folder + u'/');
}

void followListingFolder(QWebEnginePage& page, const QString& folder)
{
    // Read before setProperty, which makes the property valid; otherwise the handler would never
    // be connected.
    const bool watched = page.property(kListingFolder).isValid();
    page.setProperty(kListingFolder, folder);
    if (watched)
        return;
    QObject::connect(&page, &QWebEnginePage::urlChanged, &page, [&page](const QUrl& url) {
        if (!isInFolder(url, page.property(kListingFolder).toString()))
            page.settings()->resetAttribute(QWebEngineSettings::JavascriptEnabled);
    });
}

} // namespace

void showListingPage(BrowserPane& pane, const QUrl& page)
{
    QWebEngineView* view = pane.ensureWebView();
    if (!view || !page.isLocalFile())
        return;
    // Set ahead of loadURL, so that scripts are already off when the listing loads.
    view->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    followListingFolder(*view->page(), QFileInfo(page.toLocalFile()).absolutePath());
    pane.loadURL(page);
}
