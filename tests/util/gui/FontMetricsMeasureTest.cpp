/*
 * Checks that the text measuring functions give the same numbers as Qt's font metrics for three
 * font roles. The FontMetricsMeasure is installed before the first measurement and stays in scope
 * to the end of the test.
 */
#include "util/gui/FontMetricsMeasure.h"

#include <memory>

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "util/gui/GuiTestSupport.h"

TEST(FontMetricsMeasure, MeasuresWithTheRoleFontOnceInstalled)
{
    const TextMeasure::Installed views(std::make_shared<const FontMetricsMeasure>());
    for (const FontRole role : { FontRole::Monospace, FontRole::Text, FontRole::Kanji }) {
        // The reference uses the same role font at the same point size, so widths and heights can
        // be compared as equal doubles.
        QFont font = FontMetricsMeasure::fontForRole(role);
        font.setPointSizeF(24);
        const QFontMetricsF metrics(font);
        const TextExtent extent = measureText(QStringLiteral("Aa亜"), role, 24);
        EXPECT_DOUBLE_EQ(extent.width, metrics.horizontalAdvance(QStringLiteral("Aa亜")));
        EXPECT_DOUBLE_EQ(extent.height, metrics.height());
        const FontVerticalMetrics vertical = measureVerticalMetrics(role, 24);
        EXPECT_DOUBLE_EQ(vertical.ascent, metrics.ascent());
        EXPECT_DOUBLE_EQ(vertical.descent, metrics.descent());
        EXPECT_GT(extent.width, measureText(QStringLiteral("A"), role, 24).width);
        EXPECT_GT(measureText(QStringLiteral("A"), role, 24).height,
            measureText(QStringLiteral("A"), role, 12).height);
    }
    // QFont accepts no point size of 0, yet measuring at 0 must still give a width of 0.
    EXPECT_DOUBLE_EQ(measureText(QStringLiteral("A"), FontRole::Text, 0).width, 0);
    // The fixed font's letters all advance alike.
    EXPECT_DOUBLE_EQ(measureText(QStringLiteral("i"), FontRole::Monospace, 12).width,
        measureText(QStringLiteral("W"), FontRole::Monospace, 12).width);
}
