#pragma once

// The colours and shadows of roll-over buttons (the bookmarks bar's) in their normal,
// mouse-over and pressed looks. A plain value: each caller starts from the defaults and what
// one caller changes no other sees.

#include <cstdint>

#include <QColor>
#include <QPointF>

struct ButtonShadow {
    QPointF offset;
    double blurRadius = 0;
    QColor color = Qt::transparent; // transparent: no shadow

    friend bool operator==(const ButtonShadow&, const ButtonShadow&) = default;
};

struct RollOverButtonColors {
    QColor controlColor = Qt::transparent;
    QColor frameColor = Qt::transparent;
    QColor textColor = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    QColor arrowColor = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    QColor shadingColor = QColor::fromRgbF(0, 0, 0, 0.5f);

    QColor mouseoverControlColor = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    QColor mouseoverFrameColor = Qt::transparent;
    QColor mouseoverTextColor = Qt::white;
    QColor mouseoverArrowColor = Qt::white;
    QColor mouseoverShadingColor = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.5f);

    QColor highlightedControlColor = QColor::fromRgbF(0, 0, 0, 0.5f);
    QColor highlightedFrameColor = Qt::transparent;
    QColor highlightedTextColor = Qt::white;
    QColor highlightedArrowColor = Qt::white;
    QColor highlightedShadingColor = QColor::fromRgbF(0, 0, 0, 0.6f);

    ButtonShadow textShadow;
    // Offsets are in screen coordinates: a text shadow one point below the text.
    ButtonShadow mouseoverTextShadow { { 0, 1 }, 1, QColor::fromRgbF(0.3f, 0.3f, 0.3f) };
    ButtonShadow highlightedTextShadow = mouseoverTextShadow;
    ButtonShadow highlightedControlShadow { { 0, -1 }, 1, Qt::black };

    uint8_t shadingMode = 0;

    friend bool operator==(const RollOverButtonColors&, const RollOverButtonColors&) = default;
};
