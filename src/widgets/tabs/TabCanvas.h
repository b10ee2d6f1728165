#pragma once

// What the tab styles draw with: a thin layer over QPainter that can also note every step it
// takes, each under a short name ("outline", "rightHighlight", "bezel" ...), so that how a tab
// is drawn can be checked without looking at pixels. Either half may be absent: without a
// painter the steps are only noted, without a list they are only painted.
//
//   std::vector<TabDrawStep> steps;
//   TabCanvas canvas(nullptr, &steps, palette);
//   cell.drawWithFrame(frame, canvas);   // steps now lists what the tab would draw

#include <vector>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QPixmap;

struct TabDrawStep {
    enum class Kind { Fill, Line, Path, Image, Text, Bezel, WindowBackground };
    Kind kind;
    QString name;
    QPolygonF points; // the line's two ends or the path's points
    QRectF rect; // the filled or framed rectangle, the image's or the text's box
    QColor color;
    QString text;
};

class TabCanvas {
public:
    TabCanvas(QPainter* painter, std::vector<TabDrawStep>* steps, const QPalette& palette);

    const QPalette& palette() const { return mPalette; }
    // Lines of the tab outlines.
    QColor lineColor() const;

    void fill(const QRectF& rect, const QColor& color, QPainter::CompositionMode mode,
        const QString& name);
    void strokeLine(QPointF from, QPointF to, const QColor& color, const QString& name);
    void strokePath(const QPolygonF& points, const QColor& color, const QString& name);
    void drawImage(QPointF topLeft, const QPixmap& image, qreal opacity, const QString& name);
    // The image scaled into the rectangle.
    void drawImage(const QRectF& rect, const QPixmap& image, const QString& name);
    // Text elided at its tail and centred in the rectangle; with a shadow colour, the same text
    // first drawn one point lower in that colour.
    void drawText(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
        const QColor& shadow, const QString& name);
    // A grey sunken frame, the strip the second style draws under its tabs.
    void drawBezel(const QRectF& rect, const QString& name);
    void drawWindowBackground(const QRectF& rect, const QString& name);

private:
    void note(TabDrawStep step);

    QPainter* mPainter;
    std::vector<TabDrawStep>* mSteps;
    QPalette mPalette;
};
