#pragma once

// Colours and fonts in the user's preferences (beside the accessors of Defaults.h). A colour
// is kept as the text "#RRRRGGGGBBBB", four hex digits per 16-bit component, so an RGBColor
// comes back exactly; a font as QFont::toString().
//
//   defaultsSetColorForKey(QColor::fromRgba64(0xA000, 0, 0), "word:selectionColor");
//   // stores "#A00000000000"; defaultsColorForKey("word:selectionColor") gives it back

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

// The stored text of a colour: "#A00000000000" for (0xA000, 0, 0); alpha is not kept.
QString colorDefaultsText(const QColor& color);

// The colour under the key; an invalid colour when the key is absent or holds no colour.
QColor defaultsColorForKey(const QString& key);
// Stores the colour under the key; nothing for an invalid colour or an empty key.
void defaultsSetColorForKey(const QColor& color, const QString& key);

// The font under the key, at its stored size, "Osaka" read as substituteFontFamily names it;
// nothing when the key is absent or holds no font.
std::optional<QFont> defaultsFontForKey(const QString& key);
// Stores the font under the key; nothing for an empty key.
void defaultsSetFontForKey(const QFont& font, const QString& key);
