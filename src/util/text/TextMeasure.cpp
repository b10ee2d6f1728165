/*
 * Answers text size questions with an estimate that ignores the font role, and forwards the free
 * functions to whichever TextMeasure is current. A subclass that asks real fonts overrides both
 * virtual methods.
 */
#include "util/text/TextMeasure.h"

TextMeasure::~TextMeasure() = default;

TextExtent TextMeasure::measure(const QString& text, FontRole, double pointSize) const
{
    if (pointSize <= 0)
        return {};
    // Characters, not UTF-16 units: a kanji outside the basic plane is one character wide.
    double characters = 0;
    // An unpaired low surrogate adds no width, while an unpaired high one counts as a character.
    for (const QChar unit : text)
        characters += unit.isLowSurrogate() ? 0 : 1;
    return { characters * kEstimatedWidthPerPoint * pointSize, pointSize };
}

FontVerticalMetrics TextMeasure::verticalMetrics(FontRole, double pointSize) const
{
    if (pointSize <= 0)
        return {};
    return { kEstimatedAscentPerPoint * pointSize, kEstimatedDescentPerPoint * pointSize };
}

TextExtent measureText(const QString& text, FontRole role, double pointSize)
{
    return TextMeasure::current()->measure(text, role, pointSize);
}

FontVerticalMetrics measureVerticalMetrics(FontRole role, double pointSize)
{
    return TextMeasure::current()->verticalMetrics(role, pointSize);
}
