#pragma once

// Result text styles (font number, face bits, size and 16-bit colour of the styled-text runs)
// as Qt text formats and fonts; conversions between the 16-bit colour and QColor; the fixed
// formats of notes in result text; and rich text from HTML bytes. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QUrl>

#include "engine/styled/StyledText.h"
#include "japanese/EncodingTable.h"
#include "util/containers/Rect.h"
#include "gui/core/TextPlace.h"
#include "util/text/RGBColor.h"

class QTextDocument;

// Character-format property that marks text drawn with the shared text shadow
// (sharedTextShadow); a bool.
inline constexpr int kTextShadowProperty = QTextFormat::UserProperty + 1;

// The formats of a piece of result text: font, colour and shadow of its characters, and the
// format of the block it sits in.
struct TextStyleAttributes {
    QTextCharFormat character;
    QTextBlockFormat paragraph;
};

// Opaque colour with each component / 65535: (0xFFFF, 0x8000, 0) is orange.
QColor colorFromRGBColor(const RGBColor& color);
inline QColor rgbColorToNSColor(const RGBColor& color)
{
    return colorFromRGBColor(color);
}
// Components times 65535, truncated; 0, 0, 0 for an invalid colour. White gives 65535 each.
RGBColor rgbColorFromNSColor(const QColor& color);

// Top = minimum y, left = minimum x, bottom and right the maxima, each truncated toward zero
// to 16 bits: origin (10.7, 20.2), size 5 x 5 gives 20, 10, 25, 15.
Rect rectFromNSRect(const QRectF& rect);

// textFont in the colour.
QTextCharFormat textAttributesWithColor(const RGBColor& color);

// Notes: bold italic in green (0, 119/255, 0), or italic in blue (0, 119/510, 119/255). A
// given font of 12 points or more is made 2 points smaller (14 gives 12, 11 stays 11). Without
// a font: textFont, plain for the green notes and italic for the blue ones, at its own size
// (built on first use and kept).
QTextCharFormat boldItalicGreenAttributes(const std::optional<QFont>& font = std::nullopt);
QTextCharFormat italicTextAttributes(const std::optional<QFont>& font = std::nullopt);

// The font of a run. Face bit 1 asks for bold, bit 2 for italic. Font numbers 2 and 20 are
// serif, 3, 11 and 21 sans-serif, 4 and 22 monospace, 605 "Noto Serif CJK JP", each at the
// run's size; any other number is the base font (defaultTextFont of the place when none is
// given) with the
// traits, at the base font's size. A family that is not installed gives sans-serif at the
// run's size.
QFont fontForStyleRun(const std::optional<QFont>& base, const ScrpSTElement& run,
    TextPlace place = TextPlace::Article);

// The run's colour, the given font (else fontForStyleRun), fixedLineParagraphStyle of the place
// and, for
// the face exactly 16, the text shadow (face 17 gets none).
TextStyleAttributes attributesForStyleRun(const std::optional<QFont>& font,
    const ScrpSTElement& run, TextPlace place = TextPlace::Article);

// attributesForStyleRun of a run in the style, with defaultTextFont for a missing base: the
// font of the style itself never decides the font.
TextStyleAttributes attributesForTextStyle(
    const TextStyle& style, const std::optional<QFont>& base = std::nullopt);

// Style n of a default style table (style 0 for n outside it); in the drawer its size is
// "search:drawerTextSize".
TextStyleAttributes drawerAttributesForStyle(int n, const std::optional<QFont>& font = std::nullopt,
    TextPlace place = TextPlace::Article);

// Gives the font's face, size, weight and slant to the text whose formats name none (a
// heading's relative size stays): a document's default font stays behind when its text is
// inserted into another document, as every article's pieces are. <p>to eat</p> comes out in
// the font; <b> keeps bold.
void giveFontToUnstyledText(QTextDocument& document, const QFont& font);

// A rich-text document of the HTML bytes in the encoding (read as UTF-8 when they do not
// convert), in defaultTextFont of the place, with relative links resolved against the base URL.
std::unique_ptr<QTextDocument> attributedStringFromHTML(const QByteArray& html,
    CFStringEncoding encoding, const QUrl& baseUrl, TextPlace place = TextPlace::Article);
