// Flag images, the flag-pair and kanji-number cells, the segmented control and the selectable
// image.

#include <filesystem>

#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include "kanji/KanjiTables.h"
#include "support/EngineTestSupport.h"
#include "widgets/FlagImages.h"
#include "widgets/KanjiNumberDelegate.h"
#include "widgets/SegmentedControl.h"
#include "widgets/SelectableImageButton.h"
#include "widgets/TwoImageDelegate.h"

namespace {

using yomira::test::ScopedGlobal;

// Language numbers as the flag functions take them. The last three have no flag file of their own
// and lead to the drawn fallbacks.
constexpr int kEnglish = 0;
constexpr int kJapanese = 1;
constexpr int kRussian = 7;
constexpr int kAfrikaans = 105; // "afr": no file of that name
constexpr int kUnlisted = 9999; // "xx"
constexpr int kNoLanguage = -1; // "??"

// Looks for one file of the system flag set, which is optional, to tell whether the real flags can
// be tested.
bool hasSystemFlags()
{
    return std::filesystem::exists("/usr/share/flags/countries/16x11/jp.png");
}

// Section -1 is the part after the last slash: "/a/b/jp.png" gives "jp.png".
QString fileName(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

TEST(FlagImages, LanguagesWithoutAFlagFileTakeTheDrawnFallbacks)
{
    // Only the number for no language gives unk.png. A language whose file is missing and a number
    // that is not listed both give world.png.
    const struct {
        int language;
        const char* file;
    } cases[] = { { kNoLanguage, "unk.png" }, { kAfrikaans, "world.png" },
        { kUnlisted, "world.png" }, { 116, "world.png" } };
    for (const auto& c : cases) {
        const FlagImage flag = flagImageForLang(c.language);
        ASSERT_FALSE(flag.image.isNull()) << c.language;
        EXPECT_EQ(fileName(flag.path), c.file) << c.language;
        EXPECT_EQ(flag.image.size(), QSize(16, 11));
    }
    // Shared: a second call answers the same pixmap.
    EXPECT_EQ(flagImageForLang(kAfrikaans).image.cacheKey(),
        flagImageForLang(kUnlisted).image.cacheKey());
}

TEST(FlagImagesRealData, CountryFlagsComeFromTheSystemSet)
{
    if (!hasSystemFlags())
        GTEST_SKIP() << "famfamfam-flag-png is not installed";
    const struct {
        int language;
        const char* file;
    } cases[] = { { kEnglish, "us.png" }, { kJapanese, "jp.png" }, { kRussian, "ru.png" } };
    for (const auto& c : cases) {
        const FlagImage flag = flagImageForLang(c.language);
        EXPECT_EQ(flag.path, QStringLiteral("/usr/share/flags/countries/16x11/") + c.file);
        EXPECT_EQ(flag.image.size(), QSize(16, 11));
    }
}

TEST(TwoImageDelegate, TextPicksThePairAndMissingNumbersKeepTheSetOne)
{
    TwoImageDelegate delegate;
    delegate.setLangs(3, 4);
    // The pair set above is 3, 4. "7" replaces the first number alone and gives 7, 4. "x 5" keeps
    // both, since reading stops at the x and never gets to the 5. Extra spaces around the numbers
    // do not matter.
    const struct {
        const char* text;
        std::pair<int, int> langs;
    } cases[] = { { "7 0", { 7, 0 } }, { "7", { 7, 4 } }, { "", { 3, 4 } }, { "x 5", { 3, 4 } },
        { "  12   1 ", { 12, 1 } } };
    for (const auto& c : cases)
        EXPECT_EQ(delegate.langsForText(QString::fromUtf8(c.text)), c.langs) << c.text;
}

TEST(TwoImageDelegate, CachedFlagsStayAsLoadedAndDrawScaledIntoTheirBoxes)
{
    // Fetched before the drawing, and its size is checked again at the end: paint() has to scale
    // while drawing, not shrink the shared pixmap.
    const QPixmap world = TwoImageDelegate::imageForLang(kUnlisted);
    ASSERT_FALSE(world.isNull());
    EXPECT_EQ(world.size(), QSize(16, 11));

    QStandardItemModel model(1, 1);
    // The cell text becomes "9999 -1", so both boxes hold drawn fallbacks and the test does not
    // need the system flags.
    model.setData(model.index(0, 0), QStringLiteral("%1 %2").arg(kUnlisted).arg(kNoLanguage));
    TwoImageDelegate delegate;
    QImage canvas(80, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // pixels are read.
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = canvas.rect();
        delegate.paint(&painter, option, model.index(0, 0));
    }
    // The boxes stand at x 10 and 36, 16 x 10, centred in height (top 5) and framed in grey.
    const QRgb grey = QColor::fromRgbF(0.8f, 0.8f, 0.8f).rgb();
    // The boxes cover x 10 to 25 and 36 to 51, and y 5 to 14. These three points are the first
    // box's left edge and the second one's top left and bottom right corners; the white ones below
    // lie just outside.
    EXPECT_EQ(canvas.pixel(10, 10), grey);
    EXPECT_EQ(canvas.pixel(36, 5), grey);
    EXPECT_EQ(canvas.pixel(51, 14), grey);
    EXPECT_EQ(canvas.pixel(9, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(canvas.pixel(53, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(canvas.pixel(44, 3), QColor(Qt::white).rgb());
    EXPECT_EQ(TwoImageDelegate::imageForLang(kUnlisted).size(), QSize(16, 11));
}

TEST(KanjiNumberDelegate, OnlyNumbersOfKanjiDrawAKanji)
{
    // Sets the two table entries that the cases look up: number 0 and 6354, the last that still
    // gives a kanji.
    ScopedGlobal<uint16_t> first(kSjisCode[0], 0x889F); // 亜
    ScopedGlobal<uint16_t> last(kSjisCode[6354], 0xEAA4); // 熙
    // An invalid QVariant and "x" both convert to 0 in Qt with only the ok flag telling them apart
    // from a real 0. Without checking it, they would show the kanji of number 0.
    const struct {
        QVariant value;
        const char* kanji;
    } cases[] = { { 0, "亜" }, { QStringLiteral("0"), "亜" }, { 6354, "熙" }, { -1, "" },
        { 6355, "" }, { QVariant(), "" }, { QStringLiteral("x"), "" } };
    for (const auto& c : cases)
        EXPECT_EQ(KanjiNumberDelegate::kanjiForNumber(c.value), QString::fromUtf8(c.kanji))
            << c.value.toString().toStdString();
}

TEST(KanjiNumberDelegate, OutOfRangeDrawsTheBrownAlone)
{
    QStandardItemModel model(2, 1);
    // The two rows hold the numbers just below and just above the valid range of 0 to 6354.
    model.setData(model.index(0, 0), -1);
    model.setData(model.index(1, 0), 6355);
    KanjiNumberDelegate delegate;
    for (int row = 0; row < 2; ++row) {
        QImage canvas(40, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.rect = canvas.rect();
            delegate.paint(&painter, option, model.index(row, 0));
        }
        // The reference has the canvas's size and format, and whole images are compared, so a
        // stray glyph pixel or an uncovered edge makes the test fail.
        const QImage brown = [&] {
            QImage plain(canvas.size(), QImage::Format_ARGB32);
            plain.fill(QColor::fromRgbF(0.6f, 0.4f, 0.2f));
            return plain;
        }();
        EXPECT_EQ(canvas, brown) << row;
    }
}

TEST(KanjiNumberDelegate, ImageStandsAtTheLeftCentredInHeight)
{
    KanjiNumberDelegate delegate;
    // Without an image there is nothing to place, so the rectangle is null.
    EXPECT_TRUE(delegate.imageRect(QRect(0, 0, 50, 20)).isNull());
    QPixmap image(8, 7);
    image.fill(Qt::red);
    delegate.setImage(image);
    // The left is 10 plus a margin of 3. The top is 100 + (20 - 7) / 2 = 106.5, rounded up to 107.
    // In the cell 3 high below, (3 - 7) / 2 = -2, so the image sticks out above the cell instead
    // of being shrunk.
    EXPECT_EQ(delegate.imageRect(QRect(10, 100, 50, 20)), QRect(13, 107, 8, 7)); // ceil(6.5)
    EXPECT_EQ(delegate.imageRect(QRect(0, 0, 50, 3)), QRect(3, -2, 8, 7)); // ceil(-2)
}

TEST(KanjiNumberDelegate, TableOfFlagPairsAndKanjiDrawsBoth)
{
    ScopedGlobal<uint16_t> first(kSjisCode[0], 0x889F); // 亜
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), QStringLiteral("%1 %2").arg(kEnglish).arg(kJapanese));
    model.setData(model.index(0, 1), 0);
    QTableView table;
    table.setModel(&model);
    TwoImageDelegate flags;
    KanjiNumberDelegate kanji;
    // The view does not take ownership of its delegates, so both have to live until the drawing is
    // done.
    table.setItemDelegateForColumn(0, &flags);
    table.setItemDelegateForColumn(1, &kanji);
    table.verticalHeader()->setDefaultSectionSize(48);
    table.setColumnWidth(1, 60);
    table.resize(240, 120);
    table.show();

    // Grabs the viewport and not the whole table, because visualRect() answers in viewport
    // coordinates; the headers would shift every position.
    const QImage shot = table.viewport()->grab().toImage();
    const QRect kanjiCell = table.visualRect(model.index(0, 1));
    const QColor brown = QColor::fromRgbF(0.6f, 0.4f, 0.2f);
    EXPECT_EQ(shot.pixelColor(kanjiCell.topLeft() + QPoint(1, 1)), brown);
    // Counts clearly blue pixels instead of comparing a picture, since the glyph's shape and its
    // smoothed edges depend on the installed font.
    int blue = 0;
    for (int x = kanjiCell.left(); x <= kanjiCell.right(); ++x) {
        for (int y = kanjiCell.top(); y <= kanjiCell.bottom(); ++y) {
            const QColor colour = shot.pixelColor(x, y);
            blue += colour.blue() > 200 && colour.red() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 20) << "the kanji is drawn in blue";

    // Inside each flag's frame the flag's colours show, not the row's background.
    const QRect flagCell = table.visualRect(model.index(0, 0));
    // Centres a box 10 high in the cell, as the delegate does. Adding 8 and 5 then points at the
    // middle of a 16 x 10 box, while x 4 lies left of the first box and shows the background.
    const int top = flagCell.top() + (flagCell.height() - 10) / 2;
    for (const int x : { 10, 36 }) {
        const QColor inside = shot.pixelColor(flagCell.left() + x + 8, top + 5);
        EXPECT_NE(inside, shot.pixelColor(flagCell.left() + 4, top + 5)) << x;
    }
}

TEST(SegmentedControl, IsAlways26HighAndExclusive)
{
    SegmentedControl control;
    control.addSegment(QStringLiteral("Radical"));
    control.addSegment(QStringLiteral("Strokes"));
    // Heights below, at and above the fixed one are tried; each resize has to end at kHeight.
    for (const int height : { 10, 26, 60 }) {
        control.resize(200, height);
        EXPECT_EQ(control.height(), SegmentedControl::kHeight);
    }
    EXPECT_EQ(control.selectedSegment(), -1);
    QSignalSpy chosen(&control, &SegmentedControl::segmentSelected);
    control.segment(1)->click();
    EXPECT_EQ(control.selectedSegment(), 1);
    control.segment(0)->click();
    EXPECT_EQ(control.selectedSegment(), 0);
    EXPECT_FALSE(control.segment(1)->isChecked());
    // One signal for each click, carrying the chosen index. The segment that is switched off by
    // the other's choice sends none.
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 0);
}

TEST(SelectableImageButton, EverySwitchToOnIsReported)
{
    SelectableImageButton button;
    QSignalSpy on(&button, &SelectableImageButton::switchedOn);
    // The second call changes nothing yet is reported too. Qt's own toggled() fires only on a
    // change, so it could not stand in for this signal.
    button.setState(true);
    button.setState(true);
    EXPECT_EQ(on.count(), 2);
    button.setState(false);
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(on.count(), 2);
    // The button is off here, so the first click switches it on for report 3 and the second, which
    // leaves it on, gives report 4.
    button.click();
    button.click(); // a click on an image that is on keeps it on
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(on.count(), 4);
}

} // namespace
