/*
 * Measures text by turning a font role and a point size into a QFont and asking QFontMetricsF.
 * Both overrides go through metricsOf(), so extents and vertical metrics for the same role and
 * size rest on the same font choice.
 */
#include "gui/core/FontMetricsMeasure.h"

#include "engine/styled/StyledText.h"
#include "gui/core/StyleAttributes.h"
#include "gui/core/TextFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

// The font code of the kanji in entries, which the style-run fonts map to the Mincho family.
constexpr int16_t kKanjiFontCode = 605;

} // namespace

QFont FontMetricsMeasure::fontForRole(FontRole role)
{
    switch (role) {
    case FontRole::Monospace:
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case FontRole::Kanji: {
        // The family comes from fontForStyleRun(), so that the kanji role follows the mapping of
        // styled text instead of naming a family of its own.
        ScrpSTElement run;
        run.scrpFont = kKanjiFontCode;
        return fontForStyleRun(std::nullopt, run);
    }
    case FontRole::Text:
        break;
    }
    return defaultTextFont();
}

namespace {

QFontMetricsF metricsOf(FontRole role, double pointSize)
{
    QFont font = FontMetricsMeasure::fontForRole(role);
    font.setPointSizeF(pointSize);
    return QFontMetricsF(font);
}

} // namespace

TextExtent FontMetricsMeasure::measure(const QString& text, FontRole role, double pointSize) const
{
    // QFont::setPointSizeF() needs a size above zero, so other sizes return before a font is made.
    if (pointSize <= 0)
        return {};
    const QFontMetricsF metrics = metricsOf(role, pointSize);
    return { metrics.horizontalAdvance(text), metrics.height() };
}

FontVerticalMetrics FontMetricsMeasure::verticalMetrics(FontRole role, double pointSize) const
{
    if (pointSize <= 0)
        return {};
    const QFontMetricsF metrics = metricsOf(role, pointSize);
    return { metrics.ascent(), metrics.descent() };
}
