/*
 * Checks how a text view finds, changes and stores its font and line spacing. A test creates a
 * TextViewTestEnvironment before its views, sets defaults or calls setters, and then reads the
 * result back from the view, the defaults keys or the document's block formats. The later tests
 * follow state shared between views: the current view, the font panel and the line spacing view,
 * which serve one view at a time.
 */
#include "documents/ExtTextView.h"

#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "DocumentsTestSupport.h"
#include "documents/FontPanel.h"
#include "documents/LineSpacingView.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// A subclass keeps a spacing of its own.
class OtherTextView : public ExtTextView {
    Q_OBJECT
};

QFont fontOfSize(double points)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(points);
    return font;
}

// Separators become "-", so that a caller can check their place by index. The titles are copied
// into the list before the menu is destroyed on return.
QStringList menuTexts(ExtTextView& view)
{
    QStringList texts;
    const std::unique_ptr<QMenu> menu = view.menuForEvent({ 1, 1 });
    for (const QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

TEST(ExtTextView, FontKeysFollowTheTagAndMenusHideChangeFontForNegativeTags)
{
    const TextViewTestEnvironment environment;
    defaultsSetFontForKey(fontOfSize(20), u"text_font_2"_s);
    defaultsSetFontForKey(fontOfSize(17), u"text_font_3"_s);
    defaultsSetFontForKey(fontOfSize(11), u"word:textFont"_s);

    ExtTextView radicals;
    // The font key drops the sign of the tag: -2 reads and writes text_font_2.
    radicals.setViewTag(-2);
    EXPECT_EQ(radicals.fontKey(), u"text_font_2"_s);
    EXPECT_EQ(radicals.defaultFont()->pointSizeF(), 20);
    EXPECT_FALSE(menuTexts(radicals).contains(u"Change Font"_s));
    radicals.setDefaultFont(fontOfSize(22));
    EXPECT_EQ(defaultsFontForKey(u"text_font_2"_s)->pointSizeF(), 22);

    ExtTextView viewer;
    viewer.setViewTag(3);
    EXPECT_EQ(viewer.defaultFont()->pointSizeF(), 17);
    const QStringList menu = menuTexts(viewer);
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu[0], u"Change Font"_s);
    EXPECT_EQ(menu[1], u"-"_s);

    ExtTextView word; // no key of its own: the shared text font
    word.setViewTag(7);
    EXPECT_EQ(word.defaultFont()->pointSizeF(), 11);
}

TEST(ExtTextView, WithoutAnyStoredFontTheViewHasNone)
{
    const TextViewTestEnvironment environment;
    ExtTextView view;
    EXPECT_FALSE(view.defaultFont());
}

TEST(ExtTextView, SpacingIsSharedByClassAndRaisedForFurigana)
{
    const TextViewTestEnvironment environment;
    ExtTextView first;
    ExtTextView second;
    OtherTextView other;
    first.increaseLineSpacing();
    EXPECT_EQ(defaultsObjectForKey(u"ExtTextView_lineSpacing"_s).toDouble(), 1);
    // second was not touched: it reads the 1 that first stored under the key of their class.
    EXPECT_EQ(second.defaultLineSpacing(), 1);
    EXPECT_EQ(other.lineSpacingKey(), u"OtherTextView_lineSpacing"_s);
    EXPECT_EQ(other.defaultLineSpacing(), 0);

    second.setHasFurigana(true);
    // With furigana the applied spacing is at least 15, while the stored one is kept as given: 4
    // is applied as 15, 20 stays 20.
    second.setDefaultLineSpacing(4);
    EXPECT_EQ(second.lineSpacing(), 15);
    EXPECT_EQ(second.defaultLineSpacing(), 4);
    second.setDefaultLineSpacing(20);
    EXPECT_EQ(second.lineSpacing(), 20);
}

TEST(ExtTextView, SpacingStepsStopAtTheirLimits)
{
    const TextViewTestEnvironment environment;
    ExtTextView view;
    view.setDefaultFont(fontOfSize(13));
    view.setPlainText(u"line one\nline two"_s);
    // The floor is minus half the font size, rounded towards zero: at 13 points ten steps down end
    // at -6, not at -10.
    for (int i = 0; i < 10; ++i)
        view.decreaseLineSpacing();
    EXPECT_EQ(view.defaultLineSpacing(), -6);
    // The spacing is written into the document's blocks. This looks at the first of the two; the
    // check after the upward steps looks at the last.
    const QTextBlockFormat applied = view.document()->begin().blockFormat();
    EXPECT_EQ(applied.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
    EXPECT_EQ(applied.lineHeight(), -6);
    // From -6, 70 steps would reach 64; the ceiling of 50 holds them.
    for (int i = 0; i < 70; ++i)
        view.increaseLineSpacing();
    EXPECT_EQ(view.defaultLineSpacing(), 50);
    EXPECT_EQ(view.document()->lastBlock().blockFormat().lineHeight(), 50);
}

TEST(ExtTextView, FontSizeStepsStopAtTheirLimitsAndKeepTheSpacingInRange)
{
    const TextViewTestEnvironment environment;
    ExtTextView view;
    view.setDefaultFont(fontOfSize(6));
    view.makeSmaller();
    EXPECT_EQ(view.defaultFont()->pointSizeF(), 6);
    view.setDefaultFont(fontOfSize(96));
    view.makeBigger();
    EXPECT_EQ(view.defaultFont()->pointSizeF(), 96);

    // At 14 points a spacing of -7 is still allowed. One step down to 13 moves the floor to -6, so
    // the spacing has to rise along with the font change.
    view.setDefaultFont(fontOfSize(14));
    view.setDefaultLineSpacing(-7);
    view.makeSmaller();
    EXPECT_EQ(view.defaultFont()->pointSizeF(), 13);
    EXPECT_EQ(defaultsFontForKey(view.fontKey())->pointSizeF(), 13);
    EXPECT_EQ(view.defaultLineSpacing(), -6);
    EXPECT_EQ(gTextSize, 13);
    view.makeBigger();
    EXPECT_EQ(view.font().pointSizeF(), 14);
}

TEST(ExtTextView, TheCurrentViewIsForgottenWhenItGoes)
{
    const TextViewTestEnvironment environment;
    defaultsSetFontForKey(fontOfSize(15), u"text_font_0"_s);
    {
        // The inner scope destroys the view while the test goes on; a pointer kept past that would
        // dangle.
        ExtTextView view;
        view.setActive();
        EXPECT_EQ(ExtTextView::currentTextView(), &view);
        // No tag was set, so the font comes from text_font_0.
        EXPECT_EQ(ExtTextView::lastFont()->pointSizeF(), 15);
    }
    EXPECT_EQ(ExtTextView::currentTextView(), nullptr);
}

TEST(ExtTextView, TheFontPanelServesTheLastViewThatAskedForIt)
{
    const TextViewTestEnvironment environment;
    ExtTextView first;
    first.setDefaultFont(fontOfSize(13));
    first.setDefaultLineSpacing(3);
    // A subclass, so that the two views store their spacing under different keys and a change to
    // one can't show up in the other.
    OtherTextView second;
    second.setDefaultFont(fontOfSize(18));
    second.setDefaultLineSpacing(8);

    first.doChangeFont();
    FontPanel& panel = FontPanel::sharedPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.targetView(), &first);
    EXPECT_EQ(first.defaultFont()->pointSizeF(), 13); // showing the font changed nothing

    second.doChangeFont();
    LineSpacingView& spacing = LineSpacingView::sharedView();
    EXPECT_EQ(spacing.textView(), &second);
    EXPECT_EQ(spacing.spacingField().value(), 8);
    // Half of second's 18 points, the same floor that the spacing steps stop at.
    EXPECT_EQ(spacing.spacingField().minimum(), -9);
    spacing.spacingField().setValue(12);
    spacing.spacingDidChange();
    EXPECT_EQ(second.defaultLineSpacing(), 12);
    EXPECT_EQ(first.defaultLineSpacing(), 3);

    panel.fontChooser().setCurrentFont(fontOfSize(21));
    EXPECT_EQ(second.defaultFont()->pointSizeF(), 21);
    EXPECT_EQ(first.defaultFont()->pointSizeF(), 13);
    // The panel is shared and would otherwise stay open for the tests that follow.
    panel.hide();
}

TEST(ExtTextView, SelectedLinesAndSelection)
{
    const TextViewTestEnvironment environment;
    ExtTextView view;
    EXPECT_FALSE(view.getSelectedLine());
    view.setPlainText(u"first line\nsecond line\nthird line"_s);
    QTextCursor cursor(view.document());
    // The second line starts at 11 and the third at 23, so 14 to 25 runs from the "o" of "second"
    // to the "h" of "third". QTextCursor itself gives U+2029 for a line break in selected text;
    // textSelection gives "\n".
    cursor.setPosition(14);
    cursor.setPosition(25, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    EXPECT_EQ(view.textSelection(), u"ond line\nth"_s);
    EXPECT_EQ(view.getSelectedLine(), u"second line\nthird line"_s);
}

} // namespace

#include "ExtTextViewTest.moc"
