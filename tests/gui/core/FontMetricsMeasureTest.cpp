/*
 * Checks that the measuring functions, once a FontMetricsMeasure is installed, give the same
 * numbers as Qt's own font metrics for each role tested. It then checks that a text font pinned on
 * a worker thread changes the results there alone, and only while the pin exists. Both tests hold
 * the installation in a local object for their whole length.
 */
#include "gui/core/FontMetricsMeasure.h"

#include <memory>
#include <thread>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "gui/core/GuiTestSupport.h"
#include "gui/core/TextFonts.h"

TEST(FontMetricsMeasure, MeasuresWithTheRoleFontOnceInstalled)
{
    const TextMeasure::Installed views(std::make_shared<const FontMetricsMeasure>());
    for (const FontRole role : { FontRole::Monospace, FontRole::Text, FontRole::Kanji }) {
        QFont font = FontMetricsMeasure::fontForRole(role);
        // The reference font must have the size passed to measureText below, or the two sides
        // would measure different fonts.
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
    // Size zero needs an answer of its own: QFont rejects a point size of zero and keeps its
    // earlier size, which would give a real width.
    EXPECT_DOUBLE_EQ(measureText(QStringLiteral("A"), FontRole::Text, 0).width, 0);
    // The fixed font's letters all advance alike.
    EXPECT_DOUBLE_EQ(measureText(QStringLiteral("i"), FontRole::Monospace, 12).width,
        measureText(QStringLiteral("W"), FontRole::Monospace, 12).width);
}

// A worker measuring for a window uses the text font pinned on its own thread; other threads,
// and the worker once the pin is gone, use the role's font again.
TEST(FontMetricsMeasure, APinnedTextFontAnswersOnItsOwnThreadOnly)
{
    const TextMeasure::Installed views(std::make_shared<const FontMetricsMeasure>());
    QFont pinned = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // If the fixed font were also the text font, the pin would change nothing and the checks at
    // the end would prove nothing. The width comparison below guards against the same for this
    // sample.
    ASSERT_NE(pinned.family(), FontMetricsMeasure::fontForRole(FontRole::Text).family());
    const QString sample = QStringLiteral("Wi食");
    const double roleWidth = measureText(sample, FontRole::Text, 20).width;
    pinned.setPointSizeF(20);
    const double pinnedWidth = QFontMetricsF(pinned).horizontalAdvance(sample);
    ASSERT_NE(roleWidth, pinnedWidth);

    double onWorker = 0;
    double onWorkerAfter = 0;
    std::thread worker([&] {
        {
            TextFontsSnapshot fonts;
            // Every entry gets the pinned font, so the result does not depend on which entry the
            // measurement looks up.
            fonts.text.fill(pinned);
            fonts.byDefault.fill(pinned);
            // The pin lasts until the end of the inner block, so the measurement after the block
            // is made on the same thread without it.
            const PinnedTextFonts pin(fonts);
            onWorker = measureText(sample, FontRole::Text, 20).width;
        }
        onWorkerAfter = measureText(sample, FontRole::Text, 20).width;
    });
    // The two results are plain variables written by the worker, so they may be read only after
    // the join.
    worker.join();
    EXPECT_DOUBLE_EQ(onWorker, pinnedWidth);
    EXPECT_DOUBLE_EQ(onWorkerAfter, roleWidth);
    // Measured again on the main thread, to show that the worker's pin left nothing behind here.
    EXPECT_DOUBLE_EQ(measureText(sample, FontRole::Text, 20).width, roleWidth);
}
