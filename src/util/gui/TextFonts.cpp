/*
 * Builds the font of result text from the stored preferences. textFont combines the stored family
 * and style with a size chosen by gDrawerMode, defaultTextFont replaces it when its family is not
 * installed, and fixedLineParagraphStyle takes its line height from that outcome. No font is kept
 * between calls, so a block format made earlier keeps its old height after the preferences change.
 */
#include "util/gui/TextFonts.h"

#include <initializer_list>

#include <QFontDatabase>
#include <QFontMetricsF>

#include "engine/EngineGlobals.h"
#include "util/process/Defaults.h"

bool gDrawerMode = false;

namespace {

const QString kJapaneseSansFamily = QStringLiteral("Noto Sans CJK JP");

// The first positive size of the keys, else gTextSize.
double pointSizeOfKeys(std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const int64_t size = defaultsIntegerForKey(QString::fromLatin1(key));
        if (size > 0)
            return static_cast<double>(size);
    }
    return gTextSize;
}

} // namespace

QString substituteFontFamily(const QString& family)
{
    return family == QLatin1String("Osaka") ? kJapaneseSansFamily : family;
}

QFont textFont()
{
    QFont font(kJapaneseSansFamily);
    const QString stored = defaultsObjectForKey(QStringLiteral("word:textFont")).toString();
    QFont storedFont;
    if (!stored.isEmpty() && storedFont.fromString(stored)) {
        font = storedFont;
        font.setFamily(substituteFontFamily(font.family()));
    }
    // Must follow the parsing above: a font read by fromString brings its own size, which would
    // otherwise override the size preferences.
    font.setPointSizeF(gDrawerMode ? pointSizeOfKeys({ "search:drawerTextSize", "text:textSize" })
                                   : pointSizeOfKeys({ "text:textSize" }));
    return font;
}

QFont defaultTextFont()
{
    const QFont font = textFont();
    if (QFontDatabase::hasFamily(font.family()))
        return font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(12);
    return system;
}

QTextBlockFormat fixedLineParagraphStyle()
{
    QTextBlockFormat format;
    format.setLineHeight(
        QFontMetricsF(defaultTextFont()).lineSpacing(), QTextBlockFormat::MinimumHeight);
    return format;
}
