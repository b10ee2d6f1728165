#pragma once

// Small view helpers shared by the text views, tables and lists: appending to a text view as
// if typed, colours from hex strings, the pixel size of an image, the shared text shadow and
// the default line height of a font. Main thread only.

#include <optional>

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>

class QPixmap;
class QTextEdit;

namespace Extensions {
// Puts the insertion point at the end of the text and inserts the string there, as if typed
// (one undo step, the current character format).
void appendText(QTextEdit* textView, const QString& string);
} // namespace Extensions

namespace HexColor {
// Opaque colour of a hex number (leading blanks and an optional "0x" skipped; the scan stops
// at the first non-hex character): red bits 16-23, green 8-15, blue 0-7, each / 255.
// "FF8000" gives (1.0, 128/255, 0); "#FF8000", an empty or a null string give black.
QColor colorWithHexColorString(const QString& string);
} // namespace HexColor

namespace PixelSize {
// Size in device pixels (not in device-independent points).
QSize pixelSize(const QPixmap& image);
} // namespace PixelSize

// The shadow of shadowed result text and of the main window's dictionary marks: blur radius
// 1.0, offset 2 right and 2 down.
struct TextShadow {
    double blurRadius = 1.0;
    QPointF offset { 2.0, 2.0 };
};
const TextShadow& sharedTextShadow();

// Height of one line of text in the font (the application font when none is given); with
// compatibility set, rounded up to whole pixels as older layouts did. Rows of tables and
// lists are sized with it.
double defaultLineHeight(const std::optional<QFont>& font, bool compatibility);
