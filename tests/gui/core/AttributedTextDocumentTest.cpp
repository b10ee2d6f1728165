/*
 * Checks the conversion between AttributedText and QTextDocument in both directions, and the
 * helpers that append strings, set line spacing and cut text to a width. The first tests turn
 * attributes into character formats and back, then whole texts into documents and back, expecting
 * equality. The truncation tests measure with the same font they truncate with, so they hold no
 * pixel widths of their own. The last test follows embedded pictures into a second document, where
 * only what the text itself carries is available.
 */
#include "gui/core/AttributedTextDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include "gui/core/GuiTestSupport.h"
#include "gui/core/StyleAttributes.h"

namespace {

// Sets attributes of many kinds at once, so that a round trip losing one of them fails the
// comparison. The background is black on purpose: a colour of all zeros must stay distinct from no
// colour. The green of 0x8000 would come back as 0x8080 if it were narrowed to 8 bits and widened
// again by repeating the byte.
TextAttributes richAttributes()
{
    TextAttributes attributes;
    attributes.fontFamily = QStringLiteral("DejaVu Serif");
    attributes.pointSize = 15;
    attributes.bold = true;
    attributes.italic = true;
    attributes.superscript = true;
    attributes.color = RGBColor { 0xFFFF, 0x8000, 0 };
    attributes.background = RGBColor { 0, 0, 0 };
    attributes.link = QStringLiteral("yomira:pos/v1");
    attributes.custom.insert(QStringLiteral("shadow"), true);
    attributes.custom.insert(QStringLiteral("dictionary"), 7);
    return attributes;
}

// Width tests must pass this one font both to the measuring and to the truncating call, or their
// limits would not match.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    return font;
}

} // namespace

TEST(AttributedTextDocument, AttributesSurviveTheRoundTripThroughAFormat)
{
    // The default attributes take the trip as well: what was unset must come back unset, not as a
    // default value.
    for (const TextAttributes& attributes : { TextAttributes {}, richAttributes() }) {
        const QTextCharFormat format = charFormatFromAttributes(attributes);
        EXPECT_EQ(attributesFromCharFormat(format), attributes);
    }
    const QTextCharFormat format = charFormatFromAttributes(richAttributes());
    EXPECT_TRUE(format.isAnchor());
    EXPECT_TRUE(format.boolProperty(kTextShadowProperty));
    EXPECT_EQ(format.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // Underlines and baseline offsets (points, up positive) of e-book text.
    TextAttributes marked;
    marked.pointSize = 10;
    marked.custom.insert(QStringLiteral("underline"), 1);
    // Qt holds the offset relative to the font size, so the conversion needs the point size: -2 of
    // 10 points is -20 percent, and on the way back -20 percent of 10 is -2.0 again.
    marked.custom.insert(QStringLiteral("baselineOffset"), -2.0);
    const QTextCharFormat markedFormat = charFormatFromAttributes(marked);
    EXPECT_TRUE(markedFormat.fontUnderline());
    EXPECT_DOUBLE_EQ(markedFormat.baselineOffset(), -20); // percent of the size
    EXPECT_EQ(attributesFromCharFormat(markedFormat), marked);
    // Unset attributes leave the format empty, so they inherit.
    EXPECT_TRUE(charFormatFromAttributes({}).properties().isEmpty());
}

TEST(AttributedTextDocument, TextGoesIntoADocumentAndBackRunByRun)
{
    TextAttributes bold;
    bold.bold = true;
    AttributedText text;
    text.append(QStringLiteral("見る"), bold);
    // The line break falls inside the plain run, so the document holds that run in two blocks.
    // Coming back, the break must be a "\n" again and both halves must carry the same attributes
    // for the texts to be equal.
    text.append(QStringLiteral(" to see\nline two"));
    const auto document = documentFromAttributedText(text);
    EXPECT_EQ(document->blockCount(), 2);
    EXPECT_EQ(attributedTextFromDocument(*document), text);

    // A lone CR ends a paragraph too, keeping positions; CR LF is left to Qt.
    const auto crDocument = documentFromAttributedText(AttributedText(QStringLiteral("a\rb")));
    EXPECT_EQ(crDocument->blockCount(), 2);
    EXPECT_EQ(crDocument->toPlainText(), QStringLiteral("a\nb"));
}

TEST(AttributedTextDocument, InsertingMergesRunsOverTheBaseFormatAtTheCursor)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("[]"));
    // Between the brackets, so the insertion happens in the middle of existing text.
    cursor.setPosition(1);
    QTextCharFormat base;
    base.setFontUnderline(true);
    TextAttributes red;
    red.color = RGBColor { 0xFFFF, 0, 0 };
    insertAttributedText(cursor, AttributedText(QStringLiteral("x"), red), base);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("[x]"));
    QTextCursor probe(&document);
    // QTextCursor::charFormat describes the character before the cursor, so position 2 reads the
    // format of the "x". It must show both the underline of the base and the red of the run.
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().fontUnderline());
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::red));
}

TEST(AttributedTextDocument, AppendingStringsSkipsWhatDoesNotConvert)
{
    QTextDocument document;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    Strings::appendString(document, QStringLiteral("a"), bold);
    Strings::appendString(document, QString(), bold);
    Strings::appendCString(document, "\x8C\xA9", Encoding::ShiftJIS, {}); // 見
    // 0x81 is a lead byte that needs a second one. The string adds nothing at all, not even a
    // replacement character.
    Strings::appendCString(document, "\x81", Encoding::ShiftJIS, {}); // half a character
    Strings::appendUTF8String(document, "\xC3\xA9", {});
    Strings::appendUTF8String(document, "\xC3", {}); // not UTF-8
    Strings::appendUTF8String(document, nullptr, {});
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a見é"));
    QTextCursor cursor(&document);
    // Position 1 reads the format of the "a", which must still be bold after the later appends
    // with an empty format.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST(AttributedTextDocument, LineSpacingIsAtLeastOneAndAppliesToEveryParagraph)
{
    QTextDocument document(QStringLiteral("one\ntwo"));
    EXPECT_EQ(Strings::lineSpacingInRange(document, { 0, 3 }), 1.0);
    Strings::setLineSpacing(document, 4.5);
    // "one" takes positions 0 to 2 and its paragraph end 3, so position 5 lies in "two". The value
    // read there shows that the spacing reached the second paragraph.
    EXPECT_EQ(Strings::lineSpacingInRange(document, { 5, 1 }), 4.5);
    EXPECT_EQ(document.begin().blockFormat().lineHeight(), 4.5);
    EXPECT_EQ(document.defaultTextOption().wrapMode(), QTextOption::WordWrap);
    Strings::setLineSpacing(document, 0.5);
    // 0.5 is below the minimum and reads back as 1.0. The range is empty here, and still gives the
    // spacing of the paragraph it stands in.
    EXPECT_EQ(Strings::lineSpacingInRange(document, { 0, 0 }), 1.0);
}

TEST(AttributedTextDocument, TruncationKeepsTheLongestStartThatFitsWithAnEllipsis)
{
    const QFont font = testFont();
    const AttributedText text(QStringLiteral("abcdefghij"));
    const double fullWidth = Truncate::widthOfAttributedText(text, font);

    // The cast drops the fraction of the width, so 1 is added to leave room for the whole text,
    // which must then come back unchanged and without an ellipsis.
    EXPECT_EQ(Truncate::truncateForWidth(text, static_cast<int>(fullWidth) + 1, font), text);

    const AttributedText cut
        = Truncate::truncateForWidth(text, static_cast<int>(fullWidth / 2), font);
    EXPECT_TRUE(cut.text().endsWith(u'\u2026'));
    EXPECT_LE(Truncate::widthOfAttributedText(cut, font), fullWidth / 2);
    // One more character would not have fitted.
    const QString longer = text.text().left(cut.length()) + QChar(0x2026);
    // The length of the cut includes its ellipsis, so taking that many characters of the text
    // gives one more than was kept: for "abcd…", of length 5, the longer string is "abcde…". It is
    // compared with the whole number that was passed as the limit, not with the exact half.
    EXPECT_GT(Truncate::widthOfAttributedText(AttributedText(longer), font),
        static_cast<int>(fullWidth / 2));
    // Without its ellipsis the cut must be an unchanged start of the text.
    EXPECT_TRUE(text.text().startsWith(cut.text().chopped(1)));

    // Down to the ellipsis alone, however wide it is.
    EXPECT_EQ(Truncate::truncateForWidth(text, 0, font).text(), QStringLiteral("\u2026"));
    EXPECT_EQ(Truncate::truncateForWidth(AttributedText(QStringLiteral("a")), 0, font).text(),
        QStringLiteral("\u2026"));
}

TEST(AttributedTextDocument, TheEllipsisTakesTheAttributesOfTheFirstCharacterItReplaces)
{
    TextAttributes bold;
    bold.bold = true;
    AttributedText text(QStringLiteral("abc"));
    text.append(QStringLiteral("DEFGHIJKLMNOP"), bold);
    const QFont font = testFont();
    // The limit is the width of "abcDEF". The ellipsis needs part of that room, so the cut falls
    // among the bold capitals and the first character replaced is bold, while the text itself
    // starts plain.
    const AttributedText cut = Truncate::truncateForWidth(
        text, static_cast<int>(Truncate::widthOfAttributedText(text.mid(0, 6), font)), font);
    ASSERT_TRUE(cut.text().endsWith(u'\u2026'));
    EXPECT_TRUE(cut.attributesAt(cut.length() - 1).bold);
    EXPECT_FALSE(cut.attributesAt(0).bold);

    // A surrogate pair is never cut in half.
    const AttributedText emoji(QStringLiteral("ab\U0001F600\U0001F600\U0001F600"));
    // Small steps of width move the cut through the text, so that some limits would fall between
    // the halves of a pair. Each emoji here is 0xD83D followed by a second unit, so a kept part
    // ending in 0xD83D would have lost its other half. Results without an ellipsis are the whole
    // text and need no check.
    for (int width = 0; width < 80; width += 3) {
        const QString result = Truncate::truncateForWidth(emoji, width, font).text();
        if (result.endsWith(u'\u2026')) {
            EXPECT_FALSE(result.chopped(1).endsWith(QChar(0xD83D))) << width;
        }
    }
}

using namespace Qt::StringLiterals;

namespace {

// Encodes a plain red image of the given size in memory. The format is named because a buffer has
// no file suffix to take it from, and the buffer must be open for writing before the save.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(AttributedTextDocument, ObjectCharactersWithPictureDataBecomePicturesOrANote)
{
    // One run of text whose characters all carry the same custom attributes, with what should
    // become of it. Since "a", "b" or "x" can share the attributes of the picture, ordinary
    // characters in such a run must stay text.
    struct Case {
        const char* name;
        QVariantMap custom;
        QString text;
        int pictures; // drawable in a document the text is copied into
        QString plain; // the text with pictures as U+FFFC
    };
    const QByteArray picture = pngOf({ 30, 20 });
    // The presence of the "ebImage" key, even with an empty map, marks a graphic; the glyph case
    // leaves it out. That difference decides which height is expected below.
    const QVariantMap graphic { { u"imageData"_s, picture }, { u"ebImage"_s, QVariantMap {} } };
    const QVariantMap glyph { { u"imageData"_s, pngOf({ 16, 16 }) } };
    const QVariantMap broken { { u"imageData"_s, QByteArray("not a picture") },
        { u"ebImage"_s, QVariantMap {} } };
    const QVariantMap missing { { u"ebImage"_s, QVariantMap {} } };
    for (const Case& c : {
             Case { "graphic", graphic, u"\uFFFC\r図"_s, 1, u"\uFFFC\n図"_s },
             Case { "two glyphs in one run", glyph, u"a\uFFFC\uFFFCb"_s, 2, u"a\uFFFC\uFFFCb"_s },
             Case { "unreadable data", broken, u"\uFFFC"_s, 0, u"[picture not available]"_s },
             Case { "no data", missing, u"x\uFFFC"_s, 0, u"x[picture not available]"_s },
         }) {
        TextAttributes attributes;
        attributes.custom = c.custom;
        const std::unique_ptr<QTextDocument> made
            = documentFromAttributedText(AttributedText(c.text, attributes));
        EXPECT_EQ(made->toPlainText(), c.plain) << c.name;
        // Views copy text between documents, which leaves the resources behind.
        QTextDocument copy;
        // Nothing is registered with the copy, so the image name in the format has to be enough
        // for it to find the picture.
        QTextCursor(&copy).insertFragment(QTextDocumentFragment(made.get()));
        // Adds up characters, not fragments: two equal glyphs side by side may form one fragment
        // of length 2 and still count as 2.
        int pictures = 0;
        for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                // The note that replaces an unusable picture is ordinary text and is passed over
                // here, which leaves the count at 0 for those cases.
                if (!format.isImageFormat())
                    continue;
                const QTextImageFormat image = format.toImageFormat();
                // Equal neighbours share one fragment.
                if (!copy.resource(QTextDocument::ImageResource, QUrl(image.name()))
                         .value<QImage>()
                         .isNull())
                    pictures += it.fragment().length();
                // A glyph stands at the height of the text; a graphic at its own size.
                if (c.custom.contains(u"ebImage"_s))
                    EXPECT_EQ(image.height(), 0) << c.name;
                else
                    EXPECT_GT(image.height(), 0) << c.name;
            }
        }
        EXPECT_EQ(pictures, c.pictures) << c.name;
    }
}
