#pragma once

// The size of a string as drawn in one of the program's font roles, for the few engine layouts
// that align text (the kanji index table, interlinear lines). The views install a measure that
// asks the real fonts; until then, and in tests without a display, an estimate answers:
// every character 0.6 x the point size wide and one point size high, near the advance of a
// monospaced Latin font.
//
//   measureText(QStringLiteral("A"), FontRole::Monospace, 10)   // estimate: {6, 10}

#include <QString>

#include "util/process/Service.h"

enum class FontRole {
    Monospace, // aligned tables
    Text, // result text
    Kanji, // kanji in entries and grids
};

struct TextExtent {
    double width = 0;
    double height = 0;
};

// How far a font reaches above and below the baseline, both as positive distances.
struct FontVerticalMetrics {
    double ascent = 0;
    double descent = 0;
};

class TextMeasure : public Service<TextMeasure> {
public:
    static constexpr double kEstimatedWidthPerPoint = 0.6;
    static constexpr double kEstimatedAscentPerPoint = 0.8;
    static constexpr double kEstimatedDescentPerPoint = 0.2;

    ~TextMeasure() override;

    // The estimate described above; a size of 0 or less measures nothing.
    virtual TextExtent measure(const QString& text, FontRole role, double pointSize) const;

    // Ascent and descent of the role's font; the estimate is 0.8 and 0.2 of the point size.
    virtual FontVerticalMetrics verticalMetrics(FontRole role, double pointSize) const;
};

// The installed measure's answer.
TextExtent measureText(const QString& text, FontRole role, double pointSize);
FontVerticalMetrics measureVerticalMetrics(FontRole role, double pointSize);
