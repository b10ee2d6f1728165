// The stroke-colour window over the Debian kanjidic and the bundled KanjiVG data: its
// catalogue holds every kanji the build traced, and the first kanji of its pass learn the
// colours in order and trace into as many strokes as KanjiVG draws, as the build's tool does.

#include "KanjiTestSupport.h"
#include "ViewTestSupport.h"

#include "kanji/BitMatrix.h"
#include "kanji/gui/StrokeViewer.h"
#include "util/files/FileManagerUtils.h"

#include "support/EngineTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

class StrokeViewerRealData : public StrokeOrderRealData { };

int strokeEnds(const QByteArray& outlines)
{
    return static_cast<int>(std::ranges::count(outlines, static_cast<char>(BitMatrix::kStrokeEnd)));
}

TEST_F(StrokeViewerRealData, TheFirstKanjiOfThePassTraceAsManyStrokesAsKanjiVgDraws)
{
    const TemporaryDataFolder data;
    const QString catalog = strokeCatalog(dictionaryKanji(mDict.get()), bundledKanjiStrokes);
    ASSERT_GT(catalog.size(), 6000);
    EXPECT_EQ(bundledKanjiStrokes(catalog.front().unicode()).size(), 1u);
    const auto built = readStrokesFile(resourcesPath().toStdString() + "strokes.plist");
    if (built) {
        EXPECT_EQ(catalog.size(), built->strokeDict.size()) << "the build traced the same kanji";
    }

    StrokeViewer viewer;
    viewer.setPages(
        QString::fromStdString(data.file("pages").string()), catalog, bundledKanjiStrokes);
    // Up to the first kanji of six strokes: colours 1 to 6.
    constexpr int kCount = 400;
    int refused = 0;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(viewer.setUniCode(catalog[i].unicode()));
        refused += viewer.processCurrent() == StrokeLearning::Refused ? 1 : 0;
    }
    EXPECT_EQ(refused, 0);
    const auto lastStrokes = bundledKanjiStrokes(catalog[kCount - 1].unicode()).size();
    EXPECT_EQ(viewer.strokeData().colorList.size(), lastStrokes);
    EXPECT_GE(lastStrokes, 6u);
    for (int i = 0; i < kCount; ++i) {
        const QString kanji(catalog[i]);
        const QByteArray outlines = viewer.strokeData().strokeDict.value(kanji);
        EXPECT_EQ(strokeEnds(outlines),
            static_cast<int>(bundledKanjiStrokes(catalog[i].unicode()).size()))
            << kanji.toStdString();
        if (built) {
            EXPECT_EQ(strokeEnds(outlines), strokeEnds(built->strokeDict.value(kanji)))
                << kanji.toStdString();
        }
    }
    EXPECT_TRUE(std::filesystem::exists(data.file("pages/IER017.png")));
    viewer.setUniCode(catalog[kCount - 1].unicode());
    viewer.resize(viewer.sizeHint());
    keepGrab(viewer.grab().toImage(), "strokeViewerRealData.png");
}

} // namespace
