/*
 * Measures text for layout without drawing it: the role picks a font, the requested size replaces
 * the one that font came with, and the extent is the string's advance width with the font's line
 * height, both in fractions of a pixel.
 */
#include "util/gui/FontMetricsMeasure.h"

#include "engine/StyledText.h"
#include "util/gui/StyleAttributes.h"
#include "util/gui/TextFonts.h"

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
        ScrpSTElement run;
        run.scrpFont = kKanjiFontCode;
        return fontForStyleRun(std::nullopt, run);
    }
    case FontRole::Text:
        break;
    }
    return defaultTextFont();
}

TextExtent FontMetricsMeasure::measure(const QString& text, FontRole role, double pointSize) const
{
    // QFont accepts only sizes above zero, so other sizes end here with an empty extent.
    if (pointSize <= 0)
        return {};
    QFont font = fontForRole(role);
    font.setPointSizeF(pointSize);
    const QFontMetricsF metrics(font);
    return { metrics.horizontalAdvance(text), metrics.height() };
}
