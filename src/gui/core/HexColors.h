#pragma once

// Colours written as hex numbers.

#include <QColor>
#include <QString>

namespace HexColor {
// Opaque colour of a hex number (leading blanks and an optional "0x" skipped; the scan stops
// at the first non-hex character): red bits 16-23, green 8-15, blue 0-7, each / 255.
// "FF8000" gives (1.0, 128/255, 0); "#FF8000", an empty or a null string give black.
QColor colorWithHexColorString(const QString& string);
} // namespace HexColor
