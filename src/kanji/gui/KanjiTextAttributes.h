#pragma once

// Text attributes of the kanji grids, the kanji information line and the preferences window's
// sample text, and the small conversions the kanji views share. Main thread only.
//
//   textAttributesWithRGBColor(u"Helvetica"_s, 9, 0.5, 0, 0)   // the sans-serif role, dark red

#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "gui/core/StyleAttributes.h"

// The installed family a font name stands for: "MS Mincho" the Mincho role (Noto Serif CJK
// JP), "Helvetica" the family the system gives for sans-serif, the system font's alias its
// real family, an empty name the text font's; any other name as substituteFontFamily gives it.
QString kanjiViewFontFamily(const QString& name);

// {font of that family and size, colour (red, green, blue) opaque, fixedLineParagraphStyle};
// empty attributes when the family is not installed.
TextStyleAttributes textAttributesWithRGBColor(
    const QString& fontName, double size, double red, double green, double blue);

// {font, the colour, a paragraph with the alignment}; empty attributes when the family is not
// installed, and no colour set when the colour is invalid.
TextStyleAttributes textAttributesWithFontName(
    const QString& fontName, double size, const QColor& color, Qt::Alignment alignment);

// The stored value under the key (a colour stored as "#RRRRGGGGBBBB" converts to a QColor
// with value<QColor>()); an invalid QVariant when the key is absent.
QVariant unarchivedDefaultsObject(const QString& key);

// The string's UTF-8 bytes.
QByteArray utf8CString(const QString& string);

// The own character of component i of the loaded component table; nothing for i outside
// 0..439 or the table, or a component without a character.
std::optional<QString> componentKanjiString(int64_t component);

// The attributes of the main window's kanji information line: the label style's colour (dark
// cyan) over defaultTextFont, as attributesForTextStyle gives it.
TextStyleAttributes kanjiInfoTextAttributes(int16_t unused = 0);
