/*
 * Checks the conversion of classic style data (font numbers, face bits, 16-bit colours) into Qt
 * fonts, colours and text formats, and the fonts that HTML text ends up with. The helpers build
 * style runs and base fonts, using sizes that differ from each other so that a result shows which
 * source won. Tests that depend on stored preferences or on gTextSize create their state objects
 * first, since the functions under test read those shared values when called.
 */
#include "gui/core/StyleAttributes.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "engine/prefs/EngineGlobals.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

namespace {

// The face is a set of bits: in these tests 1 is bold, 2 italic and 16 shadow, so 3 means bold and
// italic. The colour defaults to black.
ScrpSTElement run(int16_t font, uint8_t face, int16_t size, RGBColor color = {})
{
    ScrpSTElement element;
    element.scrpFont = font;
    element.scrpFace = face;
    element.scrpSize = size;
    element.scrpColor = color;
    return element;
}

// QFont::family() returns the name asked for, not the font found, so the tests that compare this
// name hold even where the font is not installed.
QFont baseFont(double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

// Sets gTextSize for one test.
struct TextSizeState {
    // The old size is put back in the destructor, so the order of the tests does not matter. Give
    // the object a name: an unnamed one would restore the size before the test's next statement.
    TextSizeState()
        : mOldSize(gTextSize)
    {
        gTextSize = 13;
    }
    ~TextSizeState() { gTextSize = mOldSize; }
    int16_t mOldSize;
};

} // namespace

TEST(StyleAttributes, ColoursConvertBothWaysWithoutLoss)
{
    // Channels that do not survive a trip through 8 bits: 0x0123 would come back as 0x0101.
    const RGBColor orange { 0xFFFF, 0x8000, 0x0123 };
    const QColor color = colorFromRGBColor(orange);
    EXPECT_EQ(color.alpha(), 255);
    EXPECT_EQ(rgbColorFromNSColor(color), orange);
    EXPECT_EQ(rgbColorToNSColor(orange), color);

    EXPECT_EQ(rgbColorFromNSColor(QColor(Qt::white)), (RGBColor { 0xFFFF, 0xFFFF, 0xFFFF }));
    // A colour that is not one (as a pattern has none) gives black.
    EXPECT_EQ(rgbColorFromNSColor(QColor()), (RGBColor {}));
    // Colours in other models are read as RGB.
    EXPECT_EQ(rgbColorFromNSColor(QColor::fromHsv(0, 255, 255)), (RGBColor { 0xFFFF, 0, 0 }));
}

TEST(StyleAttributes, RectanglesAreTruncatedTowardZero)
{
    // Rect lists top, left, bottom, right, so y comes before x. Truncation shows in the negative
    // case below: -2.5 becomes -2, where rounding down would give -3.
    EXPECT_EQ(rectFromNSRect(QRectF(10.7, 20.2, 5, 5)), (Rect { 20, 10, 25, 15 }));
    EXPECT_EQ(rectFromNSRect(QRectF(-1.5, -2.5, 1, 1)), (Rect { -2, -1, -1, 0 }));
}

// The green style adds bold and italic to a font it is given; called without a font it is not
// bold.
TEST(StyleAttributes, NotesAreSmallerBoldItalicGreenOrItalicBlue)
{
    const QTextCharFormat green = boldItalicGreenAttributes(baseFont(14));
    EXPECT_EQ(green.font().pointSizeF(), 12);
    EXPECT_TRUE(green.font().bold());
    EXPECT_TRUE(green.font().italic());
    EXPECT_EQ(green.foreground().color(), QColor::fromRgbF(0, 119 / 255.0, 0));

    const QTextCharFormat blue = italicTextAttributes(baseFont(11));
    EXPECT_EQ(blue.font().pointSizeF(), 11); // below 12: kept
    EXPECT_FALSE(blue.font().bold());
    EXPECT_TRUE(blue.font().italic());
    // The green part is half the blue one. QColor keeps 16 bits per channel, so the expected
    // colour is computed as fractions; whole numbers from 0 to 255 could not express the half
    // exactly.
    EXPECT_EQ(blue.foreground().color(), QColor::fromRgbF(0, 119 / 510.0, 119 / 255.0));

    // Without a font: the text font, built once.
    EXPECT_FALSE(boldItalicGreenAttributes().font().bold());
    EXPECT_TRUE(italicTextAttributes().font().italic());
    EXPECT_EQ(italicTextAttributes().font().family(), textFont().family());
}

TEST(StyleAttributes, ClassicFontNumbersNameFamiliesAtTheRunSize)
{
    struct Case {
        int16_t font;
        QFont::StyleHint hint;
    };
    // The style hint is compared rather than the family, as the families behind the numbers may
    // not be installed. The base has 20 points and the run 10, so a result of 10 shows that the
    // run's size won.
    for (const Case& c :
        { Case { 2, QFont::Serif }, Case { 20, QFont::Serif }, Case { 3, QFont::SansSerif },
            Case { 11, QFont::SansSerif }, Case { 21, QFont::SansSerif },
            Case { 4, QFont::Monospace }, Case { 22, QFont::Monospace } }) {
        const QFont font = fontForStyleRun(baseFont(20), run(c.font, 3, 10));
        EXPECT_EQ(font.styleHint(), c.hint) << c.font;
        EXPECT_EQ(font.pointSizeF(), 10) << c.font;
        EXPECT_TRUE(font.bold() && font.italic()) << c.font;
    }
    // QFontInfo describes the font actually matched, so this needs a fixed-pitch font on the
    // machine.
    EXPECT_TRUE(QFontInfo(fontForStyleRun(std::nullopt, run(4, 0, 10))).fixedPitch());

    // This number stands for one particular family, which can only be expected where it is
    // installed.
    if (QFontDatabase::hasFamily(QStringLiteral("Noto Serif CJK JP"))) {
        EXPECT_EQ(fontForStyleRun(std::nullopt, run(605, 0, 15)).family(),
            QStringLiteral("Noto Serif CJK JP"));
    }
}

TEST(StyleAttributes, OtherFontNumbersKeepTheBaseFontAndItsSize)
{
    // For a number with no family of its own, the run's size of 10 is ignored and the base's 17
    // kept, but the face still applies: 1 makes it bold.
    const QFont font = fontForStyleRun(baseFont(17), run(1000, 1, 10));
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.pointSizeF(), 17);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    // Without a base: the default text font.
    EXPECT_EQ(fontForStyleRun(std::nullopt, run(1, 0, 10)).family(), defaultTextFont().family());
}

TEST(StyleAttributes, StyleRunsCarryColourParagraphAndOnlyAPureShadow)
{
    const RGBColor red { 0xFFFF, 0, 0 };
    const TextStyleAttributes plain = attributesForStyleRun(std::nullopt, run(3, 0, 9, red));
    EXPECT_EQ(plain.character.foreground().color(), colorFromRGBColor(red));
    EXPECT_EQ(plain.character.font().pointSizeF(), 9);
    EXPECT_EQ(plain.paragraph.lineHeightType(), fixedLineParagraphStyle().lineHeightType());
    EXPECT_FALSE(plain.character.hasProperty(kTextShadowProperty));

    EXPECT_TRUE(attributesForStyleRun(std::nullopt, run(3, 16, 9))
                    .character.boolProperty(kTextShadowProperty));
    // 17 is shadow and bold together; the shadow is set only when its bit stands alone.
    EXPECT_FALSE(attributesForStyleRun(std::nullopt, run(3, 17, 9))
                     .character.hasProperty(kTextShadowProperty));

    // A given font wins over the run's number, face and size.
    const TextStyleAttributes given = attributesForStyleRun(baseFont(21), run(3, 1, 9));
    EXPECT_EQ(given.character.font().pointSizeF(), 21);
    EXPECT_FALSE(given.character.font().bold());

    // A text style never decides the font: the base (default text font) does.
    const TextStyle style { 3, 0, 0, 40, red };
    EXPECT_EQ(attributesForTextStyle(style).character.font().family(), defaultTextFont().family());
    // Neither the 3 nor the 40 in the style reaches the font: the base's 8 points come through.
    EXPECT_EQ(attributesForTextStyle(style, baseFont(8)).character.font().pointSizeF(), 8);
}

TEST(StyleAttributes, DrawerStylesTakeTheDrawerSizeOnlyInDrawerMode)
{
    PrivateSettings settings;
    defaultsSetObjectForKey(20, QStringLiteral("search:drawerTextSize"));
    // gTextSize is 13 and the stored drawer size 20, so each result tells which of the two was
    // used.
    const TextSizeState state;
    EXPECT_EQ(drawerAttributesForStyle(1).character.font().pointSizeF(), 13);
    EXPECT_EQ(drawerAttributesForStyle(1000).character.font().pointSizeF(), 13); // style 0
    // The stored size applies only when the place is named in the call.
    EXPECT_EQ(drawerAttributesForStyle(1, std::nullopt, TextPlace::Drawer)
                  .character.font()
                  .pointSizeF(),
        20);
    // Asking for the drawer leaves nothing behind for the next article.
    EXPECT_EQ(drawerAttributesForStyle(1).character.font().pointSizeF(), 13);
}

TEST(StyleAttributes, TextFontReadsThePreferencesAndMapsOsaka)
{
    PrivateSettings settings;
    const TextSizeState state;
    // None stored: the installed family of the system font, at gTextSize, stored from now on.
    const QString system
        = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    // The first call has to find nothing stored, since it writes the font it chose; the last check
    // of this group looks for that stored value.
    EXPECT_EQ(textFont().family(), system);
    EXPECT_EQ(textFont().pointSizeF(), 13);
    EXPECT_TRUE(QFontDatabase::hasFamily(defaultTextFont().family()));
    EXPECT_EQ(defaultTextFont().pointSizeF(), 13);
    EXPECT_TRUE(defaultsObjectForKey(QStringLiteral("word:textFont")).isValid());

    // A stored font keeps its own size.
    QFont osaka(QStringLiteral("Osaka"));
    osaka.setPointSize(30);
    defaultsSetObjectForKey(osaka.toString(), QStringLiteral("word:textFont"));
    // Osaka is replaced by another family, but the stored 30 points are kept rather than
    // gTextSize's 13.
    EXPECT_EQ(textFont().family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(textFont().pointSizeF(), 30);
    EXPECT_EQ(textAttributesWithColor({ 0, 0, 0xFFFF }).font().pointSizeF(), 30);

    // The stored text asks for 9 points in a family that does not exist. The expected 12 is
    // neither that 9 nor gTextSize's 13, so the whole font was replaced and not just its family.
    defaultsSetObjectForKey(QStringLiteral("No Such Family 123,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"),
        QStringLiteral("word:textFont"));
    EXPECT_EQ(defaultTextFont().pointSizeF(), 12); // the system font
}

TEST(StyleAttributes, HtmlIsDecodedInItsEncodingWithTheBaseUrl)
{
    // 8C A9 and 82 E9 are 見 and る in Shift JIS. A hex escape in a C++ literal runs on over every
    // hex digit after it, so a letter from a to f or a digit must not directly follow one.
    const QByteArray html = QByteArrayLiteral("<p><b>\x8C\xA9\x82\xE9</b> to see</p>"); // 見る
    const auto document
        = attributedStringFromHTML(html, Encoding::ShiftJIS, QUrl(QStringLiteral("file:///d/")));
    EXPECT_EQ(document->toPlainText(), QStringLiteral("見る to see"));
    EXPECT_EQ(document->baseUrl(), QUrl(QStringLiteral("file:///d/")));
    EXPECT_EQ(document->defaultFont().family(), defaultTextFont().family());

    // Bytes that are not in the encoding are read as UTF-8.
    EXPECT_EQ(attributedStringFromHTML("<i>\xC3\xA9t\xC3\xA9</i>", Encoding::ISO2022JP, {})
                  ->toPlainText(),
        QStringLiteral("été"));
}

// HTML text keeps the font once inserted into another document (an article made of pieces):
// what names no face, size, weight or slant takes the given font's, what names its own keeps it.
TEST(StyleAttributes, HtmlTextKeepsTheFontInAnotherDocument)
{
    QFont plain(QStringLiteral("monospace"));
    plain.setPointSize(17);
    QFont boldItalic = plain; // a face chosen as "Bold Oblique"
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    // Both faces are needed: with the plain font alone, text that lost the font's bold or italic
    // would still pass.
    for (const QFont& font : { plain, boldItalic }) {
        SCOPED_TRACE(font.toString().toStdString());
        QTextDocument piece;
        piece.setDefaultFont(font);
        piece.setHtml(
            QStringLiteral("<p>plain <b>bold</b> <span style=\"font-family:serif\">serif</span> "
                           "<span style=\"font-size:30pt\">big</span> "
                           "<span style=\"font-weight:normal;font-style:normal\">upright</span>"
                           "</p><h1>heading</h1>"));
        // Has to come after setHtml, which creates the text that is to get the font.
        giveFontToUnstyledText(piece, font);
        QTextDocument article;
        // Differs from the piece's font in family and size. A fragment brings its character
        // formats but not its document's default font, so text without a font of its own would
        // show up here in 9 points.
        article.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 9));
        QTextCursor(&article).insertFragment(QTextDocumentFragment(&piece));

        const auto formatOf = [&](const QString& word) {
            QTextCursor cursor(&article);
            // charFormat() describes the character before the cursor, hence the step past the
            // word's first letter. Only the first match is found, so no word in the table may
            // occur earlier in the text.
            cursor.setPosition(static_cast<int>(article.toPlainText().indexOf(word)) + 1);
            return cursor.charFormat();
        };
        const struct {
            const char* word;
            const char* family;
            double points; // 0: a size of its own, relative to the default
            bool bold;
            bool italic;
        } cases[] = {
            { "plain", "monospace", 17, font.bold(), font.italic() },
            { "bold", "monospace", 17, true, font.italic() },
            { "serif", "serif", 17, font.bold(), font.italic() },
            { "big", "monospace", 30, font.bold(), font.italic() },
            { "upright", "monospace", 17, false, false },
            { "heading", "monospace", 0, true, font.italic() },
        };
        for (const auto& want : cases) {
            SCOPED_TRACE(want.word);
            const QTextCharFormat format = formatOf(QString::fromUtf8(want.word));
            EXPECT_EQ(format.font().family(), QString::fromUtf8(want.family));
            // The heading has a size relative to the default instead of points, so only the
            // presence of that adjustment is checked.
            if (want.points > 0)
                EXPECT_EQ(format.fontPointSize(), want.points);
            else
                EXPECT_TRUE(format.hasProperty(QTextFormat::FontSizeAdjustment));
            EXPECT_EQ(format.font().bold(), want.bold);
            EXPECT_EQ(format.font().italic(), want.italic);
        }
    }
}

TEST(StyleAttributes, LinesOfResultTextShareAHeightButBigHeadingsAreNotClipped)
{
    const QTextBlockFormat paragraph = fixedLineParagraphStyle();
    // A minimum lets a line grow with large text; a fixed height would cut the 72-point heading
    // tested below.
    EXPECT_EQ(paragraph.lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_GT(paragraph.lineHeight(), 0);

    const auto lineHeight = [&paragraph](double points) {
        QTextDocument document;
        QTextCursor cursor(&document);
        // Set before the text goes in, so that the second paragraph, started by the line break,
        // takes the same format.
        cursor.setBlockFormat(paragraph);
        QTextCharFormat format;
        format.setFontPointSize(points);
        cursor.insertText(QStringLiteral("見\n見"), format);
        // Wide enough for one character per line even at 72 points; a wrapped line would add to
        // the distance.
        document.setTextWidth(1000);
        // The distance from one line to the next.
        const QAbstractTextDocumentLayout* layout = document.documentLayout();
        // Blocks follow each other, so the difference of their tops is the full height of the
        // first.
        return layout->blockBoundingRect(document.lastBlock()).top()
            - layout->blockBoundingRect(document.firstBlock()).top();
    };
    EXPECT_EQ(lineHeight(6), lineHeight(8)); // small text takes the common height
    QFont heading = defaultTextFont();
    heading.setPointSize(72);
    // One unit of slack allows for rounding in the layout.
    EXPECT_GE(lineHeight(72), QFontMetricsF(heading).height() - 1);
}
