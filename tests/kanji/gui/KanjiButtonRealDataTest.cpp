// The kanji button over the strokes.plist the build traced: at each stage the red pixels lie
// on the KanjiVG stroke of that index.

#include "ViewTestSupport.h"

#include "KanjiVgStrokes.h"

#include "kanji/gui/KanjiButton.h"
#include "kanji/gui/StrokePages.h"
#include "util/files/FileManagerUtils.h"

#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

bool isRed(const QColor& color)
{
    return color.red() > 200 && color.green() < 80 && color.blue() < 80;
}

// Where the stroke may show: its own line as the stroke pages draw it, and the strokes painted
// over it (the crossing rule lends their pixels to it: the later ones, and the first, which
// lies on top), widened by two pixels for the anti-aliased edge.
QImage strokeMask(const std::vector<Polyline>& strokes, size_t stroke)
{
    std::vector<Polyline> only(strokes.size());
    only[stroke] = strokes[stroke];
    const QImage alone = drawStrokePage({ only });
    const QImage whole = drawStrokePage({ strokes });
    const auto& palette = strokePalette();
    const auto later = [&](QRgb pixel) {
        const auto found = std::ranges::find(palette, pixel & 0xFFFFFF);
        const auto index = static_cast<size_t>(found - palette.begin());
        return found != palette.end() && (index > stroke || (index == 0 && stroke > 0));
    };
    QImage mask(kStrokeCell, kStrokeCell, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < kStrokeCell; ++y)
        for (int x = 0; x < kStrokeCell; ++x)
            if ((alone.pixel(x, y) & 0xFFFFFF) == palette[stroke] || later(whole.pixel(x, y)))
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (mask.valid(x + dx, y + dy))
                            mask.setPixel(x + dx, y + dy, 255);
    return mask;
}

// 木, and 離 and 秘, which once lit some strokes out of KanjiVG's order.
TEST(KanjiButtonRealData, EachStageShowsItsStrokeInRedWhereKanjiVgDrawsIt)
{
    const std::string file = resourcesPath().toStdString() + "strokes.plist";
    if (std::string(YOMIRA_KANJIVG_SVG_DIR).empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "KanjiVG or the generated strokes.plist is missing: run scripts/setup.sh, "
                        "then build";
    auto data = readStrokesFile(file);
    ASSERT_TRUE(data);
    const auto shared = std::make_shared<const StrokeOutlineData>(std::move(*data));
    const struct {
        const char* kanji;
        const char* svg;
        size_t strokes;
    } cases[] = {
        { "木", "06728.svg", 4 },
        { "離", "096e2.svg", 19 },
        { "秘", "079d8.svg", 10 },
    };
    for (const auto& [kanji, svg, count] : cases) {
        SCOPED_TRACE(kanji);
        const auto strokes
            = strokesOfKanjiVgFile(std::filesystem::path(YOMIRA_KANJIVG_SVG_DIR) / svg);
        ASSERT_TRUE(strokes);
        ASSERT_EQ(strokes->size(), count);

        KanjiButton button;
        button.setText(QString::fromUtf8(kanji));
        button.setStrokeData(shared);
        button.resize(KanjiButton::kGlyphBox, KanjiButton::kGlyphBox);
        button.animate(1.0);
        for (size_t stage = 0; stage < strokes->size(); ++stage) {
            button.updateTimerExpired();
            ASSERT_EQ(button.drawingStage(), static_cast<int>(stage));
            const QImage image = button.grab().toImage();
            const QImage mask = strokeMask(*strokes, stage);
            int red = 0;
            int outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (isRed(image.pixelColor(x, y))) {
                        ++red;
                        outside += qGray(mask.pixel(x, y)) == 0;
                    }
            EXPECT_GT(red, 15) << "stage " << stage;
            EXPECT_EQ(outside, 0) << "stage " << stage;
            if (stage == 2 && kanji == std::string("木"))
                keepGrab(image, "kanjibutton-tree-stage2.png");
            if (stage == 5)
                keepGrab(image, (std::string("kanjibutton-") + svg + "-stage5.png").c_str());
        }
    }
}

} // namespace
