#pragma once

// The learnt stroke colours as a row of swatches, the stroke number under every other one.

#include "kanji/StrokeColors.h"

#include <QImage>
#include <QWidget>

class PaletteView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSwatchStep = 10;

    explicit PaletteView(QWidget* parent = nullptr);

    void attachColorList(StrokeColorList list);
    const StrokeColorList& colorList() const { return mColorList; }

    // 256 x 32 at least, wider when the colours need it: swatch i at x = 10 i + 1.
    static QImage paletteImage(const StrokeColorList& list);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeColorList mColorList;
};
