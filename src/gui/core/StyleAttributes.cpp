/*
 * Builds Qt fonts and text formats from styled-text runs, and writes fonts into HTML documents. A
 * TextStyle, given or taken from a style table, becomes a ScrpSTElement in runOfStyle;
 * attributesForStyleRun adds colour, shadow and paragraph format, and asks fontForStyleRun only
 * when the caller gave no font. Runs outside the classic font numbers use the base font or the one
 * TextFonts gives for the place. The HTML path sets the document's defaults before parsing and
 * fills in the fragments afterwards. The monospace family and the two note formats without a given
 * font are built once and kept.
 */
#include "gui/core/StyleAttributes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/styled/StyleTable.h"
#include "japanese/EncodingConversion.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

namespace {

constexpr uint8_t kFaceBold = 1;
constexpr uint8_t kFaceItalic = 2;
constexpr uint8_t kFaceShadowOnly = 16;

const QColor& noteGreen()
{
    static const QColor color = QColor::fromRgbF(0, 119 / 255.0, 0);
    return color;
}

const QColor& noteBlue()
{
    static const QColor color = QColor::fromRgbF(0, 119 / 510.0, 119 / 255.0);
    return color;
}

QTextCharFormat fontAndColor(const QFont& font, const QColor& color)
{
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

// Notes are set 2 points smaller than text of 12 points and more.
QFont noteFont(QFont font, bool bold)
{
    if (font.pointSizeF() >= 12)
        font.setPointSizeF(font.pointSizeF() - 2);
    font.setBold(bold);
    font.setItalic(true);
    return font;
}

// What a classic font number maps to: generic names are used without asking whether they are
// installed, while the others are checked against the font database first.
struct ClassicFamily {
    QString family;
    QFont::StyleHint hint;
    bool generic; // resolved by the font configuration, always there
};

// The families that stand for the classic font numbers here.
std::optional<ClassicFamily> classicFamily(int16_t fontNumber)
{
    switch (fontNumber) {
    case 2:
    case 20:
        return ClassicFamily { QStringLiteral("serif"), QFont::Serif, true };
    case 3:
    case 11:
    case 21:
        return ClassicFamily { QStringLiteral("sans-serif"), QFont::SansSerif, true };
    case 4:
    case 22:
        return ClassicFamily { QStringLiteral("monospace"), QFont::Monospace, true };
    case 605:
        return ClassicFamily { QStringLiteral("Noto Serif CJK JP"), QFont::Serif, false };
    default:
        return std::nullopt;
    }
}

// The family of monospace runs. "monospace" may resolve to a font that is not fixed-pitch
// (with ghostscript's URW fonts installed): then the system's fixed font, else the first
// fixed-pitch family there is.
QString findFixedPitchFamily()
{
    QFont generic(QStringLiteral("monospace"));
    generic.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font actually matched, not the one asked for, so this tests what
    // would really be drawn.
    if (QFontInfo(generic).fixedPitch())
        return generic.family();
    const QFontInfo system(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (system.fixedPitch())
        return system.family();
    const QStringList families = QFontDatabase::families();
    const auto fixed = std::find_if(families.begin(), families.end(),
        [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    return fixed != families.end() ? *fixed : generic.family();
}

// Looked for once: runs are laid out often.
const QString& fixedPitchFamily()
{
    static const QString family = findFixedPitchFamily();
    return family;
}

// Only switches traits on: a base font that is already bold stays bold for a run whose face is 0.
void applyTraits(QFont& font, uint8_t face)
{
    if (face & kFaceBold)
        font.setBold(true);
    if (face & kFaceItalic)
        font.setItalic(true);
}

// A size of 0 or less leaves the font at the size it has, since Qt takes only positive point
// sizes.
void setRunSize(QFont& font, int16_t size)
{
    if (size > 0)
        font.setPointSizeF(size);
}

// Copies the four fields that decide the look; the rest of the run keeps its initial values.
ScrpSTElement runOfStyle(const TextStyle& style)
{
    ScrpSTElement run;
    run.scrpFont = style.font;
    run.scrpFace = style.face;
    run.scrpSize = style.size;
    run.scrpColor = style.color;
    return run;
}

} // namespace

QColor colorFromRGBColor(const RGBColor& color)
{
    return QColor::fromRgba64(color.red, color.green, color.blue);
}

RGBColor rgbColorFromNSColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    const QRgba64 rgb = color.toRgb().rgba64();
    return { rgb.red(), rgb.green(), rgb.blue() };
}

Rect rectFromNSRect(const QRectF& rect)
{
    const auto edge = [](double value) {
        return static_cast<int16_t>(static_cast<int64_t>(std::trunc(value)));
    };
    // QRectF's bottom and right are the origin plus the size, without the minus one of QRect: 20.2
    // + 5 = 25.2 gives 25.
    return { edge(rect.top()), edge(rect.left()), edge(rect.bottom()), edge(rect.right()) };
}

QTextCharFormat textAttributesWithColor(const RGBColor& color)
{
    return fontAndColor(textFont(), colorFromRGBColor(color));
}

QTextCharFormat boldItalicGreenAttributes(const std::optional<QFont>& font)
{
    if (font)
        return fontAndColor(noteFont(*font, true), noteGreen());
    // Built from the textFont of the first call, so a font chosen later does not reach this
    // format.
    static const QTextCharFormat shared = fontAndColor(textFont(), noteGreen());
    return shared;
}

QTextCharFormat italicTextAttributes(const std::optional<QFont>& font)
{
    if (font)
        return fontAndColor(noteFont(*font, false), noteBlue());
    static const QTextCharFormat shared = [] {
        QFont italic = textFont();
        italic.setItalic(true);
        return fontAndColor(italic, noteBlue());
    }();
    return shared;
}

QFont fontForStyleRun(const std::optional<QFont>& base, const ScrpSTElement& run, TextPlace place)
{
    if (const std::optional<ClassicFamily> classic = classicFamily(run.scrpFont)) {
        if (classic->generic || QFontDatabase::hasFamily(classic->family)) {
            // Monospace runs take the family checked for fixed pitch, as the plain "monospace"
            // alias may resolve to a proportional font.
            QFont font(classic->hint == QFont::Monospace ? fixedPitchFamily() : classic->family);
            font.setStyleHint(classic->hint);
            applyTraits(font, run.scrpFace);
            setRunSize(font, run.scrpSize);
            return font;
        }
        // Reached only for font number 605 when its family is not installed, because the generic
        // families skip the check above.
        QFont fallback(QStringLiteral("sans-serif"));
        fallback.setStyleHint(QFont::SansSerif);
        setRunSize(fallback, run.scrpSize);
        return fallback;
    }
    // The run's size is left unused here: a run of 9 points on a 14-point base stays at 14.
    QFont font = base ? *base : defaultTextFont(place);
    applyTraits(font, run.scrpFace);
    return font;
}

TextStyleAttributes attributesForStyleRun(
    const std::optional<QFont>& font, const ScrpSTElement& run, TextPlace place)
{
    TextStyleAttributes attributes;
    // A given font is taken as it stands: the run's number, face bits and size do not change it,
    // and only the colour still comes from the run.
    attributes.character = fontAndColor(
        font ? *font : fontForStyleRun(std::nullopt, run, place), colorFromRGBColor(run.scrpColor));
    if (run.scrpFace == kFaceShadowOnly)
        attributes.character.setProperty(kTextShadowProperty, true);
    attributes.paragraph = fixedLineParagraphStyle(place);
    return attributes;
}

TextStyleAttributes attributesForTextStyle(const TextStyle& style, const std::optional<QFont>& base)
{
    // Since a font is always passed, the style contributes just its colour and, for the
    // shadow-only face, the shadow.
    return attributesForStyleRun(base ? *base : defaultTextFont(), runOfStyle(style));
}

TextStyleAttributes drawerAttributesForStyle(
    int n, const std::optional<QFont>& font, TextPlace place)
{
    // The fields are copied into the run while the temporary table is still alive, so nothing
    // refers to it afterwards.
    ScrpSTElement run = runOfStyle(CStyleTable().GetStyle(n));
    // The size counts only when no font is given and the style has a classic font number; a stored
    // 0 or less leaves the size to setRunSize's rule.
    if (place == TextPlace::Drawer) {
        run.scrpSize
            = static_cast<int16_t>(defaultsIntegerForKey(QStringLiteral("search:drawerTextSize")));
    }
    return attributesForStyleRun(font, run, place);
}

std::unique_ptr<QTextDocument> attributedStringFromHTML(
    const QByteArray& html, CFStringEncoding encoding, const QUrl& baseUrl, TextPlace place)
{
    const std::optional<QString> text
        = createCFStringFromBytes(html.constData(), html.size(), encoding);
    auto document = std::make_unique<QTextDocument>();
    const QFont font = defaultTextFont(place);
    // Font and base URL are set before the HTML so that parsing and links start from them; the
    // fragments can be filled only once setHtml has made them.
    document->setDefaultFont(font);
    document->setBaseUrl(baseUrl);
    document->setHtml(text ? *text : QString::fromUtf8(html));
    giveFontToUnstyledText(*document, font);
    return document;
}

// Works in two passes: the first notes for each fragment the properties its format lacks, the
// second merges just those. For a fragment of <b>x</b> the weight is present, so family, size and
// slant are added and the bold stays.
void giveFontToUnstyledText(QTextDocument& document, const QFont& font)
{
    // A range of document positions, end exclusive, with a format that holds only the properties
    // to add.
    struct Fill {
        int start;
        int end;
        QTextCharFormat missing;
    };
    // Gathered first: merging formats joins fragments under the iteration.
    std::vector<Fill> fills;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QTextCharFormat missing;
            // Either property counts as a named family, since a format can carry a list of
            // families or a single name.
            if (!format.hasProperty(QTextFormat::FontFamilies)
                && !format.hasProperty(QTextFormat::FontFamily))
                missing.setFontFamilies(font.families().isEmpty() ? QStringList { font.family() }
                                                                  : font.families());
            // A relative size counts as a size of its own: adding a point size would flatten
            // headings to body text.
            if (!format.hasProperty(QTextFormat::FontPointSize)
                && !format.hasProperty(QTextFormat::FontPixelSize)
                && !format.hasProperty(QTextFormat::FontSizeAdjustment))
                missing.setFontPointSize(font.pointSizeF());
            // A bold or slanted face is chosen as a whole: <b> and <i> keep their own.
            if (!format.hasProperty(QTextFormat::FontWeight))
                missing.setFontWeight(font.weight());
            if (!format.hasProperty(QTextFormat::FontItalic))
                missing.setFontItalic(font.italic());
            if (!missing.properties().isEmpty())
                fills.push_back({ fragment.position(), fragment.position() + fragment.length(),
                    std::move(missing) });
        }
    }
    QTextCursor cursor(&document);
    // The ranges gathered earlier stay valid because merging changes formats, not the text or its
    // positions.
    for (const Fill& fill : fills) {
        cursor.setPosition(fill.start);
        cursor.setPosition(fill.end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(fill.missing);
    }
}
