// The stroke-order views over the Debian kanjidic and the KanjiVG data the build generated.

#include "KanjiTestSupport.h"
#include "ViewTestSupport.h"

#include "kanji/KanjiDict.h"
#include "kanji/KanjiHookInstall.h"
#include "kanji/KanjiLookups.h"
#include "kanji/StrokeInfo.h"
#include "kanji/gui/KvgView.h"
#include "kanji/gui/StrokeView.h"
#include "util/files/FileManagerUtils.h"
#include "util/process/Defaults.h"

#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

class StrokeViewsRealData : public StrokeOrderRealData {
protected:
    void SetUp() override
    {
        StrokeOrderRealData::SetUp();
        if (IsSkipped())
            return;
        food = kanjiIndexOfCString(sjis("食").c_str());
        ASSERT_GE(food, 0);
    }

    int32_t food = -1;
};

TEST_F(StrokeViewsRealData, FoodColouredShowsItsFirstStrokeInRed)
{
    const QVariant savedColored = defaultsObjectForKey(QStringLiteral("coloredStrokes"));
    {
        KvgView view;
        view.resize(292, 292);
        view.awakeFromNib();
        view.toggleColors(true);
        view.setKanjiNum(food);
        const QImage image = view.grab().toImage();
        // The middle of stroke 1 (KanjiVG 37, 33.2), scaled by 282/109 into the view.
        const QColor middle = image.pixelColor(101, 86);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.green(), 60);
        EXPECT_LT(middle.blue(), 60);
        keepGrab(image, "kvgview-food.png");
    }
    defaultsSetObjectForKey(savedColored, QStringLiteral("coloredStrokes"));
}

TEST_F(StrokeViewsRealData, FoodAsNineStrokePictograms)
{
    const ScopedGlobal marks(gHasStrokeOrder, KanjiTable<uint8_t> {});
    // A stroke text of its own, which marks the kanji at the first paint: the shared one has
    // marked them once in this process already when an earlier test painted.
    StrokeInfo info;
    StrokeView view;
    view.setStrokeInfo(&info);
    view.resize(102, 102);
    view.setKanji(static_cast<short>(food));
    const QImage image = view.grab().toImage();
    EXPECT_EQ(gHasStrokeOrder[static_cast<size_t>(food)], 1);
    // Two rows of cells: 5 and 4 pictograms, black on the background.
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            black += image.pixelColor(x, y) == QColor(Qt::black);
    }
    EXPECT_GT(black, 9 * 8);
    keepGrab(image, "strokeview-food.png");
}

} // namespace
