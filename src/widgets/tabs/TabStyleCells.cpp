/*
 * Measures, places and paints the parts of a tab. Setting the label stores its measured size,
 * which the label box, the picture's scale and the elision then rely on, so the label must be set
 * before the cell is drawn. Each style first draws its own outline from the tab state bits and
 * then calls drawInterior(), which puts the close button and label on top. Neighbouring tabs share
 * edges: a tab draws the line at its right and leaves it out where the selected tab follows.
 */
#include "widgets/tabs/TabStyleCells.h"

#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include "widgets/tabs/TabBarLayout.h"
#include "widgets/tabs/TabCanvas.h"
#include "widgets/tabs/TabImages.h"

namespace {

constexpr qreal kLabelFontSize = 11;

// Measuring and drawing both take their font from here; if they differed, the stored widths would
// not fit the painted text.
QFont systemLabelFont(bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(kLabelFontSize));
    font.setBold(bold);
    return font;
}

QColor pressedFill()
{
    return QColor::fromRgbF(0, 0, 0, 0.1f);
}

// A close-button press without the highlight falls through to the plain image.
const QString& closeImageName(TabBarItemCell::TrackingMode mode, bool hilite)
{
    if (mode == TabBarItemCell::TrackingMode::OverCloseButton)
        return TabImages::kCloseRollover;
    if (mode == TabBarItemCell::TrackingMode::CloseButtonPress && hilite)
        return TabImages::kClosePressed;
    return TabImages::kClose;
}

} // namespace

StyledTabCell::StyledTabCell(TabBarCellKeeper* keeper, const Metrics& metrics)
    : TabBarItemCell(keeper)
    , mMetrics(metrics)
{
}

// The close image is counted even when the bar has no close buttons. With a text of 60, a picture
// of 16 and a close image of 14 the result is 17 + 76 + 14 = 107; labelRect() then leaves a box of
// 81 for the 76 needed.
float StyledTabCell::displayWidthOfString(
    const QString& label, const QPixmap& image, bool boldLabel)
{
    const QFontMetricsF metrics(systemLabelFont(boldLabel));
    const qreal text
        = metrics.horizontalAdvance(label) + imageSizeForLabel(image, metrics.height()).width();
    const qreal close = TabImages::named(TabImages::kClose).deviceIndependentSize().width();
    return float(17 + (text + close));
}

QSizeF StyledTabCell::imageSizeForLabel(const QPixmap& image, qreal labelHeight)
{
    if (image.isNull())
        return { 0, 0 };
    const QSizeF size = image.deviceIndependentSize();
    if (size.height() <= labelHeight)
        return size;
    // A picture of 48 by 32 beside a label 16 high becomes 24 by 16; smaller pictures are never
    // enlarged.
    return { labelHeight / size.height() * size.width(), labelHeight };
}

QSizeF StyledTabCell::imageSize() const
{
    return imageSizeForLabel(image(), mStringSize.height());
}

QFont StyledTabCell::labelFont() const
{
    return systemLabelFont(mMetrics.boldLabel);
}

void StyledTabCell::setStringValue(const QString& label)
{
    TabBarItemCell::setStringValue(label);
    const QFontMetricsF metrics(labelFont());
    // The size is kept until the next call, so a later change of the application font does not
    // reach it by itself.
    mStringSize = QSizeF(metrics.horizontalAdvance(label), metrics.height());
}

QRectF StyledTabCell::closeButtonRect(const QRectF& frame) const
{
    // An empty rectangle contains no point, so hit tests against it fail.
    if (!hasCloseButton())
        return {};
    // The plain image gives the size in every tracking mode, so the button's area stays the same
    // while its picture changes.
    return QRectF(QPointF(frame.x() + 5, frame.y() + mMetrics.closeButtonTop),
        TabImages::named(TabImages::kClose).deviceIndependentSize());
}

QRectF StyledTabCell::indicatorRect(const QRectF& frame) const
{
    // With the shaded style's offset of 20 and a right edge at 200, the indicator spans 180 to
    // 196.
    return QRectF(frame.right() - mMetrics.indicatorFromTopRight.x(),
        frame.y() + mMetrics.indicatorFromTopRight.y(), 16, 16);
}

bool StyledTabCell::isPressed() const
{
    // A highlight during close-button tracking does not count, so only the button changes then and
    // not the whole tab.
    return trackingMode() == TrackingMode::Idle && trackingHilite();
}

QRectF StyledTabCell::labelRect(const QRectF& frame) const
{
    qreal x = frame.x() + 5;
    if (hasCloseButton()) {
        const qreal closeWidth
            = TabImages::named(closeImageName(trackingMode(), trackingHilite())).width();
        // A missing close image takes neither width nor gap, and the label moves left into its
        // place.
        if (closeWidth > 0)
            x += 3 + closeWidth;
    }
    qreal width = frame.right() - x - 4;
    // Room is taken only from a label that would reach the indicator. In a shaded tab 120 wide
    // with a close image of 14 the box is 94: a loading label of 80 is not below 94 - 18 = 76 and
    // gets 76, while one of 70 keeps 94.
    if (isLoading() && stringWidth() >= width - mMetrics.indicatorRoom)
        width -= mMetrics.indicatorRoom;
    return QRectF(
        x, frame.y() + mMetrics.labelTop, width, frame.height() - mMetrics.labelHeightLoss);
}

void StyledTabCell::drawInterior(const QRectF& frame, TabCanvas& canvas) const
{
    if (hasCloseButton()) {
        const QString& name = closeImageName(trackingMode(), trackingHilite());
        const QPixmap& image = TabImages::named(name);
        if (!image.isNull())
            canvas.drawImage(closeButtonRect(frame).topLeft(), image, 0.66, name);
    }
    drawLabel(labelRect(frame), canvas);
}

void StyledTabCell::drawLabel(const QRectF& rect, TabCanvas& canvas) const
{
    if (stringValue().isEmpty())
        return;
    const QSizeF picture = imageSize();
    // When picture and text do not fit together the picture is dropped, and the text gets the
    // whole box before it is elided.
    const bool truncated = stringWidth() > rect.width();
    if (!picture.isEmpty() && !truncated) {
        // The picture and the text side by side, centred together as the text alone is.
        const qreal left = rect.x() + (rect.width() - stringWidth()) / 2;
        // Two points of the picture's width lie left of the label box, as a gap before the text.
        canvas.drawImage(QRectF(QPointF(left - 2, rect.y() + 2), picture), image(),
            QStringLiteral("labelImage"));
        // In a box from 0 to 100, a picture of 16 and a text of 60 start at 12: the picture spans
        // 10 to 26 and the text begins at 28. The extra unit of width is slack against rounding,
        // which could otherwise elide a text that fits.
        drawLabelText(
            QRectF(left + picture.width(), rect.y(), mStringSize.width() + 1, rect.height()),
            canvas);
        return;
    }
    drawLabelText(rect, canvas);
}

void StyledTabCell::drawLabelText(const QRectF& rect, TabCanvas& canvas) const
{
    QColor color = canvas.palette().color(QPalette::WindowText);
    color.setAlphaF(float(mMetrics.labelAlpha));
    // Left invalid, this colour tells drawText() to draw no shadow.
    QColor shadow;
    if (mMetrics.shadowUnderUnselectedLabel && !isSelected() && !trackingHilite())
        shadow = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.25f);
    canvas.drawText(rect, stringValue(), labelFont(), color, shadow, QStringLiteral("label"));
}

QPixmap StyledTabCell::dragImage(const QRectF& frame) const
{
    QPixmap image(frame.size().toSize());
    // A new pixmap's contents are undefined until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TabCanvas canvas(&painter, nullptr, QGuiApplication::palette());
    // Only the frame's size is used; the image is drawn from its own origin, wherever the tab lies
    // in the bar.
    const QRectF all(0, 0, frame.width(), frame.height());
    canvas.fill(all, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.16f),
        QPainter::CompositionMode_SourceOver, QStringLiteral("dragFill"));
    painter.setPen(QColor(Qt::gray));
    painter.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
    drawLabel(QRectF(0, 4, frame.width(), mStringSize.height()), canvas);
    return image;
}

// The shaded style.

ShadedStyleCell::ShadedStyleCell(TabBarCellKeeper* keeper)
    : StyledTabCell(keeper,
        { .closeButtonTop = 4,
            .indicatorFromTopRight = { 20, 2 },
            .labelTop = 4,
            .labelHeightLoss = 0,
            .indicatorRoom = 18,
            .boldLabel = true,
            .labelAlpha = 0.75,
            .shadowUnderUnselectedLabel = false })
{
}

void ShadedStyleCell::drawBackground(const QRectF& b, TabCanvas& canvas) const
{
    // SourceAtop keeps the alpha of what lies below, so the shade tints only what is already
    // painted.
    canvas.fill(QRectF(b.x(), b.y(), b.width(), b.height() - 1.5), QColor::fromRgbF(0, 0, 0, 0.08f),
        QPainter::CompositionMode_SourceAtop, QStringLiteral("shade"));
    TabBarItemCell::drawBackground(b, canvas);
}

void ShadedStyleCell::drawWithFrame(const QRectF& f, TabCanvas& canvas) const
{
    const QColor line = canvas.lineColor();
    if (isSelected()) {
        canvas.drawWindowBackground(
            QRectF(f.x(), f.y(), f.width(), f.height() - 3), QStringLiteral("selectedBackground"));
        const qreal x0 = f.x() + 0.5;
        const qreal x1 = x0 + f.width();
        const qreal yb = f.y() + f.height() - 2.5;
        // The polyline is not closed, which leaves the top open; its lower corners are cut by 1.5.
        // A frame from 0 to 100 has its sides at 0.5 and 100.5, the second being the left edge of
        // a tab that adjoins it.
        canvas.strokePath(QPolygonF({ { x0, f.y() }, { x0, yb - 1.5 }, { x0 + 1.5, yb },
                              { x1 - 1.5, yb }, { x1, yb - 1.5 }, { x1, f.y() } }),
            line, QStringLiteral("selectedOutline"));
    } else {
        QRectF g(f.x() + 1.5, f.y() + 0.5, f.width() - 1, f.height());
        const bool first = tabState() & TabStateBit::kFirst;
        if (isPressed()) {
            // The first tab's press reaches over the bar's left margin.
            if (first)
                g = QRectF(0, g.y(), g.width() + keeper()->leftMargin(), g.height());
            canvas.fill(
                g, pressedFill(), QPainter::CompositionMode_SourceAtop, QStringLiteral("pressed"));
            // Puts the outline back in place after the wider fill. A first tab at 10 with a width
            // of 80 fills 0 to 89, then moves to 1.5 to 90.5, the same right edge as when it is
            // not pressed.
            g.moveLeft(first ? 1.5 : f.x() + 1.5);
        }
        g.adjust(-1, 0, 0, 0);
        const bool beforeSelected = tabState() & TabStateBit::kBeforeSelected;
        QPolygonF outline({ g.topLeft(), g.topRight() });
        // The selected tab draws its own left side at this spot, so a second line here would
        // double it.
        if (!beforeSelected)
            outline << QPointF(g.right(), g.bottom());
        canvas.strokePath(outline, line, QStringLiteral("outline"));
        if (!trackingHilite()) {
            const QColor light = QColor::fromRgbF(1, 1, 1, 0.1f);
            if (!beforeSelected)
                canvas.strokeLine({ g.right() - 1, g.y() + 0.5 },
                    { g.right() - 1, g.bottom() - 0.5 }, light, QStringLiteral("rightHighlight"));
            // The first tab and the one after the selected tab get no light line at their left.
            if (!(tabState() & (TabStateBit::kFirst | TabStateBit::kAfterSelected)))
                canvas.strokeLine({ g.x() + 1, g.y() + 0.5 }, { g.x() + 1, g.bottom() - 1.5 },
                    light, QStringLiteral("leftHighlight"));
        }
    }
    drawInterior(f, canvas);
}

// The image frame style.

ImageFrameStyleCell::ImageFrameStyleCell(TabBarCellKeeper* keeper)
    : StyledTabCell(keeper,
        { .closeButtonTop = 8,
            .indicatorFromTopRight = { 18, 5 },
            .labelTop = 7,
            .labelHeightLoss = 6.5,
            .indicatorRoom = 20,
            .boldLabel = false,
            .labelAlpha = 1.0,
            .shadowUnderUnselectedLabel = true })
{
}

void ImageFrameStyleCell::drawBackground(const QRectF& b, TabCanvas& canvas) const
{
    const qreal margin = keeper()->leftMargin();
    // Two bezels leave a gap for the selected tab, so the cell's own frame must be set before this
    // call. With a margin of 10 and a tab from 110 to 210, the left one spans 7 to 113 and the
    // right one starts at 208, each reaching slightly under the tab. The right one is as wide as
    // the whole strip and runs past its end.
    if (isSelected()) {
        const QRectF& f = frame();
        canvas.drawBezel(
            QRectF(std::trunc(f.right() - 2), f.y(), std::trunc(b.width()), f.height()),
            QStringLiteral("rightBezel"));
        if (!(tabState() & TabStateBit::kFirst))
            canvas.drawBezel(
                QRectF(std::trunc(margin - 3), f.y(), std::trunc(f.x() - margin + 6), f.height()),
                QStringLiteral("leftBezel"));
    } else {
        canvas.drawBezel(
            QRectF(b.x() + margin - 3, b.y(), b.width(), b.height()), QStringLiteral("bezel"));
    }
    // Drawn after the bezels, which would otherwise cover it.
    canvas.strokeLine({ b.x(), b.bottom() - 0.5 }, { b.right(), b.bottom() - 0.5 },
        canvas.lineColor(), QStringLiteral("bottomLine"));
}

void ImageFrameStyleCell::drawWithFrame(const QRectF& f, TabCanvas& canvas) const
{
    if (!isSelected()) {
        // The insets keep the press and the separator within the sunken strip: in a tab 26 high
        // they run from 3.5 to 23.
        QRectF g(f.x() + 1.5, f.y() + 3.5, f.width() - 1, f.height() - 6.5);
        if (isPressed())
            canvas.fill(
                g, pressedFill(), QPainter::CompositionMode_SourceAtop, QStringLiteral("pressed"));
        g.adjust(-1, 0, 0, 0);
        if (!(tabState() & TabStateBit::kBeforeSelected))
            canvas.strokeLine(g.topRight(), QPointF(g.right(), g.bottom()), canvas.lineColor(),
                QStringLiteral("separator"));
    }
    drawInterior(f, canvas);
}
