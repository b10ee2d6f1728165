// The grids' text attributes and their font names, the stored kanji colour, the kanji
// information line, and the component editor's saved lists.

#include "ComponentTablesGuard.h"
#include "KanjiTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiDict.h"
#include "kanji/KanjiResources.h"
#include "kanji/RadTable.h"
#include "kanji/gui/ButtonCell.h"
#include "kanji/gui/DragMatrix.h"
#include "kanji/gui/KanjiTextAttributes.h"
#include "gui/core/FontMetricsMeasure.h"
#include "gui/core/TextFonts.h"

#include "support/EngineTestSupport.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// Checks how font names and colours become text formats, then how a DragMatrix applies the stored
// kanji colour and saves edited component lists. The colour and component tests work through
// globals: apply fills gKanjiAttributes and gDimKanjiAttributes, and editKanjiComponents writes to
// descriptorList and to a file. They therefore set up guards and a temporary data folder before
// they touch the grid.
TEST(KanjiTextAttributes, FontNamesColoursAndAlignment)
{
    const TextStyleAttributes strokes
        = textAttributesWithRGBColor(QStringLiteral("Helvetica"), 9, 0.5, 0, 0);
    // QFontInfo gives the family that the generic name resolves to on this machine, so the test
    // does not depend on one installed font.
    EXPECT_EQ(
        strokes.character.font().family(), QFontInfo(QFont(QStringLiteral("sans-serif"))).family());
    EXPECT_EQ(strokes.character.font().pointSizeF(), 9);
    EXPECT_EQ(strokes.character.foreground().color(), QColor::fromRgbF(0.5F, 0, 0, 1));
    EXPECT_GT(strokes.paragraph.lineHeight(), 0);

    const TextStyleAttributes kanji
        = textAttributesWithFontName(QStringLiteral("MS Mincho"), 30, Qt::blue, Qt::AlignCenter);
    EXPECT_EQ(
        kanji.character.font().family(), FontMetricsMeasure::fontForRole(FontRole::Kanji).family());
    EXPECT_EQ(kanji.character.foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(kanji.paragraph.alignment(), Qt::AlignCenter);

    // A font that is not installed gives nothing; no colour, only the font.
    EXPECT_FALSE(textAttributesWithRGBColor(QStringLiteral("No Such Font 9"), 9, 0, 0, 0)
                     .character.hasProperty(QTextFormat::FontFamilies));
    // An invalid QColor leaves the foreground property out altogether, while the empty font name
    // still yields a family.
    const TextStyleAttributes noColour
        = textAttributesWithFontName(QString(), 12, QColor(), Qt::AlignLeft);
    EXPECT_TRUE(noColour.character.hasProperty(QTextFormat::FontFamilies));
    EXPECT_FALSE(noColour.character.hasProperty(QTextFormat::ForegroundBrush));

    const TextStyleAttributes info = kanjiInfoTextAttributes();
    EXPECT_EQ(info.character.font().family(), defaultTextFont().family());
    EXPECT_EQ(info.character.foreground().color(), QColor::fromRgba64(0, 0x5555, 0x5555));

    // The literal is split because a hex escape takes in every hex digit that follows, so the
    // letter a would become part of \x9C.
    EXPECT_EQ(utf8CString(QStringLiteral("亜a")),
        QByteArray("\xE4\xBA\x9C"
                   "a"));
}

TEST(KanjiTextAttributes, RareKanjiAreDimmerThanCommonOnesWithOrWithoutAStoredColour)
{
    LoadedFixtureKanji fixture;
    const QString key = QStringLiteral("kanji:kanjiColor");
    struct Case {
        QVariant stored;
        QColor common;
    };
    // An invalid QVariant stands for no stored colour, which must give black. The stored string
    // has four hex digits per channel, so its red is 0xA000.
    const Case cases[] = {
        { QVariant(), Qt::black },
        { QStringLiteral("#A00000000000"), QColor::fromRgba64(0xA000, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        ScopedDefault colour(key, c.stored);
        EXPECT_EQ(unarchivedDefaultsObject(key), c.stored);
        DragMatrix grid;
        // The two global formats are read after this call, which brings them up to date with the
        // stored colour.
        grid.apply();
        const QColor common = gKanjiAttributes.character.foreground().color();
        const QColor rare = gDimKanjiAttributes.character.foreground().color();
        EXPECT_EQ(common, c.common);
        // rgb() leaves alpha out, so this compares the hue alone; the dimming is in the alpha. The
        // tolerance is needed because QColor keeps alpha as a 16-bit integer, which cannot hold
        // exactly 0.5.
        EXPECT_EQ(rare.rgb(), common.rgb());
        EXPECT_NEAR(rare.alphaF(), 0.5, 0.001);
        EXPECT_LT(rare.alphaF(), common.alphaF());
    }
}

TEST(KanjiComponentEditor, SavesTheListsIntoTheDataFolderWhichIsReadFirst)
{
    LoadedFixtureKanji fixture;
    ComponentTablesGuard tables;
    TemporaryDataFolder data;
    ScopedGlobal size(gKanjiSize, 24);
    DragMatrix grid;
    grid.resize(250, 100);
    const int32_t items[] = { 10004, kEmptyCellItem, 10007 };
    grid.initKanjiList(items, 3);
    // A copy of the entry, needed later to undo the edit in memory without touching the saved
    // file.
    const KanjiComponents before = descriptorList[2];

    EXPECT_FALSE(grid.editKanjiComponents(-1)); // the grid's tag 0 names no kanji either
    // Tags are one above the kanji index: tag 3 edits entry 2, even though 7000 is passed.
    grid.setTag(3);
    ASSERT_TRUE(grid.editKanjiComponents(7000)); // the tag's kanji, 2
    // Items are stored less 10000 and plus one, so 10004 becomes 5 and 10007 becomes 8. An empty
    // cell becomes 0 and keeps its place, so the components after it do not move up.
    EXPECT_EQ(descriptorList[2].components[0], 5);
    EXPECT_EQ(descriptorList[2].components[1], 0);
    EXPECT_EQ(descriptorList[2].components[2], 8);
    EXPECT_EQ(descriptorList[2].count, before.count);
    const std::filesystem::path saved = compoundsResPath();
    EXPECT_TRUE(saved.string().starts_with(data.path().string()));
    // The whole table is written, one record for each kanji, and not just the edited entry.
    EXPECT_EQ(std::filesystem::file_size(saved),
        static_cast<uintmax_t>(fixture.dict().kanjiCount()) * sizeof(KanjiComponents));

    // With the old entry back in memory, the 8 found after loading can only have come from the
    // saved file.
    descriptorList[2] = before;
    TRadTable table(fixture.dict().kanjiCount(), kClassicalRadicals);
    table.LoadDescriptor();
    EXPECT_EQ(descriptorList[2].components[2], 8);

    // A saved table too short for the kanjidic is passed over for the resource.
    writeFile(saved, std::string(20, '\0'));
    // Twenty bytes cannot hold the table, so this load must replace the edited 5 with the value
    // from before the edit.
    table.LoadDescriptor();
    EXPECT_EQ(descriptorList[2].components[0], before.components[0]);
}

} // namespace
