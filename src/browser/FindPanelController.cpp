/*
 * Provides a search bar for a web view, with a text field, buttons for both directions and a label
 * for failed searches. Buttons and the Return key lead to findOnDirection(), which starts the
 * search in the page and gets the result later through a callback. That callback shows or hides
 * the label and may close the panel. The view in mWebView can be absent, so it is checked before
 * use.
 */
#include "browser/FindPanelController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "browser/ToolButtons.h"
#include "util/text/YomiraText.h"

namespace {

} // namespace

FindPanelController::FindPanelController(QWidget* parent)
    : QWidget(parent)
    , mFindTextField(new QLineEdit(this))
    , mNotFoundTextField(new QLabel(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Not found")), this))
{
    setObjectName(QStringLiteral("findPanel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Find:")), this);
    mFindTextField->setClearButtonEnabled(true);
    mFindTextField->setMaximumWidth(260);
    caption->setBuddy(mFindTextField);
    QToolButton* previous = makeButton(this, QStyle::SP_ArrowUp, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Find Previous")));
    QToolButton* next = makeButton(this, QStyle::SP_ArrowDown, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Find Next")));
    QToolButton* done = makeButton(this, QStyle::SP_DialogCloseButton, yomiraText(QT_TRANSLATE_NOOP("Yomira", "Done")));
    mNotFoundTextField->setStyleSheet(QStringLiteral("color: #b00000;"));
    mNotFoundTextField->hide();
    row->addWidget(caption);
    row->addWidget(mFindTextField, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(mNotFoundTextField);
    row->addStretch(1);
    row->addWidget(done);

    connect(previous, &QToolButton::clicked, this, &FindPanelController::findPreviousAction);
    connect(next, &QToolButton::clicked, this, &FindPanelController::findNextAction);
    connect(done, &QToolButton::clicked, this, &FindPanelController::hidePanel);
    // Return finds the next match, Shift-Return the previous, Ctrl-Return the next and closes.
    connect(mFindTextField, &QLineEdit::returnPressed, this, [this] {
        // The returnPressed signal carries no modifiers, so the keyboard state is asked for here.
        const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
        findOnDirection(!(keys & Qt::ShiftModifier), keys & Qt::ControlModifier);
    });
    // A new text has not been looked for yet.
    connect(mFindTextField, &QLineEdit::textEdited, mNotFoundTextField, &QLabel::hide);
}

void FindPanelController::showWindow()
{
    // The panel is shown before the field takes the focus, since a hidden widget can't receive it.
    // Selecting the old text lets the user type over it or search for it again.
    show();
    mFindTextField->setFocus();
    mFindTextField->selectAll();
}

void FindPanelController::hidePanel()
{
    hide();
    mNotFoundTextField->hide();
    if (mWebView && mWebView->page())
        mWebView->page()->findText(QString()); // clears the marked matches
    // The focus goes back to the page so that keys reach it again once the field is gone.
    if (mWebView)
        mWebView->setFocus();
}

void FindPanelController::findOnDirection(bool forward, bool closeWindow)
{
    if (!mWebView)
        return;
    // The focused widget is noted before the search and given the focus again below, so that
    // repeated searches can be made from the text field without clicking into it.
    QWidget* focus = mWebView->window()->focusWidget();
    const QString text = mFindTextField->text();
    if (text.isEmpty())
        return;
    const QWebEnginePage::FindFlags flags
        = forward ? QWebEnginePage::FindFlags() : QWebEnginePage::FindBackward;
    // An empty text never gets this far, because findText() with one clears the marked matches, as
    // hidePanel() does on purpose.
    mWebView->page()->findText(
        text, flags, [panel = QPointer(this), closeWindow](const QWebEngineFindTextResult& result) {
            // The result arrives after this method has returned, and the panel may have been
            // destroyed by then. The QPointer is null in that case.
            if (!panel)
                return;
            if (result.numberOfMatches() > 0) {
                panel->mNotFoundTextField->hide();
                // Closing waits for a match, so a failed search leaves the panel open with its
                // message. Plain hide() is used because hidePanel() would clear the match just
                // found.
                if (closeWindow)
                    panel->hide();
                return;
            }
            panel->mNotFoundTextField->show();
            QApplication::beep();
        });
    if (focus)
        focus->setFocus();
}

void FindPanelController::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the panel and is used up here; other keys go on to the base class.
    if (event->key() == Qt::Key_Escape) {
        hidePanel();
        return;
    }
    QWidget::keyPressEvent(event);
}
