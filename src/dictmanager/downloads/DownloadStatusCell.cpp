/*
 * Paints one row of the download list and turns mouse presses on its two button areas into
 * signals. Each row's data comes from the model as one DownloadRowState value. Painting and mouse
 * handling both get their rectangles from layoutOf, which measures the name and passes the sizes
 * to layoutFor, so a press lands on what was drawn. A running row shows its progress text and a
 * bar; other rows show a status line in the bar's place. The texts, fractions and rectangles come
 * from functions that depend on their arguments and not on the delegate's state.
 */
#include "dictmanager/downloads/DownloadStatusCell.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "gui/core/Downloads.h"
#include "util/text/YomiraText.h"

namespace {

constexpr int kButtonSize = 16;
constexpr int kIconSize = 16;
constexpr int kBarHeight = 12;

enum class ButtonImage { Resume, Stop, Reveal };

// Drawn for the program (resources/downloads); loaded once.
const QPixmap& buttonImage(ButtonImage which)
{
    // The order must match ButtonImage, whose values index the array. Being local to the function,
    // the pixmaps are made at the first call, when the application object they need exists.
    static const QPixmap images[] = {
        QIcon(QStringLiteral(":/downloads/DownloadResume.svg")).pixmap(kButtonSize),
        QIcon(QStringLiteral(":/downloads/DownloadStop.svg")).pixmap(kButtonSize),
        QIcon(QStringLiteral(":/downloads/DownloadReveal.svg")).pixmap(kButtonSize),
    };
    return images[static_cast<int>(which)];
}

// A length the server has not given (-1) reads "?".
QString knownSize(int64_t bytes)
{
    return bytes < 0 ? QStringLiteral("?") : byteSizeString(bytes);
}

DownloadRowState rowOf(const QModelIndex& index)
{
    // A model without this role yields a default-constructed row.
    return index.data(kDownloadRowStateRole).value<DownloadRowState>();
}

// The pixmap at the rectangle's left edge, centred in its height.
void drawCentred(QPainter* painter, const QRect& rect, const QPixmap& image)
{
    if (image.isNull())
        return;
    // The size in device-independent pixels keeps the drawing right on dense screens: a 32-pixel
    // image at ratio 2 counts as 16. In a row 40 high it starts (40 - 16) / 2 = 12 below the top.
    const QSize size = image.deviceIndependentSize().toSize();
    painter->drawPixmap(
        QRect(QPoint(rect.x(), rect.y() + (rect.height() - size.height()) / 2), size), image);
}

} // namespace

DownloadStatusCell::FirstButton DownloadStatusCell::firstButtonFor(int status)
{
    // The numbers are those of DownloadHistoryItem::Status. Finished (2) and NoStatus (4) fall to
    // the default and get no button.
    switch (status) {
    case 0:
        return FirstButton::Pause;
    case 1:
        return FirstButton::Resume;
    case 3:
        return FirstButton::Retry;
    default:
        return FirstButton::None;
    }
}

DownloadStatusCell::Layout DownloadStatusCell::layoutFor(
    const QRect& frame, QSize iconSize, QSize nameSize, int buttonWidth)
{
    Layout layout;
    // Two buttons, the gap of 5 between them and 5 to the right edge. For a frame 300 wide at x 0
    // and buttons of 16 this is 42, so the buttons start at 258 and 279.
    const int strip = 2 * buttonWidth + 10;
    layout.firstButton
        = QRect(frame.x() + frame.width() - strip, frame.y(), buttonWidth, frame.height());
    layout.secondButton
        = QRect(layout.firstButton.x() + buttonWidth + 5, frame.y(), buttonWidth, frame.height());
    layout.iconRect
        = QRect(QPoint(frame.x() + 4, frame.y()), QSize(iconSize.width(), frame.height()));
    const int textX = frame.x() + iconSize.width() + 9;
    layout.fileRect = QRect(textX, frame.y() + 2, nameSize.width() + 5, nameSize.height());
    // With a frame of 300 and an icon of 16 the text starts at 25 and the bar is 300 - 16 - 13 -
    // 42 = 229 wide. It ends at 254, 4 before the first button.
    const int barWidth = frame.width() - iconSize.width() - 13 - strip;
    layout.barRect = QRect(textX, frame.y() + nameSize.height() + 4, barWidth, kBarHeight);
    const int infoX = textX + nameSize.width() + 10;
    // The progress text gets what the name leaves of the bar's width. A name 80 wide gives x 115
    // and width 135; a name 250 wide gives width -35, so users of this rectangle must expect a
    // negative width.
    layout.infoRect = QRect(infoX, frame.y() + 2, textX + barWidth - infoX - 4, nameSize.height());
    return layout;
}

double DownloadStatusCell::fractionDone(const DownloadRowState& row)
{
    // Covers the unknown length -1 and a length of 0, which would divide by zero.
    if (row.expectedLength <= 0)
        return 0;
    // The result can exceed 1 when more arrives than was announced; paintBar clamps it.
    return static_cast<double>(std::max<int64_t>(row.downloadedLength, 0))
        / static_cast<double>(row.expectedLength);
}

QString DownloadStatusCell::progressText(const DownloadRowState& row, const QDateTime& now)
{
    if (row.expectedLength <= 0 && row.downloadedLength <= 0) {
        return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Contacting %1")).arg(row.host);
    }
    // While bytes are still due the clock runs; once all are in, the transfer's own span counts.
    double elapsed = 0;
    if (row.downloadedLength < row.expectedLength) {
        // The absolute value keeps the time positive if the system clock was set back after the
        // start.
        if (row.startTime.isValid())
            elapsed = std::abs(row.startTime.msecsTo(now)) / 1000.0;
    } else if (row.startTime.isValid() && row.endTime.isValid()) {
        elapsed = std::abs(row.startTime.msecsTo(row.endTime)) / 1000.0;
    }
    const int64_t bytes = std::max<int64_t>(row.downloadedLength, 0);
    const float speed = elapsed > 0 ? static_cast<float>(bytes / elapsed) : 0.0F;
    // Example: 1048576 of 4194304 bytes in 10 seconds give about 104858 bytes per second, shown as
    // 102.4KB/sec, with 3145728 bytes left for 30 seconds and 25%. Without a speed the value is
    // -1, which avoids dividing by zero.
    const double remaining
        = speed > 0 ? static_cast<double>(row.expectedLength - bytes) / speed : -1;
    const QString timeLeft = timeLeftText(remaining);
    // Rounded down, so one missing byte in 4194304 still reads 99%.
    const int percent = static_cast<int>(std::floor(100 * fractionDone(row)));
    const QString received = knownSize(row.downloadedLength);
    const QString expected = knownSize(row.expectedLength);
    const QString kilobytes = QString::number(speed / 1024.0F, 'f', 1);
    if (timeLeft.isEmpty()) {
        // One arg call fills the places together, so a percent sign inside an inserted value is
        // not taken for another place.
        return yomiraText(QT_TRANSLATE_NOOP("Yomira", " %1 of %2 (%3KB/sec) - %4%"))
            .arg(received, expected, kilobytes, QString::number(percent));
    }
    return yomiraText(QT_TRANSLATE_NOOP("Yomira", " %1 of %2 (%3KB/sec) - %4% - %5"))
        .arg(received, expected, kilobytes, QString::number(percent), timeLeft);
}

QString DownloadStatusCell::statusText(const DownloadRowState& row)
{
    switch (row.status) {
    case 1:
        return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Paused (%1% done)"))
            .arg(static_cast<int>(std::floor(100 * fractionDone(row))));
    case 2:
        // Also covers -1, a finished download whose length was not recorded.
        if (row.downloadedLength <= 0)
            return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Completed"));
        if (row.downloadedLength < 1024)
            return yomiraText(QT_TRANSLATE_NOOP("Yomira", "%1 bytes")).arg(row.downloadedLength);
        return byteSizeString(row.downloadedLength);
    case 3:
        if (!row.errorText.isEmpty())
            return row.errorText;
        return yomiraText(QT_TRANSLATE_NOOP("Yomira", "Failed"));
    // Running rows show progressText instead, and a row without a status shows nothing.
    default:
        return QString();
    }
}

DownloadStatusCell::DownloadStatusCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QFont DownloadStatusCell::nameFont(const QStyleOptionViewItem& option) const
{
    QFont font = option.font;
    // One point below the view's font but at least 7. A font set in pixels reports a point size of
    // -1 and so gets 7 as well.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    return font;
}

QFont DownloadStatusCell::progressFont(const QStyleOptionViewItem& option) const
{
    QFont font = option.font;
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2));
    return font;
}

DownloadStatusCell::Layout DownloadStatusCell::layoutOf(
    const QStyleOptionViewItem& option, const DownloadRowState& row) const
{
    // paint draws the same "?" for an empty name; the two must agree, or the measured width would
    // not fit the text.
    const QString name = row.fileName.isEmpty() ? QStringLiteral("?") : row.fileName;
    const QFontMetrics metrics(nameFont(option));
    const QSize nameSize(metrics.horizontalAdvance(name), metrics.height());
    // A null QSize has width -1, so without an icon the name starts 8 from the left edge instead
    // of 25.
    const QSize iconSize = row.icon.isNull() ? QSize() : QSize(kIconSize, kIconSize);
    return layoutFor(option.rect, iconSize, nameSize, kButtonSize);
}

QSize DownloadStatusCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The name line, the bar and their gaps.
    const int height = QFontMetrics(nameFont(option)).height() + 4 + kBarHeight + 6;
    return QSize(300, std::max(height, 2 * kIconSize + 4));
}

void DownloadStatusCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.rect.width() < 1)
        return;
    const DownloadRowState row = rowOf(index);
    QStyleOptionViewItem background = option;
    // Fills in the row's text and icon from the model. They are cleared next, so the style draws
    // just the background and selection, and the cell's own drawing goes on top.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);

    const Layout layout = layoutOf(option, row);
    // Pen and font change below; restore at the end gives the next row the painter as it was.
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(
        QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    if (!row.icon.isNull())
        drawCentred(painter, layout.iconRect, row.icon.pixmap(kIconSize));
    switch (firstButtonFor(row.status)) {
    case FirstButton::Pause:
        drawCentred(painter, layout.firstButton, buttonImage(ButtonImage::Stop));
        break;
    case FirstButton::Resume:
    case FirstButton::Retry:
        drawCentred(painter, layout.firstButton, buttonImage(ButtonImage::Resume));
        break;
    case FirstButton::None:
        break;
    }
    // Drawn for every status, as editorEvent also accepts a press there whatever the status.
    drawCentred(painter, layout.secondButton, buttonImage(ButtonImage::Reveal));

    painter->setFont(nameFont(option));
    const QString name = row.fileName.isEmpty() ? QStringLiteral("?") : row.fileName;
    painter->drawText(layout.fileRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (row.status == 0) {
        painter->setFont(progressFont(option));
        // Cut at the left, so the percentage and time left at the end of the text stay visible.
        // The clamp to 0 handles a name that leaves no room.
        const QString progress = QFontMetrics(painter->font())
                                     .elidedText(progressText(row, QDateTime::currentDateTime()),
                                         Qt::ElideLeft, std::max(layout.infoRect.width(), 0));
        painter->drawText(layout.infoRect, Qt::AlignRight | Qt::AlignVCenter, progress);
        paintBar(painter, option, layout.barRect, row);
    } else {
        // Starts where the bar would, but takes its height from the font, since a text line can be
        // taller than the bar. The name font is still set here.
        const QRect line(layout.barRect.topLeft(),
            QSize(layout.barRect.width(), QFontMetrics(painter->font()).height()));
        painter->drawText(line, Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(painter->font())
                .elidedText(statusText(row), Qt::ElideRight, line.width()));
    }
    painter->restore();
}

void DownloadStatusCell::paintBar(QPainter* painter, const QStyleOptionViewItem& option,
    const QRect& rect, const DownloadRowState& row) const
{
    QStyleOptionProgressBar bar;
    bar.rect = rect;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.direction = option.direction;
    bar.palette = option.palette;
    bar.fontMetrics = option.fontMetrics;
    bar.minimum = 0;
    // Before any length is known the bar is busy (no range).
    const bool known = row.expectedLength > 0 || row.downloadedLength > 0;
    // The bar counts in thousandths: a fraction of 0.25 gives 250. Equal minimum and maximum make
    // Qt show the busy state. Bytes received with no announced length count as known and leave the
    // bar at 0.
    bar.maximum = known ? 1000 : 0;
    bar.progress = known ? static_cast<int>(std::clamp(fractionDone(row), 0.0, 1.0) * 1000) : 0;
    bar.textVisible = false;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}

bool DownloadStatusCell::editorEvent(QEvent* event, QAbstractItemModel* model,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    const DownloadRowState row = rowOf(index);
    // Worked out again from the current row rather than remembered from painting. The button areas
    // are as tall as the row, so a press above or below the image counts too.
    const Layout layout = layoutOf(option, row);
    const QPoint at = press->position().toPoint();
    if (layout.firstButton.contains(at)) {
        const FirstButton action = firstButtonFor(row.status);
        if (action != FirstButton::None)
            emit firstButtonPressed(index, action);
        // Reported as handled even when the row has no first button, so a press on the blank spot
        // does nothing further here.
        return true;
    }
    if (layout.secondButton.contains(at)) {
        emit revealPressed(index);
        return true;
    }
    return false;
}
