#pragma once

// The text measure of the views: each font role's font at the point size, measured with
// QFontMetricsF. Needs a QGuiApplication; install it at start-up:
//
//   TextMeasure::install(std::make_shared<const FontMetricsMeasure>());

#include <QFont>

#include "util/text/TextMeasure.h"

class FontMetricsMeasure : public TextMeasure {
public:
    TextExtent measure(const QString& text, FontRole role, double pointSize) const override;
    FontVerticalMetrics verticalMetrics(FontRole role, double pointSize) const override;

    // The font that stands for the role: the system's fixed font, the result text font (a
    // worker measuring for a window pins it: PinnedTextFonts), the Mincho kanji font of entries.
    static QFont fontForRole(FontRole role);
};
