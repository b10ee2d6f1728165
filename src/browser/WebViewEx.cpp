/*
 * Extends the web engine's view with stepping between neighbouring HTML files, find commands and
 * bookmark drops. Key presses are seen through an event filter on the view's children, and a page
 * found that way is opened by the browser document of the window, not by the view itself. For
 * drags, the enter event decides once whether the view or the page handles them; move, leave and
 * drop follow that flag. The function that reads dropped bookmarks is shared by all views.
 */
#include "browser/WebViewEx.h"

#include <algorithm>

#include <QApplication>
#include <QChildEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>

#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "util/text/FinderCompare.h"

namespace {

// Made on first use, so a reader can be installed at any time; until then it is an empty function,
// which tests as false.
WebViewEx::BookmarkReader& bookmarkReader()
{
    static WebViewEx::BookmarkReader reader;
    return reader;
}

// The folder's entries as a file browser lists them.
QStringList folderInFinderOrder(const QDir& folder)
{
    // Files of every kind are listed, hidden ones too, so that the starting file is found even
    // when it is not HTML itself.
    QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int order = FinderCompare::finderCompare(a, b);
        // Names equal to the file browser keep one order all the same.
        return order != 0 ? order < 0 : a < b;
    });
    return entries;
}

} // namespace

void WebViewEx::setBookmarkReader(BookmarkReader reader)
{
    bookmarkReader() = std::move(reader);
}

WebViewEx::WebViewEx(QWidget* parent)
    : QWebEngineView(parent)
{
    setAcceptDrops(true);
}

std::optional<QString> WebViewEx::siblingPage(const QString& path, int direction)
{
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    const QDir folder = file.absoluteDir();
    const QStringList entries = folderInFinderOrder(folder);
    const qsizetype index = entries.indexOf(file.fileName());
    if (index < 0)
        return std::nullopt;
    const qsizetype count = entries.size();
    // In a folder of a.htm, b.txt and c.html, going forward from index 0 skips b.txt at 1 and
    // returns c.html at 2; from there 3 wraps to 0. The last step, equal to count, lands on the
    // starting file, so a lone HTML file finds itself. With a direction of 1 or -1 one correction
    // by count is enough to be back in range.
    for (qsizetype step = 1; step <= count; ++step) {
        qsizetype candidate = index + direction * step;
        if (candidate < 0)
            candidate += count;
        else if (candidate >= count)
            candidate -= count;
        const QString& name = entries.at(candidate);
        // Only the part after the last dot counts: page.HTML matches, page.htm.bak and page.shtml
        // do not.
        if (QFileInfo(name).suffix().startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
            return folder.filePath(name);
    }
    return std::nullopt;
}

void WebViewEx::nextFileForWebView(int direction)
{
    if (!url().isLocalFile())
        return;
    const std::optional<QString> sibling = siblingPage(url().toLocalFile(), direction);
    if (!sibling || !QFileInfo::exists(*sibling))
        return;
    if (BrowserDocument* browser = browserForWindow(window()))
        browser->openUrl(QUrl::fromLocalFile(*sibling));
}

// The child may still be under construction when this event comes, so only its QObject side is
// used here.
void WebViewEx::childEvent(QChildEvent* event)
{
    // The engine's input widget, the view's focus proxy, is made with the first page.
    if (event->added())
        event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool WebViewEx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier keeps plus and minus from the main keyboard, as typed into a form,
        // from changing the page.
        if (key->modifiers() & Qt::KeypadModifier
            && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus))
            nextFileForWebView(key->key() == Qt::Key_Minus ? -1 : 1);
    }
    // Every key goes on to the page as well.
    return QWebEngineView::eventFilter(watched, event);
}

// The panel is not owned; the guarded pointer turns null when it is destroyed, and the find
// commands then do nothing.
void WebViewEx::setFindPanel(FindPanelController* panel)
{
    mFindPanel = panel;
    if (panel)
        panel->setWebView(this);
}

void WebViewEx::performFindPanelAction(int tag)
{
    if (!mFindPanel)
        return;
    switch (tag) {
    case kShowFindPanelTag:
        mFindPanel->showWindow();
        break;
    case kFindNextTag:
        mFindPanel->findNextAction();
        break;
    case kFindPreviousTag:
        mFindPanel->findPreviousAction();
        break;
    case kSelectionForFindTag:
        // Without a selection the text to find is left as it was.
        if (const QString selection = selectedText(); !selection.isEmpty())
            mFindPanel->setStringValue(selection);
        break;
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
        QApplication::beep();
        break;
    default:
        break;
    }
}

bool WebViewEx::isBookmarkDrag(const QMimeData* data)
{
    return data && data->hasFormat(kBookmarkMimeType) && bookmarkReader();
}

bool WebViewEx::takeBookmarkDrag(QDragMoveEvent* event) const
{
    if (!mBookmarkDrag)
        return false;
    // The action is set before a plain accept, because acceptProposedAction would put the source's
    // proposed action back.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void WebViewEx::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag the page never saw entering must not reach it later either.
    mBookmarkDrag = isBookmarkDrag(event->mimeData());
    if (!takeBookmarkDrag(event))
        QWebEngineView::dragEnterEvent(event);
}

void WebViewEx::dragMoveEvent(QDragMoveEvent* event)
{
    if (!takeBookmarkDrag(event))
        QWebEngineView::dragMoveEvent(event);
}

void WebViewEx::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The flag is cleared for the next drag, and the page hears of the leave only if it was given
    // the enter.
    if (!std::exchange(mBookmarkDrag, false))
        QWebEngineView::dragLeaveEvent(event);
}

void WebViewEx::dropEvent(QDropEvent* event)
{
    if (!std::exchange(mBookmarkDrag, false)) {
        QWebEngineView::dropEvent(event);
        return;
    }
    // The flag is set only when a reader is installed, so this does not call an empty function.
    const BookmarkList bookmarks = bookmarkReader()(*event->mimeData());
    if (bookmarks.empty()) {
        event->ignore();
        return;
    }
    // Only the first bookmark opens, even when the drop carries several.
    if (BrowserDocument* browser = browserForWindow(window()))
        browser->openUrlString(bookmarks.front()->urlString());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
