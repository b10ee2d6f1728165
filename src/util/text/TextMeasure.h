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

class TextMeasure : public Service<TextMeasure> {
public:
    static constexpr double kEstimatedWidthPerPoint = 0.6;

    ~TextMeasure() override;

    // The estimate described above; a size of 0 or less measures nothing.
    virtual TextExtent measure(const QString& text, FontRole role, double pointSize) const;
};

// The installed measure's answer.
TextExtent measureText(const QString& text, FontRole role, double pointSize);
