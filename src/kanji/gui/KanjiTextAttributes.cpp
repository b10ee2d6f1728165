/*
 * Resolves the views' font names to installed families, builds text styles from them and looks up
 * the kanji of a component. Both style builders get their font from installedFont, which maps the
 * name through kanjiViewFontFamily first; without a font they return default attributes.
 */
#include "kanji/gui/KanjiTextAttributes.h"

#include "kanji/KanjiEntryText.h"
#include "kanji/KanjiLookups.h"
#include "kanji/KanjiTables.h"
#include "kanji/RadTable.h"
#include "gui/core/FontMetricsMeasure.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

constexpr int64_t kLastComponentPicture = 439;

// The font of the family at the size, nothing when the family is not installed.
std::optional<QFont> installedFont(const QString& fontName, double size)
{
    const QString family = kanjiViewFontFamily(fontName);
    // QFont would quietly substitute another family for a missing one, so its presence is checked
    // first.
    if (!QFontDatabase::hasFamily(family))
        return std::nullopt;
    QFont font(family);
    font.setPointSizeF(size);
    return font;
}

} // namespace

QString kanjiViewFontFamily(const QString& name)
{
    // The text font's family goes through the same rules again, since it can itself be an alias.
    if (name.isEmpty())
        return kanjiViewFontFamily(textFont().family());
    // The system font's family can be an alias ("Sans Serif"): its real family is installed.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (name == system.family())
        return QFontInfo(system).family();
    if (name == u"MS Mincho")
        return FontMetricsMeasure::fontForRole(FontRole::Kanji).family();
    if (name == u"Helvetica")
        return QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    return substituteFontFamily(name);
}

TextStyleAttributes textAttributesWithRGBColor(
    const QString& fontName, double size, double red, double green, double blue)
{
    TextStyleAttributes attributes;
    const std::optional<QFont> font = installedFont(fontName, size);
    if (!font)
        return attributes;
    attributes.character.setFont(*font);
    // The components range from 0 to 1, and the colour is opaque.
    attributes.character.setForeground(QColor::fromRgbF(
        static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1.0F));
    attributes.paragraph = fixedLineParagraphStyle();
    return attributes;
}

TextStyleAttributes textAttributesWithFontName(
    const QString& fontName, double size, const QColor& color, Qt::Alignment alignment)
{
    TextStyleAttributes attributes;
    const std::optional<QFont> font = installedFont(fontName, size);
    if (!font)
        return attributes;
    attributes.character.setFont(*font);
    // An invalid colour leaves the font set but skips the alignment as well as the foreground.
    if (!color.isValid())
        return attributes;
    attributes.character.setForeground(color);
    attributes.paragraph.setAlignment(alignment);
    return attributes;
}

QVariant unarchivedDefaultsObject(const QString& key)
{
    return defaultsObjectForKey(key);
}

QByteArray utf8CString(const QString& string)
{
    // A pointer taken from the returned array is valid just as long as that array lives.
    return string.toUtf8();
}

std::optional<QString> componentKanjiString(int64_t component)
{
    // The index must fit the picture range, the pattern count and the list's real size; the last
    // check protects the element access below.
    if (component < 0 || component > kLastComponentPicture || component >= patternCount
        || component >= static_cast<int64_t>(patternList.size()))
        return std::nullopt;
    const QString text = kanjiStringForIndex(patternList[static_cast<size_t>(component)].ownKanji);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

TextStyleAttributes kanjiInfoTextAttributes(int16_t /*unused*/)
{
    // The argument has no effect on the result.
    return attributesForTextStyle(labelTextStyle(0), defaultTextFont());
}
