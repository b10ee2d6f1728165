// The kanji page's block of index numbers, wrapped to a width in points.

#include "KanjiEntryFixture.h"

#include "engine/styled/StyleTextHandler.h"
#include "kanji/KanjidicFormat.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace yomira::test;

// The block has to end in '\r'. That one is removed before splitting, as it would otherwise add an
// empty last line and spoil the line counts.
QStringList blockLines(TKanjiDict& dict, int32_t width)
{
    CStyleTextHandler output(8192, 200);
    dict.AppendIndexBlock(0, output, width);
    QString text = QString::fromUtf8(output.GetText(), output.GetLength());
    EXPECT_TRUE(text.endsWith(u'\r')) << width;
    text.chop(1);
    return text.split(u'\r');
}

TEST(KanjiIndexBlock, WrapsAtCellEndsToTheWidth)
{
    KanjiEntryFixture fixture;
    EntryPrefsGuard prefs;
    const QString cells = formatKanjiInfoText(0, false);
    ASSERT_GT(cells.size(), 2 * kKanjiCellWidth);
    // The letter width is cut to whole points, and the check after it guards the division below.
    const auto letter = static_cast<int>(monacoLetterSize(14).width);
    ASSERT_GT(letter, 0);

    const QStringList whole = blockLines(fixture.dict(), 0);
    EXPECT_EQ(whole.size(), 1) << "4096 points hold the block";
    // Each tab between cells is shown as one space.
    EXPECT_EQ(whole[0].trimmed(), QString(cells).replace(u'\t', u' ').trimmed());

    // 240 points at the least: width 100 wraps as 240 does, each line within the width.
    const QStringList narrow = blockLines(fixture.dict(), 100);
    EXPECT_EQ(narrow, blockLines(fixture.dict(), 240));
    EXPECT_GT(narrow.size(), 1);
    for (const QString& line : narrow) {
        // For a letter 8 points wide, for example, a line may hold at most 240 / 8 = 30
        // characters.
        EXPECT_LE(line.size(), 240 / letter) << line.toStdString();
        EXPECT_FALSE(line.contains(u'\t'));
    }
    // Joining the lines without a separator and dropping blanks shows that wrapping neither loses,
    // repeats nor reorders a character.
    EXPECT_EQ(narrow.join(QString()).remove(u' '), QString(cells).remove(u'\t').remove(u' '));
}

} // namespace
