/*
 * Converts colours and fonts to and from the text kept in the preferences. Reading turns unusable
 * text into an invalid colour or nullopt instead of a default.
 */
#include "gui/core/DefaultsColorsFonts.h"

#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

QString colorDefaultsText(const QColor& color)
{
    // Converted to RGB first, so that a colour held as HSV or CMYK is stored by its red, green and
    // blue too.
    const QRgba64 rgb = color.toRgb().rgba64();
    return QString::asprintf("#%04X%04X%04X", rgb.red(), rgb.green(), rgb.blue());
}

QColor defaultsColorForKey(const QString& key)
{
    return QColor::fromString(defaultsObjectForKey(key).toString());
}

void defaultsSetColorForKey(const QColor& color, const QString& key)
{
    if (color.isValid() && !key.isEmpty())
        defaultsSetObjectForKey(colorDefaultsText(color), key);
}

std::optional<QFont> defaultsFontForKey(const QString& key)
{
    // QFont::toString writes the family and at least the size; a lone word is no font.
    const QString text = defaultsObjectForKey(key).toString();
    QFont font;
    if (!text.contains(u',') || !font.fromString(text))
        return std::nullopt;
    // Changes only the returned font; the stored text keeps its family name.
    font.setFamily(substituteFontFamily(font.family()));
    return font;
}

void defaultsSetFontForKey(const QFont& font, const QString& key)
{
    if (!key.isEmpty())
        defaultsSetObjectForKey(font.toString(), key);
}
