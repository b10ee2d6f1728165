/*
 * Checks text measuring in its two states: a built-in estimate, and a measure installed for the
 * length of a scope. The same call is made inside and after that scope, so a measure left
 * installed would show up as a wrong width.
 */
#include "util/text/TextMeasure.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Twice the point size per UTF-16 unit in every role but kanji, which measure square.
class FakeMeasure : public TextMeasure {
public:
    TextExtent measure(const QString& text, FontRole role, double pointSize) const override
    {
        const double perUnit = role == FontRole::Kanji ? pointSize : 2 * pointSize;
        return { perUnit * static_cast<double>(text.size()), pointSize + 1 };
    }
};

} // namespace

TEST(TextMeasure, EstimateCountsCharactersUntilAMeasureIsInstalled)
{
    struct Case {
        QString text;
        double size;
        double width;
        double height;
    };
    // The estimate is 0.6 of the point size for each character, kanji included: 3 x 0.6 x 20 = 36.
    // The height is the point size, even for an empty text.
    for (const Case& c : {
             Case { QStringLiteral("A"), 10, 6, 10 },
             Case { QStringLiteral("亜ab"), 20, 36, 20 },
             Case { QString::fromUcs4(U"\U00020B9F"), 10, 6, 10 }, // one character, two units
             Case { QString(), 12, 0, 12 },
             Case { QStringLiteral("A"), 0, 0, 0 },
         }) {
        const TextExtent extent = measureText(c.text, FontRole::Monospace, c.size);
        EXPECT_DOUBLE_EQ(extent.width, c.width) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(extent.height, c.height) << c.text.toStdString();
    }

    {
        // The fake gives 2 x 5 x 2 = 20 for text and 5 x 2 = 10 for kanji. After the block the
        // estimate is back, with 0.6 x 5 x 2 = 6.
        const TextMeasure::Installed fake(std::make_shared<const FakeMeasure>());
        EXPECT_DOUBLE_EQ(measureText(QStringLiteral("AB"), FontRole::Text, 5).width, 20);
        EXPECT_DOUBLE_EQ(measureText(QStringLiteral("AB"), FontRole::Kanji, 5).width, 10);
        EXPECT_DOUBLE_EQ(measureText(QStringLiteral("AB"), FontRole::Kanji, 5).height, 6);
    }
    EXPECT_DOUBLE_EQ(measureText(QStringLiteral("AB"), FontRole::Text, 5).width, 6);
}

TEST(TextMeasure, VerticalMetricsEstimateFourFifthsAboveAndAFifthBelow)
{
    // Both parts add up to the point size: 16 + 4 = 20.
    const FontVerticalMetrics metrics = measureVerticalMetrics(FontRole::Text, 20);
    EXPECT_DOUBLE_EQ(metrics.ascent, 16);
    EXPECT_DOUBLE_EQ(metrics.descent, 4);
    EXPECT_DOUBLE_EQ(measureVerticalMetrics(FontRole::Text, 0).ascent, 0);
}
