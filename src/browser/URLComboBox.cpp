/*
 * Typed text reaches textEdited, which trims it or adds a selected completion; text set by other
 * code reaches textShown, which records it in the saved long history. mSettingText and mEditedText
 * help keep the two paths apart, because the line edit announces both as changes. Completions come
 * from the data source when there is one, else from the combo box's items and then the long
 * history. The favicon is a button inside the line edit, and the event filter on it turns a press
 * and a move into a drag of the field's text.
 */
#include "browser/URLComboBox.h"

#include <utility>

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include "browser/URLAutoCompleteDataSource.h"
#include "browser/bookmarks/BookmarkStorage.h"
#include "documents/DocumentController.h"
#include "documents/DocumentInterfaces.h"
#include "util/process/Defaults.h"

namespace {

// The drag image shows at most this much of the text, and no wider.
constexpr int kDragTextLength = 300;
constexpr int kDragTextWidth = 1000;
constexpr int kDragImageSpacing = 2;
constexpr qreal kDragImageOpacity = 0.7;

} // namespace

URLComboBox::URLComboBox(QWidget* parent)
    : QComboBox(parent)
    , mFavicon(std::make_unique<QAction>())
    , mLongStory(defaultsObjectForKey(kLongHistoryKey).toStringList())
{
    setEditable(true);
    // Enter must not add the typed text to the items, which completedString searches.
    setInsertPolicy(QComboBox::NoInsert);
    // Completion is our own: the prefix rules differ from the combo box's.
    setCompleter(nullptr);
    setImage({});
    lineEdit()->addAction(mFavicon.get(), QLineEdit::LeadingPosition);
    // The line edit makes its own button for the action, so the button is found by its default
    // action. This works only after addAction.
    for (QToolButton* button : lineEdit()->findChildren<QToolButton*>()) {
        if (button->defaultAction() == mFavicon.get())
            mFaviconButton = button;
    }
    if (mFaviconButton)
        mFaviconButton->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &URLComboBox::textEdited);
    // setText clears the line edit's modified flag, so after a trim or a completion it is
    // mEditedText that still marks the pending change as typing. The exchange empties it, so that
    // it stands for one change signal only.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // Typing and our own completions are not addresses the field was given. An edit is
        // announced as edited first, then as changed, after any completion of it.
        if (mSettingText || std::exchange(mEditedText, std::nullopt) == text
            || lineEdit()->isModified())
            return;
        textShown(text);
    });
}

URLComboBox::~URLComboBox()
{
    // The favicon's button is deleted with its action, after this object's members: its last
    // events must not reach the filter of a field being torn down.
    if (mFaviconButton)
        mFaviconButton->removeEventFilter(this);
}

void URLComboBox::setImage(const QIcon& image)
{
    // The favicon database's default icon stands in until that database exists.
    mFavicon->setIcon(image.isNull() ? style()->standardIcon(QStyle::SP_DriveNetIcon) : image);
}

void URLComboBox::textShown(const QString& text)
{
    // A known address keeps its place in the history; it does not move to the front.
    if (text.isEmpty() || mLongStory.contains(text))
        return;
    // A loop rather than a single removal, since the list read from the defaults is taken at
    // whatever length it was stored. It stops one below the limit to leave room for the new
    // address.
    while (mLongStory.size() >= kLongHistoryLimit)
        mLongStory.removeLast();
    mLongStory.prepend(text);
    defaultsSetObjectForKey(mLongStory, kLongHistoryKey);
}

std::optional<URLComboBox::Completion> URLComboBox::completedStringFromList(
    const QString& typed, const QStringList& list)
{
    if (list.isEmpty() || typed.isEmpty())
        return std::nullopt;
    const bool prefixed = typed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || typed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    for (const QString& entry : list) {
        const qsizetype aside = prefixed ? 0 : SRURLComparisonMethods::webPrefixLength(entry);
        if (QStringView(entry).mid(aside).startsWith(typed, Qt::CaseInsensitive))
            return Completion { entry, aside + typed.size() };
    }
    return std::nullopt;
}

std::optional<URLComboBox::Completion> URLComboBox::completedString(const QString& typed) const
{
    if (mDataSource) {
        const QString completed = mDataSource->completedString(typed);
        // The source hands back the typed text when nothing matches, and also for text typed with
        // a scheme, so only a longer result is a completion.
        if (completed.size() > typed.size() && completed.startsWith(typed, Qt::CaseInsensitive))
            return Completion { completed, typed.size() };
        return std::nullopt;
    }
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    // The first match wins, so an item of the combo box goes before any address of the long
    // history.
    if (std::optional<Completion> completion = completedStringFromList(typed, items))
        return completion;
    return completedStringFromList(typed, mLongStory);
}

std::optional<QString> URLComboBox::absoluteURLStringOfCompletedString(const QString& text) const
{
    if (!mDataSource)
        return std::nullopt;
    return mDataSource->absoluteURLStringOfCompletedString(text);
}

void URLComboBox::textEdited(const QString& text)
{
    // Set before the field is changed below, because the line edit announces this same text as
    // changed once this handler returns.
    mEditedText = text;
    QLineEdit* edit = lineEdit();
    // Blanks and line breaks around a pasted address go.
    const QString trimmed = text.trimmed();
    if (trimmed.size() < text.size()) {
        // The guard keeps the trimmed text out of the long history: setText emits textChanged at
        // once, while mSettingText is still true.
        const QScopedValueRollback setting(mSettingText, true);
        edit->setText(trimmed);
        mTyped = trimmed;
        return;
    }
    // Only text that grew at its end completes: deleting the completed tail must stay possible.
    const bool grew = text.size() > mTyped.size() && edit->cursorPosition() == text.size();
    // Updated before the return, so that shortened text becomes the new measure: after deleting
    // down to "ji", typing "s" counts as growth and completes again.
    mTyped = text;
    if (!grew)
        return;
    const std::optional<Completion> completion = completedString(text);
    // An entry that equals the typed text leaves no tail to select, so the field stays untouched.
    if (!completion || completion->text.size() <= completion->selectionStart)
        return;
    const QScopedValueRollback setting(mSettingText, true);
    edit->setText(completion->text);
    // The added tail is selected, so the next key typed replaces it.
    edit->setSelection(static_cast<int>(completion->selectionStart),
        static_cast<int>(completion->text.size() - completion->selectionStart));
}

std::optional<URLComboBox::FaviconDrag> URLComboBox::faviconDragContent(
    const QString& fieldText, const QString& pageAddress, const QString& pageTitle)
{
    if (fieldText.isEmpty())
        return std::nullopt;
    // Text that differs from the page's address serves as its own title, since the page's title
    // would not describe it. A page without a title falls back to the address.
    const QString title = fieldText != pageAddress ? fieldText : pageTitle;
    return FaviconDrag { fieldText, title.isEmpty() ? fieldText : title };
}

std::unique_ptr<QMimeData> URLComboBox::faviconDragData(const FaviconDrag& drag)
{
    auto data = std::make_unique<QMimeData>();
    // The page as a bookmark (the bookmarks bar takes it), with the link forms others read.
    writeBookmarksToPasteboard(
        { Bookmark::bookmarkWithTitle(drag.title, drag.address, Bookmark::kOwnBrowser) }, *data);
    // Escaping also covers quotes, so an address that holds one cannot end the href attribute
    // early.
    data->setHtml(QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(drag.address.toHtmlEscaped(), drag.title.toHtmlEscaped()));
    return data;
}

void URLComboBox::startFaviconDrag()
{
    // Only the field of a browser window carries its page.
    BrowserDocument* browser = browserForWindow(window());
    auto* view = browser ? qobject_cast<QWebEngineView*>(browser->webView()) : nullptr;
    if (!view)
        return;
    const std::optional<FaviconDrag> content
        = faviconDragContent(currentText(), view->url().toDisplayString(), view->title());
    if (!content)
        return;

    const QString shown = currentText().left(kDragTextLength);
    const QFontMetrics metrics(font());
    // Text measuring 1400 pixels gets a width of 1000 and is elided to fit when drawn; shorter
    // text keeps its own width.
    const int textWidth = std::min(metrics.horizontalAdvance(shown), kDragTextWidth);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    QPixmap picture(iconSize + kDragImageSpacing + textWidth, std::max(iconSize, metrics.height()));
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the picture before the
        // drag copies it.
        QPainter painter(&picture);
        painter.setOpacity(kDragImageOpacity);
        painter.drawPixmap(0, 0, image().pixmap(iconSize));
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(QRect(iconSize + kDragImageSpacing, 0, textWidth, picture.height()),
            Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(shown, Qt::ElideRight, textWidth));
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release.
    drag->setMimeData(faviconDragData(*content).release());
    drag->setPixmap(picture);
    drag->exec(Qt::CopyAction);
}

bool URLComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box watches its line edit too.
    if (!mFaviconButton || watched != mFaviconButton)
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A press with another button also resets the flag, so it cannot start a drag.
        mMouseDownOnFavicon = press->button() == Qt::LeftButton;
        mPressPoint = press->position().toPoint();
        if (mMouseDownOnFavicon)
            lineEdit()->selectAll();
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The move counts as a drag only from the platform's start distance on, so a slightly
        // unsteady click stays a click. Both points are relative to the button.
        if (mMouseDownOnFavicon
            && (move->position().toPoint() - mPressPoint).manhattanLength()
                >= QApplication::startDragDistance()) {
            // Cleared before the drag starts, because exec processes events until the drop and a
            // further move would otherwise start a second drag.
            mMouseDownOnFavicon = false;
            startFaviconDrag();
            // Only the move that started a drag is consumed; the other mouse events go on to the
            // base class.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        mMouseDownOnFavicon = false;
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}
