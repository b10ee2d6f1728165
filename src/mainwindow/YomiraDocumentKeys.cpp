// What the main window's keys do by page, and how its controls follow the window's size. The
// window offers the scrolling keys here before the focused widget sees them, and every key with
// a character after it did (YomiraWindow); Tab follows the focus chain.

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "browser/SearchField.h"
#include "documents/MyTextView.h"
#include "mainwindow/WindowSizing.h"
#include "mainwindow/YomiraDocument.h"
#include "mainwindow/YomiraWindow.h"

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
    const QWidget* focused = firstResponder();
    if (!focused || !yomiraWindow())
        return false;
    // Home and End move a text field's cursor here.
    if ((event.key() == Qt::Key_Home || event.key() == Qt::Key_End)
        && qobject_cast<const QLineEdit*>(focused))
        return false;
    const MainWindowPage::ScrollTarget target = currentPage().scrollTarget(*focused, event.key());
    if (!target.view || !yomiraWindow()->makeFirstResponder(target.view) || !target.handsKey)
        return false;
    const std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(target.view, copy.get());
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
        if (const std::optional<int> width
            = WindowSizing::dictSetComboWidth(rightEdge(fDictSetCombo), fDictSetCombo->width(),
                rightEdge(mWordPage.searchField())))
            fDictSetCombo->setFixedWidth(*width);
    }
    if (mWordPage.articleView())
        mWordPage.articleView()->setLineWrap(true);
}
