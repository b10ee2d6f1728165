#pragma once

// The text measure of the views: each font role's font at the point size, measured with
// QFontMetricsF. Needs a QGuiApplication; install it at start-up:
//
//   TextMeasure::install(std::make_shared<const FontMetricsMeasure>());

#include <optional>

#include <QFont>

#include "util/text/TextMeasure.h"

class FontMetricsMeasure : public TextMeasure {
public:
    TextExtent measure(const QString& text, FontRole role, double pointSize) const override;
    FontVerticalMetrics verticalMetrics(FontRole role, double pointSize) const override;

    // The font that stands for the role: the system's fixed font, the result text font (or
    // the one pinned on the calling thread), the Mincho kanji font of entries.
    static QFont fontForRole(FontRole role);
};

// The result text font read on the main thread and pinned for a worker that measures text for
// a window (the text font follows the main window's article view, which only the main thread
// reads). While it lives, the calling thread's measures of FontRole::Text use it.
class PinnedTextFont {
public:
    explicit PinnedTextFont(const QFont& font);
    ~PinnedTextFont();
    PinnedTextFont(const PinnedTextFont&) = delete;
    PinnedTextFont& operator=(const PinnedTextFont&) = delete;

private:
    std::optional<QFont> mOuter;
};
