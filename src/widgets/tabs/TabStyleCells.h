#pragma once

// The two looks of the tab bar. Both draw the close button, the label and room for the loading
// indicators alike (StyledTabCell); they differ in the strip and the tab outlines:
// - ShadedStyleCell: a lightly shaded strip with lines along its edges; the selected tab shows
//   the window's background inside an outline that is open at the top.
// - ImageFrameStyleCell: a grey sunken strip that leaves the selected tab out; the other tabs
//   are parted by thin lines.
// Lines are drawn in the palette's shadow colour.

#include "widgets/tabs/TabBarItemCell.h"

class StyledTabCell : public TabBarItemCell {
public:
    // What sets the two styles apart besides their outlines.
    struct Metrics {
        qreal closeButtonTop; // below the tab's top
        QPointF indicatorFromTopRight; // the indicator's offset from the tab's top right
        qreal labelTop; // below the tab's top
        qreal labelHeightLoss; // the label box is this much lower than the tab
        qreal indicatorRoom; // taken off a long label while loading
        bool boldLabel;
        qreal labelAlpha;
        bool shadowUnderUnselectedLabel;
    };

    StyledTabCell(TabBarCellKeeper* keeper, const Metrics& metrics);

    void setStringValue(const QString& label) override;
    // The label's width with its picture.
    qreal stringWidth() const { return mStringSize.width() + imageSize().width(); }
    // The picture's size before the label: a picture taller than the label is scaled to the
    // label's height, keeping its proportions.
    QSizeF imageSize() const;
    static QSizeF imageSizeForLabel(const QPixmap& image, qreal labelHeight);

    QRectF closeButtonRect(const QRectF& frame) const override;
    QRectF indicatorRect(const QRectF& frame) const override;
    QPixmap dragImage(const QRectF& frame) const override;

    // The label box of a tab of the frame, after the close button and, for a long label of a
    // loading tab, before the indicator.
    QRectF labelRect(const QRectF& frame) const;

    // The width a tab needs for the label and its picture, in the style's label font.
    static float displayWidthOfString(
        const QString& label, const QPixmap& image = {}, bool boldLabel = false);

protected:
    bool isPressed() const;
    QFont labelFont() const;
    void drawInterior(const QRectF& frame, TabCanvas& canvas) const;
    // The picture, when the whole label fits, then the text (elided when it does not).
    void drawLabel(const QRectF& rect, TabCanvas& canvas) const;

private:
    void drawLabelText(const QRectF& rect, TabCanvas& canvas) const;

    Metrics mMetrics;
    QSizeF mStringSize;
};

class ShadedStyleCell : public StyledTabCell {
public:
    explicit ShadedStyleCell(TabBarCellKeeper* keeper);
    void drawBackground(const QRectF& bounds, TabCanvas& canvas) const override;
    void drawWithFrame(const QRectF& frame, TabCanvas& canvas) const override;
};

class ImageFrameStyleCell : public StyledTabCell {
public:
    explicit ImageFrameStyleCell(TabBarCellKeeper* keeper);
    void drawBackground(const QRectF& bounds, TabCanvas& canvas) const override;
    void drawWithFrame(const QRectF& frame, TabCanvas& canvas) const override;
};
