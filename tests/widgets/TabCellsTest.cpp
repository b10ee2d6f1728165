// Tab cells: following a press on the close button, the roll-over image, and what each of
// the two styles draws, read from the steps the canvas notes.

#include <algorithm>

#include <QApplication>

#include <gtest/gtest.h>

#include "widgets/tabs/TabBarLayout.h"
#include "widgets/tabs/TabCanvas.h"
#include "widgets/tabs/TabImages.h"
#include "widgets/tabs/TabStyleCells.h"
#include "widgets/tabs/TabStyles.h"

using namespace Qt::StringLiterals;

namespace {

// The bar as a cell sees it: notes the action and counts immediate repaints.
class FakeKeeper : public TabBarCellKeeper {
public:
    // Keeps the latest action alone; a test that repeats presses has to reset it between rounds.
    void setAction(TabBarAction chosen) override { action = chosen; }
    void display() override { ++displays; }
    void setNeedsDisplay() override { ++updates; }
    // Matches the x of 10 at which the tests place the first tab.
    qreal leftMargin() const override { return 10; }
    QPalette cellPalette() const override { return QApplication::palette(); }

    // None means that the cell has reported nothing yet. It differs from Nothing, which a cell
    // reports when a press on the close button is given up.
    TabBarAction action = TabBarAction::None;
    int displays = 0;
    // Repaints asked for later, counted apart from the immediate ones so that a test can tell
    // which kind a cell requested.
    int updates = 0;
};

// The base cell draws nothing of its own.
class PlainCell : public TabBarItemCell {
public:
    using TabBarItemCell::TabBarItemCell;
    void drawWithFrame(const QRectF&, TabCanvas&) const override { }
};

// Starts at the keeper's left margin and is 22 high, the bar height of the shaded style.
const QRectF kFrame { 10, 0, 120, 22 };

// Runs the cell's normal drawing with a canvas that notes its steps in the vector. The canvas is
// given the vector's address, so it is used up here and the finished steps are returned. Each call
// starts with an empty list, so two calls compare the cell before and after a change.
std::vector<TabDrawStep> stepsOf(const TabBarItemCell& cell)
{
    std::vector<TabDrawStep> steps;
    TabCanvas canvas(nullptr, &steps, QApplication::palette());
    cell.draw(canvas);
    return steps;
}

// Returns a plain bool, so unlike findStep it can be handed the temporary result of stepsOf.
bool hasStep(const std::vector<TabDrawStep>& steps, const QString& name)
{
    return std::any_of(
        steps.begin(), steps.end(), [&](const TabDrawStep& step) { return step.name == name; });
}

// Answers the first step of that name, or null when there is none. The pointer leads into the
// caller's vector, so callers keep the steps in a named variable for as long as they use it.
const TabDrawStep* findStep(const std::vector<TabDrawStep>& steps, const QString& name)
{
    const auto found = std::find_if(
        steps.begin(), steps.end(), [&](const TabDrawStep& step) { return step.name == name; });
    return found == steps.end() ? nullptr : &*found;
}

TEST(TabBarItemCell, PressesOnAndOffTheCloseButton)
{
    FakeKeeper keeper;
    ShadedStyleCell cell(&keeper);
    cell.setHasCloseButton(true);
    cell.setFrame(kFrame);
    const QRectF close = cell.closeButtonRect(kFrame);
    // With an empty rectangle its centre would not be a point on the button, and the presses below
    // would test nothing.
    ASSERT_FALSE(close.isEmpty());
    const QPointF onClose = close.center();
    const QPointF onLabel(100, 11);

    // Off the button: one flash, the tab is to be selected, the bar follows the press.
    EXPECT_FALSE(cell.pressAt(kFrame, onLabel));
    EXPECT_EQ(keeper.action, TabBarAction::Select);
    EXPECT_EQ(keeper.displays, 1);
    EXPECT_FALSE(cell.trackingHilite());

    // Both rounds press on the button and leave it. The first comes back before the release, which
    // closes the tab; the second stays off, which gives the press up.
    const struct {
        const char* name;
        QPointF release;
        TabBarAction action;
    } releases[] = {
        { "released on the button", onClose, TabBarAction::Close },
        { "released elsewhere", onLabel, TabBarAction::Nothing },
    };
    for (const auto& r : releases) {
        // Clears what the previous press or round reported, so an old action cannot pass for the
        // new one.
        keeper.action = TabBarAction::None;
        // True says that the cell itself follows the press, in contrast to the press on the label
        // above.
        ASSERT_TRUE(cell.pressAt(kFrame, onClose)) << r.name;
        EXPECT_EQ(cell.trackingMode(), TabBarItemCell::TrackingMode::CloseButtonPress);
        EXPECT_TRUE(cell.trackingHilite());
        cell.moveTo(onLabel);
        EXPECT_FALSE(cell.trackingHilite()) << r.name << ": the pointer left the button";
        cell.moveTo(r.release);
        cell.releaseAt(r.release);
        EXPECT_EQ(keeper.action, r.action) << r.name;
        EXPECT_FALSE(cell.trackingHilite()) << r.name;
    }
}

TEST(TabBarItemCell, WithoutACloseButtonNoPressIsOnIt)
{
    // The two cells lack the button for different reasons: the plain one has the flag but provides
    // no rectangle for it, while the shaded one has the flag turned off.
    FakeKeeper keeper;
    PlainCell plain(&keeper);
    plain.setHasCloseButton(true);
    ShadedStyleCell lone(&keeper);
    lone.setHasCloseButton(false);
    for (const TabBarItemCell* cell :
        { static_cast<const TabBarItemCell*>(&plain), static_cast<const TabBarItemCell*>(&lone) }) {
        EXPECT_TRUE(cell->closeButtonRect(kFrame).isEmpty());
        // Includes the frame's top left corner, where an empty rectangle placed at the frame's
        // origin would sit.
        for (QPointF point : { QPointF(15, 8), QPointF(10, 0), QPointF(60, 11) })
            EXPECT_FALSE(const_cast<TabBarItemCell*>(cell)->pressAt(kFrame, point));
    }
}

TEST(TabBarItemCell, InvalidColourKeepsTheCurrentOne)
{
    FakeKeeper keeper;
    PlainCell cell(&keeper);
    cell.setColor(Qt::red);
    // A default-constructed QColor is invalid, so red has to survive this call.
    cell.setColor(QColor());
    EXPECT_EQ(cell.color(), QColor(Qt::red));
}

TEST(TabBarItemCell, RollOverImageWhileThePointerIsOverTheButton)
{
    FakeKeeper keeper;
    ImageFrameStyleCell cell(&keeper);
    cell.setHasCloseButton(true);
    // Uses 26, the bar height of the image frame style.
    cell.setFrame(QRectF(10, 0, 120, 26));
    EXPECT_TRUE(hasStep(stepsOf(cell), TabImages::kClose));
    cell.mouseEntered();
    EXPECT_TRUE(hasStep(stepsOf(cell), TabImages::kCloseRollover));
    // Entering asks for a scheduled repaint, once. The drawing above did not add to the count,
    // since it goes through a canvas of its own.
    EXPECT_EQ(keeper.updates, 1);
    cell.mouseExited();
    EXPECT_TRUE(hasStep(stepsOf(cell), TabImages::kClose));
    EXPECT_FALSE(hasStep(stepsOf(cell), TabImages::kCloseRollover));
}

// The shaded style's lines around tabs 0..3 with tab 2 selected: the tab left of the selected
// one has neither a right edge nor a right highlight; the one right of it and the first tab
// have no left highlight.
TEST(TabStyles, ShadedLinesBesideTheSelectedTab)
{
    using namespace TabStateBit;
    FakeKeeper keeper;
    // Tab 1 stands left of the selected tab 2 and tab 3 right of it. Tab 0 touches neither and
    // differs by being first.
    const struct {
        int tab;
        bool rightEdge;
        bool rightHighlight;
        bool leftHighlight;
    } cases[] = {
        { 0, true, true, false },
        { 1, false, false, true },
        { 3, true, true, false },
    };
    for (const auto& c : cases) {
        ShadedStyleCell cell(&keeper);
        cell.setFrame(QRectF(10 + c.tab * 100, 0, 100, 22));
        // The bits are the cell's knowledge of its neighbours; the arguments are the tab, the
        // selected tab 2 and the count of 4 cells.
        cell.setTabState(tabStateBits(c.tab, 2, 4));
        const std::vector<TabDrawStep> steps = stepsOf(cell);
        const TabDrawStep* outline = findStep(steps, u"outline"_s);
        ASSERT_NE(outline, nullptr) << c.tab;
        // Three points mean that the outline includes the right edge; any other number means it
        // was left out.
        EXPECT_EQ(outline->points.size() == 3, c.rightEdge) << c.tab;
        EXPECT_EQ(hasStep(steps, u"rightHighlight"_s), c.rightHighlight) << c.tab;
        EXPECT_EQ(hasStep(steps, u"leftHighlight"_s), c.leftHighlight) << c.tab;
    }

    ShadedStyleCell selected(&keeper);
    selected.setSelected(true);
    // Tab 2 of the same row: 10 + 2 * 100 = 210.
    selected.setFrame(QRectF(210, 0, 100, 22));
    const std::vector<TabDrawStep> steps = stepsOf(selected);
    const TabDrawStep* outline = findStep(steps, u"selectedOutline"_s);
    ASSERT_NE(outline, nullptr);
    // Open at the top: the path starts and ends on the tab's top edge.
    EXPECT_EQ(outline->points.front().y(), 0);
    EXPECT_EQ(outline->points.back().y(), 0);
    EXPECT_TRUE(hasStep(steps, u"selectedBackground"_s));
}

TEST(TabStyles, ImageFrameBezelsLeaveTheSelectedTabOut)
{
    FakeKeeper keeper;
    const QRectF bounds(0, 0, 600, 26);
    // Draws the background alone and keeps the bezel rectangles in drawing order. Since lists are
    // compared, the order of the strips is checked too: right of the tab first, then left.
    const auto bezels = [&](const TabBarItemCell& cell) {
        std::vector<TabDrawStep> steps;
        TabCanvas canvas(nullptr, &steps, QApplication::palette());
        cell.drawBackground(bounds, canvas);
        QList<QRectF> rects;
        for (const TabDrawStep& step : steps) {
            if (step.kind == TabDrawStep::Kind::Bezel)
                rects.append(step.rect);
        }
        return rects;
    };
    ImageFrameStyleCell second(&keeper);
    second.setSelected(true);
    second.setFrame(QRectF(110, 0, 100, 26));
    // The tab covers 110 to 210. The right strip starts 2 inside it, at 208, and keeps the full
    // width of 600. The left strip starts at 10 - 3 = 7 and ends at 7 + 106 = 113, which is 3
    // inside the tab.
    EXPECT_EQ(bezels(second), QList<QRectF>({ { 208, 0, 600, 26 }, { 7, 0, 106, 26 } }));

    ImageFrameStyleCell first(&keeper);
    first.setSelected(true);
    // Marked as first, the tab has nothing to its left, so the left strip is dropped and the right
    // one starts at 110 - 2 = 108.
    first.setTabState(TabStateBit::kFirst);
    first.setFrame(QRectF(10, 0, 100, 26));
    EXPECT_EQ(bezels(first), QList<QRectF>({ { 108, 0, 600, 26 } }));

    // The selected tab is in the pull-down list: the last cell draws one unbroken strip.
    ImageFrameStyleCell last(&keeper);
    last.setFrame(QRectF(410, 0, 100, 26));
    EXPECT_EQ(bezels(last), QList<QRectF>({ { 7, 0, 600, 26 } }));
}

TEST(TabStyles, LoadingTabsMakeRoomOnlyForLongLabels)
{
    FakeKeeper keeper;
    const struct {
        const char* name;
        const TabStyle* style;
        qreal room;
    } styles[] = {
        { "shaded", TabStyles::named(u"TBISafariStyleCell"_s), 18 },
        { "image frame", TabStyles::named(u"TBIImageFrameStyleCell"_s), 20 },
    };
    for (const auto& s : styles) {
        ASSERT_NE(s.style, nullptr) << s.name;
        // One label is far narrower than the tab and one far wider, so both outcomes occur in each
        // style.
        for (const QString& label : { u"猫"_s, QString(60, u'W') }) {
            auto made = s.style->createCell(&keeper);
            // The cast is unchecked and relies on both styles creating cells derived from
            // StyledTabCell.
            auto& cell = static_cast<StyledTabCell&>(*made);
            cell.setStringValue(label);
            const QRectF frame(10, 0, 150, s.style->cellHeight);
            // Measured before loading is set, because the test compares two widths of the same
            // cell.
            const QRectF idle = cell.labelRect(frame);
            cell.setIsLoading(true);
            const QRectF loading = cell.labelRect(frame);
            // A label counts as long when it would reach into the room taken at the end. In the
            // shaded style a label at least as wide as the idle width less 18 loses those 18; a
            // shorter one keeps its full rectangle.
            const bool longLabel = cell.stringWidth() >= idle.width() - s.room;
            EXPECT_DOUBLE_EQ(idle.width() - loading.width(), longLabel ? s.room : 0)
                << s.name << " " << label.size();
            // A lone tab has no close button: its label starts 5 from its left edge.
            EXPECT_DOUBLE_EQ(idle.x(), frame.x() + 5) << s.name;
        }
    }
}

// A picture before the label: scaled down to the label's height when taller, widening the
// label by its scaled width; left out when the label does not fit.
TEST(TabStyles, ALabelPictureIsScaledToTheLabelAndLeftOutOfATruncatedLabel)
{
    FakeKeeper keeper;
    auto made = TabStyles::defaultStyle().createCell(&keeper);
    auto& cell = static_cast<StyledTabCell&>(*made);
    cell.setStringValue(u"Word search"_s);
    // Taken before a picture is set, since stringWidth includes the picture's width afterwards.
    const qreal textWidth = cell.stringWidth();
    // The tab width decides whether the label fits: 200 holds text and picture, while 60 is too
    // narrow and forces the text to be shortened.
    const struct {
        const char* name;
        QSize image;
        qreal tabWidth;
        bool drawn;
    } cases[] = {
        { "taller than the label", { 40, 80 }, 200, true },
        { "as low as the label", { 12, 6 }, 200, true },
        { "label truncated", { 40, 80 }, 60, false },
    };
    for (const auto& c : cases) {
        QPixmap picture(c.image);
        picture.fill(Qt::red);
        // Replaces the picture of the round before, so each width is the bare text plus the
        // current picture and does not add up over the rounds.
        cell.setImage(picture);
        const QSizeF shown = cell.imageSize();
        EXPECT_LE(shown.height(), c.image.height()) << c.name;
        // Proportions kept.
        EXPECT_NEAR(shown.width() / shown.height(), qreal(c.image.width()) / c.image.height(), 1e-9)
            << c.name;
        EXPECT_DOUBLE_EQ(cell.stringWidth(), textWidth + shown.width()) << c.name;
        // The static function measures without a cell; the difference with and without the picture
        // must be the same scaled width the cell reports.
        EXPECT_EQ(StyledTabCell::displayWidthOfString(u"Word search"_s, picture, true)
                - StyledTabCell::displayWidthOfString(u"Word search"_s, {}, true),
            float(shown.width()))
            << c.name;

        cell.setFrame(QRectF(10, 0, c.tabWidth, 22));
        const std::vector<TabDrawStep> steps = stepsOf(cell);
        const TabDrawStep* image = findStep(steps, u"labelImage"_s);
        const TabDrawStep* text = findStep(steps, u"label"_s);
        // Text is drawn in each case, even where the picture is left out.
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(image != nullptr, c.drawn) << c.name;
        if (image) {
            EXPECT_EQ(image->rect.size(), shown) << c.name;
            // The text follows the picture, whole.
            EXPECT_DOUBLE_EQ(text->rect.x(), image->rect.right() + 2) << c.name;
            EXPECT_EQ(text->text, u"Word search"_s) << c.name;
        } else {
            // A shortened label is noted as the text actually drawn, so it no longer equals the
            // full string.
            EXPECT_NE(text->text, u"Word search"_s) << c.name;
        }
    }
    // The height 80 is brought down to 20, a quarter, so the width 40 becomes 10. The next picture
    // is lower than 20 and is not enlarged, and a null pixmap takes no room.
    EXPECT_EQ(StyledTabCell::imageSizeForLabel(QPixmap(40, 80), 20), QSizeF(10, 20));
    EXPECT_EQ(StyledTabCell::imageSizeForLabel(QPixmap(12, 6), 20), QSizeF(12, 6));
    EXPECT_EQ(StyledTabCell::imageSizeForLabel(QPixmap(), 20), QSizeF(0, 0));
}

TEST(TabStyles, RegistryFallsBackToTheFirstStyle)
{
    // Stops the test here if the count is wrong, because the lines below index both entries.
    ASSERT_EQ(TabStyles::all().size(), 2u);
    EXPECT_EQ(TabStyles::all()[0].title, u"Shaded Style"_s);
    EXPECT_EQ(TabStyles::all()[1].title, u"ImageFrame Style"_s);
    EXPECT_EQ(TabStyles::all()[0].barHeight(), 22);
    EXPECT_EQ(TabStyles::all()[1].barHeight(), 26);
    // The last name is that of the cells' base class, which is no style. Addresses are compared,
    // so the fallback has to be the registry's own entry and not an equal copy.
    for (const QString& name : { QString(), u"NoSuchStyle"_s, u"TabBarItemCell"_s })
        EXPECT_EQ(&TabStyles::namedOrDefault(name), &TabStyles::all()[0]) << name.toStdString();
    EXPECT_EQ(&TabStyles::namedOrDefault(u"TBIImageFrameStyleCell"_s), &TabStyles::all()[1]);
}

} // namespace
