// The browser's look-up of page text into its drawer, and the page's context menu.

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QTextDocument>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

#include "browser/BrowserPane.h"
#include "dictset/DictCenter.h"
#include "dictset/DictSetInUse.h"
#include "dictset/SearchService.h"
#include "documents/Document.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "documents/DocumentWindow.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "engine/styled/StyleTextHandler.h"
#include "japanese/ReadingCompare.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"

namespace {

// The page's text size steps and bounds.
constexpr qreal kZoomStep = 1.2;
constexpr qreal kSmallestZoom = 0.25;
constexpr qreal kLargestZoom = 5.0;

// Titles shorter than this go to the address here, longer ones to a new window.
constexpr qsizetype kOpenHereTitleLimit = 16;

} // namespace

void BrowserPane::searchString(const QString& text)
{
    if (trimDelimiters(text).isEmpty() || !fDrawerText)
        return;
    DictCenter& center = DictSetInUse::current()->center();
    if (center.isLoading()) {
        // Searched before the set is whole, it would find only the kanji dictionary.
        const bool alreadyWaiting = !fWaitingLookup.isEmpty();
        // A later text replaces the waiting one, but just the first registers a callback: "cat"
        // and then "dog" during the load give one search, for "dog". The exchange empties the
        // field, so the next wait registers again.
        fWaitingLookup = text;
        if (!alreadyWaiting)
            center.whenLoaded(this, [this] { searchString(std::exchange(fWaitingLookup, {})); });
        return;
    }
    // Made once and kept together with its connections; connecting on each call would deliver
    // every result several times.
    if (!fLookups) {
        fLookups = std::make_unique<SearchService>(center.owner());
        connect(fLookups.get(), &SearchService::styledFinished, this,
            [this](uint64_t, int64_t entries, const SearchService::StyledText& styled) {
                showLookup(entries, *styled);
            });
        // The bar is the connection's context: the look-ups may end after it went.
        if (QProgressBar* bar = fProgress)
            connect(fLookups.get(), &SearchService::busyChanged, bar, [bar](bool busy) {
                // A QProgressBar with the range 0 to 0 shows a busy indicator without a
                // percentage.
                bar->setRange(0, busy ? 0 : 100);
                bar->setVisible(busy);
            });
    }
    // Stays blank when nothing is found, as showLookup writes it just for entries above zero.
    fInfo->clear();
    fLookupStarted = currentTimeSeconds();
    // A selected sentence is read from its start, as the word page reads it.
    SearchRequest request = SearchRequest::fromUser(text);
    request.readFromStart = true;
    fLookups->submitStyled(request);
}

void BrowserPane::showLookup(int64_t entries, const CStyleTextHandler& text)
{
    // The answer comes later than the request, and the QPointer is null if the text view was
    // destroyed in between.
    if (!fDrawerText)
        return;
    // Taken before the drawer is filled, and total after it: with a start at 10.0 and filling from
    // 10.2 to 10.5, the info line gets 0.2 and 0.5.
    const double searched = currentTimeSeconds() - fLookupStarted;
    fDrawerText->setScrap(text, TextPlace::Drawer);
    const double total = currentTimeSeconds() - fLookupStarted;
    if (entries > 0)
        fInfo->setText(PageLookup::infoText(
            entries, searched, total, fDrawerText->document()->toPlainText().size()));
    fDrawer->show();
}

QString BrowserPane::selectedString() const
{
    return fWebView ? fWebView->selectedText() : QString();
}

void BrowserPane::toggleDrawer()
{
    if (fDrawer)
        fDrawer->setVisible(!fDrawer->isVisible());
}

void BrowserPane::lookUpHoveredSelection()
{
    if (gSearchWebSelection)
        lookUpSelection(fSelectedString);
}

void BrowserPane::lookUpSelection(const QString& lastWord)
{
    const std::optional<QString> word = PageLookup::hoverWord(selectedString(), lastWord);
    if (!word)
        return;
    // Remembered before the search, so the next mouse move over the same selection passes it as
    // lastWord and starts no second look-up.
    fSelectedString = *word;
    searchString(*word);
}

bool BrowserPane::canMakeTextSmaller() const
{
    return fWebView && fWebView->zoomFactor() > kSmallestZoom;
}

bool BrowserPane::canMakeTextLarger() const
{
    return fWebView && fWebView->zoomFactor() < kLargestZoom;
}

void BrowserPane::makeSmaller()
{
    if (canMakeTextSmaller())
        setTextZoom(fWebView->zoomFactor() / kZoomStep);
}

void BrowserPane::makeBigger()
{
    // From 1.0 the steps go 1.2, 1.44 and so on to about 4.3; the ninth would be 5.16, which
    // setTextZoom cuts to 5.0.
    if (canMakeTextLarger())
        setTextZoom(fWebView->zoomFactor() * kZoomStep);
}

QString BrowserPane::textZoomKey() const
{
    const DocumentWindow* shown = mDocument.window();
    const QString name = shown ? shown->frameAutosaveName() : QString();
    return name.isEmpty() ? QString() : QStringLiteral("web:textZoom ") + name;
}

void BrowserPane::setTextZoom(qreal factor)
{
    if (!fWebView)
        return;
    fWebView->setZoomFactor(std::clamp(factor, kSmallestZoom, kLargestZoom));
    // Stores the factor read back from the view, thus after the clamp. In a window without an
    // autosave name the zoom still changes but is not stored.
    if (const QString key = textZoomKey(); !key.isEmpty())
        defaultsSetObjectForKey(fWebView->zoomFactor(), key);
}

void BrowserPane::restoreTextZoom()
{
    const QString key = textZoomKey();
    if (!fWebView || key.isEmpty())
        return;
    bool stored = false;
    // The flag stays false for a missing value or one that is not a number. A NaN would pass
    // through clamp unchanged, so isfinite has to be tested first.
    const qreal factor = defaultsObjectForKey(key).toDouble(&stored);
    // A stored value outside the steps (edited by hand) is brought back within them.
    if (stored && std::isfinite(factor) && factor > 0)
        fWebView->setZoomFactor(std::clamp(factor, kSmallestZoom, kLargestZoom));
}

std::unique_ptr<QMenu> BrowserPane::pageContextMenu()
{
    const QWebEngineContextMenuRequest* request
        = fWebView ? fWebView->lastContextMenuRequest() : nullptr;
    if (!request)
        return nullptr;
    const bool selected = request->selectedText().size() > 0;
    const QList<PageLookup::MenuItem> own = PageLookup::contextMenuItems(
        { request->linkUrl(), selected ? request->selectedText() : QString(), canViewSource(),
            canMakeTextLarger(), canMakeTextSmaller() });

    auto menu = std::make_unique<QMenu>();
    for (const PageLookup::MenuItem& item : own) {
        // The item is captured by copy, because the list is gone by the time an entry is chosen.
        connect(menu->addAction(item.title), &QAction::triggered, this,
            [this, item] { contextMenuSelected(item); });
    }
    // The engine's menu lends its items and goes with ours.
    QMenu* standard = fWebView->createStandardContextMenu();
    // setParent with the parent alone would reset the window flags that make this a popup. The
    // engine's menu has to live as long as ours, since addActions does not take ownership of the
    // actions.
    standard->setParent(menu.get(), standard->windowFlags());
    QList<QAction*> defaults = standard->actions();
    // Leading separators would double the one added below, or open the menu when we have no items
    // of our own.
    while (!defaults.isEmpty() && defaults.constFirst()->isSeparator())
        defaults.removeFirst();
    if (!own.isEmpty() && !defaults.isEmpty())
        menu->addSeparator();
    menu->addActions(defaults);
    return menu;
}

void BrowserPane::showPageContextMenu(const QPoint& position)
{
    std::unique_ptr<QMenu> menu = pageContextMenu();
    if (!menu)
        return;
    // popup returns at once, so a menu still held by the unique_ptr would be destroyed as this
    // function ends.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu deletes itself once closed.
    menu.release()->popup(fWebView->mapToGlobal(position));
}

void BrowserPane::contextMenuSelected(const PageLookup::MenuItem& item)
{
    // These three are told by title, so the texts must match the ones PageLookup gives its items.
    // The rest are told by the type they carry: a map holds text to look up, a URL an address to
    // open.
    if (item.title == QLatin1String("Make Text Smaller")) {
        makeSmaller();
    } else if (item.title == QLatin1String("Make Text Larger")) {
        makeBigger();
    } else if (item.title == QLatin1String("View Source")) {
        showSource();
    } else if (item.represented.typeId() == QMetaType::QVariantMap) {
        searchString(item.represented.toMap().value(QStringLiteral("string")).toString());
    } else if (item.represented.typeId() == QMetaType::QUrl) {
        const QUrl url = item.represented.toUrl();
        // A title of 15 characters opens the address in this pane, one of 16 in a new browser
        // window.
        if (item.title.size() < kOpenHereTitleLimit)
            openUrl(url);
        else if (BrowserDocument* browser = DocumentController::shared().openNewBrowser())
            browser->openUrlString(url.toString());
    }
}
