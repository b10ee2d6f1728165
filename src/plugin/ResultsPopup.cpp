/*
 * Builds the popup, fills it and finds its place on the screen. showResults and showMessage first
 * set the browser's content and then go through present, which sets the title and, if the popup is
 * hidden, places and shows it. Hiding it emits closed().
 */
#include "plugin/ResultsPopup.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "plugin/LookupWord.h"

namespace {

constexpr QSize kPopupSize(440, 320);
// Keeps the pointer from covering the first line of the results.
constexpr QPoint kPointerOffset(12, 16);

class ResultsDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // An invalid variant means that there is no such resource. Calling the base version here would
    // bring back the reading of local files.
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

} // namespace

ResultsBrowser::ResultsBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setDocument(new ResultsDocument(this));
}

ResultsPopup::ResultsPopup(QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , mTitle(new QLabel(this))
    , mBrowser(new ResultsBrowser(this))
{
    setObjectName(QStringLiteral("YomiraLookupPopup"));
    resize(kPopupSize);
    QFont titleFont = mTitle->font();
    titleFont.setBold(true);
    mTitle->setFont(titleFont);
    // The label would otherwise guess the format, and a word that looks like markup would lose its
    // tags.
    mTitle->setTextFormat(Qt::PlainText);
    mTitle->setContentsMargins(6, 4, 6, 0);
    // The browser still emits anchorClicked but stays on the results instead of loading the link's
    // target.
    mBrowser->setOpenLinks(false);
    mBrowser->setOpenExternalLinks(false);
    connect(mBrowser, &QTextBrowser::anchorClicked, this, &ResultsPopup::linkActivated);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(mTitle);
    layout->addWidget(mBrowser, 1);

    // The browser has the focus and keeps Escape to itself otherwise.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

void ResultsPopup::showResults(const QString& word, const QString& html)
{
    mBrowser->setHtml(html);
    present(word);
}

void ResultsPopup::showMessage(const QString& word, const QString& message)
{
    mBrowser->setPlainText(message);
    present(word);
}

QString ResultsPopup::title() const
{
    return mTitle->text();
}

void ResultsPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit closed();
}

void ResultsPopup::present(const QString& word)
{
    const QString title = searchTitle(word);
    mTitle->setText(title);
    setWindowTitle(title);
    // Replaced results start at the top, wherever the former ones were scrolled to.
    mBrowser->moveCursor(QTextCursor::Start);
    // An open popup keeps its position and focus; only the text and title change.
    if (isVisible())
        return;
    place();
    show();
    mBrowser->setFocus();
}

void ResultsPopup::place()
{
    const bool besidePointer = QGuiApplication::platformName() == QLatin1String("xcb");
    const QPoint anchor = besidePointer ? QCursor::pos() : QPoint();
    // No screen is found when the pointer lies outside them all; the primary one is used then.
    QScreen* screen = besidePointer ? QGuiApplication::screenAt(anchor) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(), size());
    if (besidePointer) {
        // With a right edge of 1919 and the pointer at x 1600, the frame would span 1612 to 2051,
        // so its right edge moves to 1588 and its left to 1149.
        frame.moveTopLeft(anchor + kPointerOffset);
        // Kept on the screen: to the other side of the pointer where there is no room.
        if (frame.right() > available.right())
            frame.moveRight(anchor.x() - kPointerOffset.x());
        if (frame.bottom() > available.bottom())
            frame.moveBottom(anchor.y() - kPointerOffset.y());
        // Done last, since the flip may push the frame past the left or top edge; on a small
        // screen the title's corner stays visible.
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    } else {
        frame.moveCenter(available.center());
    }
    move(frame.topLeft());
}
