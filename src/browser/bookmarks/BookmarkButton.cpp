/*
 * Draws a bookmark as a flat button and turns mouse presses into an opened bookmark or a pop-up
 * menu. A press is either answered at once with a menu or left waiting until the click-hold
 * tracker reports a click or a hold; mPress records which, and the handlers act only in the state
 * they expect. While a menu is open, its closing resets the press and the pressed look, not the
 * mouse release. In clip mode the button shows an indicator instead of a bookmark, and its menu
 * lists the clipped bookmarks.
 */
#include "browser/bookmarks/BookmarkButton.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/core/ClickHoldTracker.h"
#include "util/process/Defaults.h"
#include "widgets/RollOverButtonColors.h"
#include "widgets/tabs/TabImages.h"

namespace {

constexpr int kIconSize = 16;
// Space around the title and between the parts.
constexpr int kPadding = 2;
constexpr int kPartGap = 3;
// A press that moves further than this is a drag, not a click.
constexpr ClickHoldSquare kPressSquare { 2, 2 };

// The picture with its own pixels darkened by black at half opacity.
QPixmap darkened(const QPixmap& picture)
{
    // Painting detaches this copy, so the caller's picture stays as it is. The composition mode
    // keeps the picture's alpha: transparent pixels stay transparent, and an opaque channel value
    // of 200 becomes about 100.
    QPixmap dark = picture;
    QPainter painter(&dark);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(dark.rect(), QColor::fromRgbF(0, 0, 0, 0.5f));
    return dark;
}

// The small pictures of the buttons, drawn once.
QPixmap drawnPicture(QSize size, const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(size);
    // A new pixmap has undefined contents, so it must be cleared before a shape is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    draw(painter);
    return picture;
}

// Built on the first call and not as a global, because a pixmap needs the application object to
// exist.
const QPixmap& dropDownArrow()
{
    static const QPixmap arrow = drawnPicture({ 7, 5 }, [](QPainter& painter) {
        painter.drawPolygon(QPolygonF({ { 0, 0 }, { 7, 0 }, { 3.5, 5 } }));
    });
    return arrow;
}

// A folder that opens as tabs: two small stacked pages.
const QPixmap& autoTabMarker()
{
    static const QPixmap marker = drawnPicture({ 7, 7 }, [](QPainter& painter) {
        painter.drawRect(QRectF(0, 2, 5, 5));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgbF(0.2f, 0.2f, 0.2f), 1));
        painter.drawRect(QRectF(2.5, 0.5, 4, 4));
    });
    return marker;
}

// The tab bar's clip indicator, or a chevron of its size when the resources lack it.
const QPixmap& clipIndicator()
{
    // The choice between the shipped picture and the drawn one is made once and kept for the rest
    // of the run.
    static const QPixmap indicator = [] {
        const QPixmap& shipped = TabImages::named(TabImages::kClipIndicator);
        if (!shipped.isNull())
            return shipped;
        return drawnPicture({ 14, 9 }, [](QPainter& painter) {
            for (const qreal x : { 2.0, 8.0 })
                painter.drawPolygon(QPolygonF({ { x, 0 }, { x + 4, 4.5 }, { x, 9 } }));
        });
    }();
    return indicator;
}

const QPixmap& clipIndicatorPressed()
{
    static const QPixmap pressed = darkened(clipIndicator());
    return pressed;
}

// The system font at the small size of control labels.
QFont smallSystemFont()
{
    QFont font = QApplication::font();
    // A 13-point system font gives an 11-point one.
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return font;
}

} // namespace

BookmarkButton::BookmarkButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(smallSystemFont());
    // The tracker tells clicks from holds, and its two signals end in pressClicked and pressHeld.
    auto* tracker = new ClickHoldTracker(this, ClickHoldTracker::Gate::Always, kPressSquare);
    connect(tracker, &ClickHoldTracker::clicked, this, &BookmarkButton::pressClicked);
    connect(tracker, &ClickHoldTracker::held, this, &BookmarkButton::pressHeld);
}

BookmarkButton::~BookmarkButton() = default;

void BookmarkButton::setBookmark(BookmarkPtr bookmark)
{
    mBookmark = std::move(bookmark);
    refresh();
}

// Title and icon are copied from the bookmark here, so this has to run again after the bookmark
// changes. The layout is told as well, since a new title can change the width.
void BookmarkButton::refresh()
{
    setText(mBookmark ? mBookmark->title() : QString());
    setIcon(mBookmark ? mBookmark->icon() : QIcon());
    updateGeometry();
    update();
}

void BookmarkButton::setClipMenu(bool clip)
{
    if (mIsClipMenu == clip)
        return;
    mIsClipMenu = clip;
    updateGeometry();
    update();
}

void BookmarkButton::setTracksMouseInside(bool tracks)
{
    mTracksMouseInside = tracks;
    // Otherwise a button under the pointer would stay shaded until the pointer left it.
    if (!tracks)
        setMouseOver(false);
}

void BookmarkButton::setMouseOver(bool over)
{
    if (mMouseOver == over)
        return;
    mMouseOver = over;
    update();
}

bool BookmarkButton::faviconsOnBar()
{
    return defaultsBoolForKey(QStringLiteral("web:useFavicon"))
        && defaultsBoolForKey(QStringLiteral("web:faviconBookmarkBar"));
}

int BookmarkButton::clipIndicatorWidth()
{
    return clipIndicator().width();
}

int BookmarkButton::arrowWidth()
{
    return dropDownArrow().width();
}

// An icon of 16 by 16, a title of 40 by 14 and an arrow of 7 give a width of 16 + 40 + 4 for the
// padding, 3 for the gap between icon and title, and 3 + 7 for the arrow, 73 in all before the
// limits apply; the height is 16 + 4 = 20.
QSize BookmarkButton::cellSizeFor(QSize icon, QSizeF title, int arrow, int clipWidth)
{
    // A part that is not there may come as an invalid size.
    const QSizeF iconSize = icon.expandedTo(QSize(0, 0));
    const QSizeF titleSize = title.expandedTo(QSizeF(0, 0));
    double width = iconSize.width() + titleSize.width() + 2 * kPadding;
    if (iconSize.width() > 0 && titleSize.width() > 0)
        width += kPartGap;
    if (arrow > 0)
        width += kPartGap + arrow;
    width = std::clamp<double>(width, kMinimumWidth, kMaximumWidth);
    // The clip width replaces the result after the limits, so the minimum and maximum do not bind
    // it.
    if (clipWidth > 0)
        width = clipWidth;
    const double height = std::max(iconSize.height(), titleSize.height()) + 2 * kPadding;
    return { static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)) };
}

QSize BookmarkButton::cellSize() const
{
    // The same condition decides in paintEvent whether the icon is drawn; the two must agree, or
    // the title would be cut short or leave a hole.
    const QSize iconSize
        = faviconsOnBar() && !icon().isNull() ? QSize(kIconSize, kIconSize) : QSize(0, 0);
    const QFontMetricsF metrics(font());
    const QSizeF titleSize
        = text().isEmpty() ? QSizeF(0, 0) : QSizeF(metrics.horizontalAdvance(text()), metrics.height());
    const int arrow = mBookmark && mBookmark->isFolderType() ? arrowWidth() : 0;
    return cellSizeFor(iconSize, titleSize, arrow, mIsClipMenu ? clipIndicatorWidth() : 0);
}

QString BookmarkButton::truncatedTitleForWidth(int width) const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(width, 0));
}

void BookmarkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();
    // In clip mode only the centred indicator is drawn, without title, icon or hover shading.
    if (mIsClipMenu) {
        const QPixmap& face = isDown() ? clipIndicatorPressed() : clipIndicator();
        painter.drawPixmap((width - face.width()) / 2, (height - face.height()) / 2, face);
        return;
    }

    int iconOffset = 0;
    if (faviconsOnBar() && !icon().isNull()) {
        const QPixmap favicon = icon().pixmap(kIconSize, kIconSize);
        painter.drawPixmap(kPadding, kPadding, isDown() ? darkened(favicon) : favicon);
        iconOffset = kIconSize + kPartGap;
    }
    const bool folder = mBookmark && mBookmark->isFolderType();
    // The title keeps clear of the arrow, so a shortened one ends before it.
    const int arrowSpace = folder ? kPartGap + arrowWidth() : 0;
    // A folder button 100 wide with an icon leaves 100 - 19 - 4 - 10 = 67 for the title. A title
    // filling that puts the marker at 19 + 67 + 5 = 91, and its 7 pixels end at 98, just before
    // the right padding.
    const QString title = truncatedTitleForWidth(width - iconOffset - 2 * kPadding - arrowSpace);
    int titleWidth = 0;
    if (!title.isEmpty()) {
        const RollOverButtonColors colors;
        const QFontMetrics metrics = fontMetrics();
        // Text is drawn from its baseline, so the ascent is added to the top padding.
        const QPoint origin(iconOffset + kPadding, kPadding + metrics.ascent());
        QColor textColor = colors.textColor;
        // Pressed colours win over hover colours when both apply. The shading is painted first so
        // that the title lies on top of it.
        if (isDown() || mMouseOver) {
            const QColor shading
                = isDown() ? colors.highlightedShadingColor : colors.mouseoverShadingColor;
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shading);
            painter.drawRoundedRect(QRectF(0, 1, width, height - 2), 5.0, 5.0);
            // The title's shadow, a point below it.
            painter.setPen(shading);
            painter.drawText(origin + QPoint(0, 1), title);
            textColor = isDown() ? colors.highlightedTextColor : colors.mouseoverTextColor;
        }
        painter.setPen(textColor);
        painter.drawText(origin, title);
        titleWidth = metrics.horizontalAdvance(title);
    }
    if (folder) {
        // Both markers are 7 wide, so the space reserved by the arrow's width fits either one.
        const QPixmap& marker = mBookmark->isAutoTab() ? autoTabMarker() : dropDownArrow();
        painter.drawPixmap(
            iconOffset + titleWidth + kPadding + kPartGap, (height - marker.height()) / 2, marker);
    }
}

// Folders that open as tabs are left out: a click on one is announced through bookmarkClicked like
// a click on a leaf.
bool BookmarkButton::isMenuFolder() const
{
    return mBookmark && mBookmark->isFolderType() && !mBookmark->isAutoTab();
}

// The base class is not called in the mouse handlers, so its own click handling does not run;
// bookmarkClicked is what reports a click.
void BookmarkButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    mPress = Press::None;
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    setDown(true);
    // A press in the strip of kArrowZone at the right edge opens the folder's menu at once,
    // without waiting for a click or hold; a clip button does so anywhere.
    const bool onArrow
        = isMenuFolder() && event->position().x() > width() - kArrowZone;
    if ((onArrow || mIsClipMenu) && popUpMenu())
        return;
    // The tracker tells whether the press is a click or a hold; an empty clip or arrow menu
    // leaves a plain click.
    mPress = Press::Waiting;
}

void BookmarkButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // The tracker passes on only moves out of its square: the press is given up.
    if (mPress == Press::Waiting)
        mPress = Press::Abandoned;
}

void BookmarkButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // With a menu open, its aboutToHide handler ends the press, so the button stays down after the
    // mouse is let go.
    if (event->button() != Qt::LeftButton || mPress == Press::Menu)
        return;
    // Once this is cleared, pressClicked does nothing, so the tracker has to report a click before
    // its release arrives here.
    mPress = Press::None;
    setDown(false);
}

void BookmarkButton::pressClicked()
{
    // The condition also acts: for a menu folder it opens the menu, and popUpMenu has then set the
    // state itself. An empty folder falls through and is treated as a plain click.
    if (mPress != Press::Waiting || (isMenuFolder() && popUpMenu()))
        return;
    mPress = Press::None;
    setDown(false);
    // Whoever opens it ignores a folder.
    if (mBookmark)
        emit bookmarkClicked(mBookmark);
}

void BookmarkButton::pressHeld()
{
    if (mPress != Press::Waiting || (isMenuFolder() && popUpMenu()))
        return;
    // A held leaf gets its context menu, and it has none: nothing opens.
    mPress = Press::Abandoned;
    setDown(false);
}

// Returns false with the button unchanged when there is nothing to show, so callers can go on with
// the press. On success it returns while the menu is still open, because popup does not block.
bool BookmarkButton::popUpMenu()
{
    if (!mIsClipMenu && !mBookmark)
        return false;
    const bool images = faviconsInMenus();
    std::unique_ptr<QMenu> menu = mIsClipMenu
        ? bookmarksMenuForList(mClipedBookmarks, true, images, mOpen)
        : bookmarksMenuForFolder(*mBookmark, true, images, mOpen);
    if (menu->isEmpty())
        return false;
    // Ownership passes from the unique pointer to the button as parent. The window flags are
    // handed over with it, since reparenting without them would turn the menu into an ordinary
    // child widget.
    QMenu* shown = menu.release();
    // The button keeps its menu, and its shading while the menu is open.
    shown->setParent(this, shown->windowFlags());
    connect(shown, &QMenu::aboutToHide, this, [this, shown] {
        mMenu = nullptr;
        mPress = Press::None;
        setDown(false);
        // The menu is still in the middle of hiding when it sends this signal, so it must not be
        // deleted directly.
        shown->deleteLater();
    });
    mMenu = shown;
    mPress = Press::Menu;
    // A clip menu opens to the right of the button, level with its top; a folder's menu opens 3
    // pixels below it.
    shown->popup(mapToGlobal(mIsClipMenu ? QPoint(width(), 0) : QPoint(0, height() + 3)));
    return true;
}

void BookmarkButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Buttons have no context menu, and the bar's window must not show its own.
    event->accept();
}

void BookmarkButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (isEnabled() && mTracksMouseInside)
        setMouseOver(true);
}

void BookmarkButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setMouseOver(false);
}

void BookmarkButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A button disabled under the pointer loses its shading at once; enabling it again brings none
    // back until the pointer next enters.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setMouseOver(false);
}
