/*
 * Carries out each drawing call in two independent halves: it paints when there is a painter, then
 * appends a step with the caller's geometry when there is a list. A call that changes the
 * painter's pen, brush, font, opacity or mode saves and restores it, so no setting leaks into the
 * next call. Steps therefore lie in the list in painting order, the later ones on top.
 */
#include "widgets/tabs/TabCanvas.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPixmap>

TabCanvas::TabCanvas(QPainter* painter, std::vector<TabDrawStep>* steps, const QPalette& palette)
    : mPainter(painter)
    , mSteps(steps)
    , mPalette(palette)
{
}

QColor TabCanvas::lineColor() const
{
    return mPalette.color(QPalette::Shadow);
}

void TabCanvas::note(TabDrawStep step)
{
    if (mSteps)
        mSteps->push_back(std::move(step));
}

void TabCanvas::fill(
    const QRectF& rect, const QColor& color, QPainter::CompositionMode mode, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setCompositionMode(mode);
        mPainter->fillRect(rect, color);
        mPainter->restore();
    }
    // The braces follow the field order of TabDrawStep: kind, name, points, rect, colour, text.
    // The composition mode is not noted.
    note({ TabDrawStep::Kind::Fill, name, {}, rect, color, {} });
}

void TabCanvas::strokeLine(QPointF from, QPointF to, const QColor& color, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setPen(QPen(color, 1));
        mPainter->drawLine(from, to);
        mPainter->restore();
    }
    note({ TabDrawStep::Kind::Line, name, QPolygonF({ from, to }), {}, color, {} });
}

void TabCanvas::strokePath(const QPolygonF& points, const QColor& color, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setPen(QPen(color, 1));
        mPainter->drawPolyline(points);
        mPainter->restore();
    }
    note({ TabDrawStep::Kind::Path, name, points, {}, color, {} });
}

void TabCanvas::drawImage(QPointF topLeft, const QPixmap& image, qreal opacity, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setOpacity(opacity);
        mPainter->drawPixmap(topLeft, image);
        mPainter->restore();
    }
    // The noted size is in logical units: a 32 by 32 pixmap with a device pixel ratio of 2 is
    // noted as 16 by 16. The opacity is left out.
    note({ TabDrawStep::Kind::Image, name, {}, QRectF(topLeft, image.deviceIndependentSize()), {},
        {} });
}

void TabCanvas::drawImage(const QRectF& rect, const QPixmap& image, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The source rectangle counts the pixmap's own pixels, so it takes size() and not the
        // logical size; otherwise a high-density image would be cropped.
        mPainter->drawPixmap(rect, image, QRectF(QPointF(), image.size()));
        mPainter->restore();
    }
    note({ TabDrawStep::Kind::Image, name, {}, rect, {}, {} });
}

void TabCanvas::drawText(const QRectF& rect, const QString& text, const QFont& font,
    const QColor& color, const QColor& shadow, const QString& name)
{
    // Elided before the painter is looked at, so a list without a painter still notes the text as
    // it would be shown.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    if (mPainter) {
        mPainter->save();
        mPainter->setFont(font);
        if (shadow.isValid()) {
            mPainter->setPen(shadow);
            mPainter->drawText(rect.translated(0, 1), Qt::AlignHCenter | Qt::AlignTop, shown);
        }
        mPainter->setPen(color);
        mPainter->drawText(rect, Qt::AlignHCenter | Qt::AlignTop, shown);
        mPainter->restore();
    }
    // The colour field holds the shadow's colour, not the text's; an invalid one means that no
    // shadow was drawn.
    note({ TabDrawStep::Kind::Text, name, {}, rect, shadow, shown });
}

void TabCanvas::drawBezel(const QRectF& rect, const QString& name)
{
    if (mPainter) {
        mPainter->save();
        mPainter->setPen(QPen(mPalette.color(QPalette::Mid), 1));
        mPainter->setBrush(mPalette.color(QPalette::Button).darker(108));
        // The half-unit inset keeps the one-wide pen inside: for a width of 20 the edges run at
        // 0.5 and 19.5 and cover 0 to 20.
        mPainter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        // The lighter lower edge makes the strip look sunken.
        mPainter->setPen(QPen(mPalette.color(QPalette::Light), 1));
        mPainter->drawLine(QPointF(rect.left() + 1, rect.bottom() - 1.5),
            QPointF(rect.right() - 1, rect.bottom() - 1.5));
        mPainter->restore();
    }
    note({ TabDrawStep::Kind::Bezel, name, {}, rect, {}, {} });
}

void TabCanvas::drawWindowBackground(const QRectF& rect, const QString& name)
{
    if (mPainter)
        mPainter->fillRect(rect, mPalette.color(QPalette::Window));
    note({ TabDrawStep::Kind::WindowBackground, name, {}, rect, {}, {} });
}
