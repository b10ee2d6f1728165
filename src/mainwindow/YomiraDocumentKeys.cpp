// What the main window's keys do by page, and how its controls follow the window's size. The
// window offers the scrolling keys here before the focused widget sees them, and every key with
// a character after it did (YomiraWindow); Tab follows the focus chain.

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWebEngineView>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "documents/viewer/FileController.h"
#include "mainwindow/WindowSizing.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/YomiraWindow.h"

namespace {

bool isInside(const QWidget* widget, const QWidget* view)
{
    return view && widget && (widget == view || view->isAncestorOf(widget));
}

} // namespace

YomiraWindow* YomiraDocument::yomiraWindow() const
{
    return qobject_cast<YomiraWindow*>(window());
}

QWidget* YomiraDocument::firstResponder() const
{
    return window() ? window()->focusWidget() : nullptr;
}

bool YomiraDocument::handleScroll(const QKeyEvent& event)
{
    QWidget* focused = firstResponder();
    if (!focused || !yomiraWindow())
        return false;
    const int key = event.key();
    // These views move their selection with the arrows themselves.
    if ((key == Qt::Key_Up || key == Qt::Key_Down)
        && (isInside(focused, mWordPage.searchField()) || isInside(focused, mWordPage.headwordView())
            || isInside(focused, mWebPage.webSearchField())))
        return false;
    // Home and End move a text field's cursor here.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && qobject_cast<QLineEdit*>(focused))
        return false;
    QWidget* scrolled = nullptr;
    switch (page()) {
    case kWordPage:
        scrolled = mWordPage.articleView();
        break;
    case kTextPage:
        scrolled = mTextEditorPage.textView();
        break;
    case kDictionariesPage:
        scrolled = mDictionariesPage.dictListView();
        break;
    case kViewerPage:
        scrolled = mViewerPage.dictViewer() ? mViewerPage.dictViewer()->textView() : nullptr;
        break;
    case kWebPage:
        // The window hands the key on to the web view once it has the focus.
        if (QWidget* web = mWebPage.webEngineView(); web && !isInside(focused, web))
            yomiraWindow()->makeFirstResponder(web);
        return false;
    default:
        return false;
    }
    if (!scrolled || !yomiraWindow()->makeFirstResponder(scrolled))
        return false;
    const std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(scrolled, copy.get());
    return true;
}

bool YomiraDocument::keyRedirect(const QKeyEvent& event)
{
    return currentPage().redirectKey(event);
}

void YomiraDocument::windowWillResize(QSize size)
{
    mKanjiPage.windowWillResize(size);
}

void YomiraDocument::windowDidResize()
{
    mKanjiPage.fitStrokeSelector();
    // The word page's row layout keeps the search field fitted to the window.
    if (fDictSetCombo && mWordPage.searchField() && window()) {
        const auto rightEdge = [top = window()](const QWidget* widget) {
            return widget->mapTo(top, QPoint(widget->width(), 0)).x();
        };
        if (const std::optional<int> width = WindowSizing::dictSetComboWidth(
                rightEdge(fDictSetCombo), fDictSetCombo->width(), rightEdge(mWordPage.searchField())))
            fDictSetCombo->setFixedWidth(*width);
    }
    if (mWordPage.articleView())
        mWordPage.articleView()->setLineWrap(true);
}
