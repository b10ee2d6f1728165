/*
 * Carries attributed text into Qt documents and back, and cuts it to a width. Going in, each run's
 * attributes become a character format merged over the base, and object characters with picture
 * data become images; going out, each fragment's format is read back into attributes. The custom
 * map travels whole as a format property, which is what lets pictures and e-book styles survive
 * both ways. Pictures are also held in a table shared by all documents, filled on insertion and
 * read by Qt's default resource provider.
 */
#include "gui/core/AttributedTextDocument.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include "japanese/EncodingConversion.h"
#include "gui/core/StyleAttributes.h"

namespace {

const QString kShadowKey = QStringLiteral("shadow");
// E-book text marks emphasis by an underline style and raises or lowers runs by points.
const QString kUnderlineKey = QStringLiteral("underline");
const QString kBaselineOffsetKey = QStringLiteral("baselineOffset");
constexpr double kPercent = 100;
constexpr char16_t kEllipsis = u'\u2026';
// E-book pictures and gaiji glyphs: the object character carries the picture's bytes; a graphic
// also carries where it lies in its book.
const QString kImageDataKey = QStringLiteral("imageData");
const QString kBookImageKey = QStringLiteral("ebImage");
constexpr char16_t kObjectCharacter = u'\uFFFC';

// Qt ends paragraphs at line feeds only; the engine's text may end lines with a lone CR.
QString withParagraphBreaks(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character replaces one, so run offsets taken from the original text still fit. A CR
        // followed by a line feed is left alone, since changing it would make two breaks out of
        // one.
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            text[i] = u'\n';
    }
    return text;
}

// Attributes only add to the base font: a run without bold does not take bold away from a bold
// base.
QFont fontOfAttributes(QFont font, const TextAttributes& attributes)
{
    if (!attributes.fontFamily.isEmpty())
        font.setFamily(attributes.fontFamily);
    if (attributes.pointSize > 0)
        font.setPointSizeF(attributes.pointSize);
    if (attributes.bold)
        font.setBold(true);
    if (attributes.italic)
        font.setItalic(true);
    return font;
}

} // namespace

// Properties are set only for attributes that have a value, because a merge overwrites whatever
// the format contains. An unset colour or size must therefore be absent rather than set to a
// default.
QTextCharFormat charFormatFromAttributes(const TextAttributes& attributes)
{
    QTextCharFormat format;
    if (!attributes.fontFamily.isEmpty())
        format.setFontFamilies(QStringList { attributes.fontFamily });
    if (attributes.pointSize > 0)
        format.setFontPointSize(attributes.pointSize);
    if (attributes.bold)
        format.setFontWeight(QFont::Bold);
    if (attributes.italic)
        format.setFontItalic(true);
    if (attributes.superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (attributes.color)
        format.setForeground(colorFromRGBColor(*attributes.color));
    if (attributes.background)
        format.setBackground(colorFromRGBColor(*attributes.background));
    if (!attributes.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(attributes.link);
    }
    if (!attributes.custom.isEmpty()) {
        // The map is kept whole for the way back; the shadow, underline and offset set below are
        // derived from it for drawing.
        format.setProperty(kCustomAttributesProperty, attributes.custom);
        if (attributes.custom.value(kShadowKey).toBool())
            format.setProperty(kTextShadowProperty, true);
        if (attributes.custom.value(kUnderlineKey).toInt() > 0)
            format.setFontUnderline(true);
        if (const QVariant offset = attributes.custom.value(kBaselineOffsetKey); offset.isValid()) {
            // Qt takes the offset as a percentage of the font's size.
            const double size
                = attributes.pointSize > 0 ? attributes.pointSize : QFont().pointSizeF();
            // An offset of 3 points on a 12-point run gives 25, and -3 gives -25. A run without a
            // size of its own is reckoned against the application's default font.
            format.setBaselineOffset(offset.toDouble() / size * kPercent);
        }
    }
    return format;
}

// Underline and baseline offset are not read from their own properties, as the custom map already
// holds the values they were made from.
TextAttributes attributesFromCharFormat(const QTextCharFormat& format)
{
    TextAttributes attributes;
    // Only the first family is kept; value(0) gives an empty string when there is none.
    attributes.fontFamily = format.fontFamilies().toStringList().value(0);
    if (format.hasProperty(QTextFormat::FontPointSize))
        attributes.pointSize = format.fontPointSize();
    // Any weight from Bold up counts, so Black becomes plain bold on the way back, while DemiBold
    // is not bold.
    attributes.bold
        = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::Bold;
    attributes.italic = format.fontItalic();
    attributes.superscript = format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    // Without the property test an unset brush would still yield a colour, and the text would no
    // longer inherit one.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        attributes.color = rgbColorFromNSColor(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        attributes.background = rgbColorFromNSColor(format.background().color());
    if (format.isAnchor())
        attributes.link = format.anchorHref();
    attributes.custom = format.property(kCustomAttributesProperty).toMap();
    // A shadow set directly on the format enters the map here. An entry already in the map is left
    // as it is, even when it says false.
    if (format.boolProperty(kTextShadowProperty) && !attributes.custom.contains(kShadowKey))
        attributes.custom.insert(kShadowKey, true);
    return attributes;
}

namespace {

// Pictures outlive the document they were read into: views copy text between documents, which
// does not carry resources, so every document finds them here by name. Main thread only.
const QString kPictureScheme = QStringLiteral("yomira-picture");
constexpr qsizetype kMaxRememberedPictures = 512;

QHash<QString, QImage>& rememberedPictures()
{
    static QHash<QString, QImage> pictures;
    // The static initialiser installs the provider once, on the first call. As rememberPicture
    // comes through here, the provider is in place before a picture's name gets into a document.
    // It is a process-wide setting, so another call to setDefaultResourceProvider would replace
    // it.
    static const bool provided = [] {
        QTextDocument::setDefaultResourceProvider([](const QUrl& url) -> QVariant {
            if (url.scheme() != kPictureScheme)
                return {};
            return pictures.value(url.toString());
        });
        return true;
    }();
    Q_UNUSED(provided);
    return pictures;
}

void rememberPicture(const QString& name, const QImage& image)
{
    QHash<QString, QImage>& pictures = rememberedPictures();
    // A full table is emptied as a whole rather than entry by entry. A name already present does
    // not grow it and so does not trigger this.
    if (pictures.size() >= kMaxRememberedPictures && !pictures.contains(name))
        pictures.clear();
    pictures.insert(name, image);
}

// The picture of an object character in the run's format: a graphic at its own size, a gaiji
// glyph at the height of the text; a note in its place when the picture cannot be read.
void insertPicture(QTextCursor& cursor, const QVariantMap& custom, const QTextCharFormat& format)
{
    const QByteArray data = custom.value(kImageDataKey).toByteArray();
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
        cursor.insertText(QCoreApplication::translate("Yomira", "[picture not available]"), format);
        return;
    }
    // The name is made from a hash of the bytes, so the same picture met again shares one entry
    // and one resource name.
    const QString name = QStringLiteral("%1:%2").arg(kPictureScheme,
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
    rememberPicture(name, image);
    // The document gets its own copy of the resource as well and does not depend on the shared
    // table, which may be emptied.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat picture;
    // The merge brings in the run's link and its custom map, picture bytes included;
    // attributesFromCharFormat later finds them there.
    picture.merge(format);
    picture.setName(name);
    // The book image key marks a graphic, which keeps its own size. A glyph is scaled in
    // proportion: 32 by 16 pixels at a text height of 20 becomes 40 by 20.
    if (!custom.contains(kBookImageKey) && image.height() > 0) {
        const double height = QFontMetricsF(format.font()).height();
        picture.setHeight(height);
        picture.setWidth(height * image.width() / image.height());
    }
    cursor.insertImage(picture);
}

} // namespace

void insertAttributedText(
    QTextCursor& cursor, const AttributedText& text, const QTextCharFormat& base)
{
    const QString characters = withParagraphBreaks(text.text());
    for (const AttributedText::Run& run : text.runs()) {
        QTextCharFormat format = base;
        format.merge(charFormatFromAttributes(run.attributes));
        const QString piece = characters.mid(run.start, run.length);
        const QVariantMap& custom = run.attributes.custom;
        // Either key is enough. A run with the book key but no data also goes on to insertPicture,
        // where its object characters turn into the note.
        if (!custom.contains(kImageDataKey) && !custom.contains(kBookImageKey)) {
            cursor.insertText(piece, format);
            continue;
        }
        qsizetype from = 0;
        // Text and pictures alternate: for "a", an object character and "b", this inserts "a" and
        // the picture, and the line after the loop adds "b". Several object characters in one run
        // all show the same picture, since the data belongs to the run.
        for (qsizetype at = piece.indexOf(kObjectCharacter); at >= 0;
             at = piece.indexOf(kObjectCharacter, from)) {
            cursor.insertText(piece.mid(from, at - from), format);
            insertPicture(cursor, custom, format);
            from = at + 1;
        }
        cursor.insertText(piece.mid(from), format);
    }
}

std::unique_ptr<QTextDocument> documentFromAttributedText(const AttributedText& text)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    insertAttributedText(cursor, text);
    return document;
}

AttributedText attributedTextFromDocument(const QTextDocument& document)
{
    AttributedText text;
    TextAttributes last;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The break between blocks takes the attributes of the fragment before it, so it does not
        // split a run; before the first fragment they are the defaults.
        if (block != document.begin())
            text.append(QStringLiteral("\n"), last);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            last = attributesFromCharFormat(fragment.fragment().charFormat());
            // An image's fragment text is the object character, so with its custom map the picture
            // can be inserted again from the result.
            text.append(fragment.fragment().text(), last);
        }
    }
    return text;
}

namespace Strings {

void appendString(QTextDocument& document, const QString& string, const QTextCharFormat& format)
{
    if (string.isNull())
        return;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(string, format);
}

void appendCString(QTextDocument& document, const char* bytes, CFStringEncoding encoding,
    const QTextCharFormat& format)
{
    if (!bytes)
        return;
    if (const std::optional<QString> string
        = createCFStringFromBytes(bytes, static_cast<int64_t>(std::strlen(bytes)), encoding))
        appendString(document, *string, format);
}

void appendUTF8String(QTextDocument& document, const char* bytes, const QTextCharFormat& format)
{
    appendCString(document, bytes, Encoding::UTF8, format);
}

double lineSpacingInRange(const QTextDocument& document, TextRange range)
{
    // A negative location means the first paragraph. One past the end finds no block, whose
    // default format leads to 1.0.
    const QTextBlockFormat format
        = document.findBlock(static_cast<int>(std::max<int64_t>(range.location, 0))).blockFormat();
    // Other height types hold different measures, such as a percentage, and must not be read as
    // points.
    const double spacing = format.lineHeightType() == QTextBlockFormat::LineDistanceHeight
        ? format.lineHeight()
        : 0.0;
    return spacing < 1.0 ? 1.0 : spacing;
}

void setLineSpacing(QTextDocument& document, double spacing)
{
    QTextBlockFormat format;
    format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    // This replaces each paragraph's format instead of merging into it, so alignment and margins
    // have to be set after this call to last.
    cursor.setBlockFormat(format);
    setWordWrap(document);
}

void setWordWrap(QTextDocument& document)
{
    // Starting from the current option keeps its other settings, such as alignment and tab stops.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
}

} // namespace Strings

namespace Truncate {

// Each run is measured in its own font and the widths are added up.
double widthOfAttributedText(const AttributedText& text, const QFont& baseFont)
{
    double width = 0;
    for (const AttributedText::Run& run : text.runs()) {
        width += QFontMetricsF(fontOfAttributes(baseFont, run.attributes))
                     .horizontalAdvance(text.text().mid(run.start, run.length));
    }
    return width;
}

AttributedText truncateForWidth(const AttributedText& text, int width, const QFont& baseFont)
{
    if (widthOfAttributedText(text, baseFont) <= width)
        return text;
    // Each pass keeps one character less before the ellipsis, never half a surrogate pair.
    qsizetype keep = std::max<qsizetype>(text.length() - 2, 0);
    // The loop ends because keep falls with each pass and 0 returns at once, even if the ellipsis
    // alone is wider than the limit.
    while (true) {
        // text[keep] is the first unit left out; if it is a low surrogate, its high half would
        // stay behind. With "ab", a surrogate pair and "c", keep starts at 3, on the low half, and
        // drops to 2, giving "ab…".
        if (keep > 0 && text.text()[keep].isLowSurrogate())
            --keep;
        AttributedText candidate = text.mid(0, keep);
        // The index refers to the original text, where keep is the first character replaced.
        candidate.append(QString(kEllipsis), text.attributesAt(keep));
        if (keep == 0 || widthOfAttributedText(candidate, baseFont) <= width)
            return candidate;
        --keep;
    }
}

} // namespace Truncate
