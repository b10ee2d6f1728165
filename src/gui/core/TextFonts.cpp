/*
 * Picks the fonts for article, drawer and kanji text from the stored preferences, filling a
 * missing one with a system font. textFont and defaultTextFont look first at a snapshot pinned on
 * the calling thread and read the settings only without one. TextFontsSnapshot::take gathers both
 * fonts for both places, and a PinnedTextFonts object makes them the answer on its thread while it
 * lives. fixedLineParagraphStyle follows the pin through defaultTextFont; kanjiFont does not.
 */
#include "gui/core/TextFonts.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "gui/core/ArticleFontSource.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "util/process/Defaults.h"

namespace {

const QString kJapaneseSansFamily = QStringLiteral("Noto Sans CJK JP");

// The font stored under the key; else the system font (a Japanese face when the system names
// none) at the size, stored under the key. The system may name an alias ("Sans Serif"): the
// installed family it stands for is stored instead, so the stored font is one that exists.
QFont storedOrSystemFont(const QString& key, int points)
{
    // Once a font is stored its own size holds, and the points argument no longer matters.
    if (std::optional<QFont> stored = defaultsFontForKey(key))
        return *stored;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty())
        font = QFont(kJapaneseSansFamily);
    font.setFamily(QFontInfo(font).family());
    font.setPointSize(points);
    defaultsSetFontForKey(font, key);
    return font;
}

// Null means the live settings are read. Being per thread, a pin on one thread leaves the others
// alone.
thread_local const TextFontsSnapshot* tPinnedFonts = nullptr;

size_t indexOf(TextPlace place)
{
    return place == TextPlace::Drawer ? 1 : 0;
}

std::function<std::optional<QFont>()>& articleFontSource()
{
    static std::function<std::optional<QFont>()> source;
    return source;
}

} // namespace

void setArticleFontSource(std::function<std::optional<QFont>()> source)
{
    articleFontSource() = std::move(source);
}

QString substituteFontFamily(const QString& family)
{
    return family == QLatin1String("Osaka") ? kJapaneseSansFamily : family;
}

QFont textFont(TextPlace place)
{
    if (tPinnedFonts)
        return tPinnedFonts->text[indexOf(place)];
    QFont font = storedOrSystemFont(QStringLiteral("word:textFont"), gTextSize);
    if (place == TextPlace::Drawer) {
        // Changes only the returned copy; the stored font keeps its article size.
        const int64_t drawerSize = defaultsIntegerForKey(QStringLiteral("search:drawerTextSize"));
        if (drawerSize > 0)
            font.setPointSizeF(static_cast<double>(drawerSize));
    }
    return font;
}

QFont kanjiFont()
{
    // The clamped size is written back to the global: 12 becomes 20 for later readers too.
    gKanjiSize = std::clamp<int16_t>(gKanjiSize, 20, 96);
    return storedOrSystemFont(QStringLiteral("kanji:kanjiFont"), gKanjiSize);
}

QFont defaultTextFont(TextPlace place)
{
    if (tPinnedFonts)
        return tPinnedFonts->byDefault[indexOf(place)];
    // A font from the source is used for either place; when it gives none, the preference decides.
    if (const auto& source = articleFontSource()) {
        if (std::optional<QFont> article = source())
            return *article;
    }
    const QFont font = textFont(place);
    if (QFontDatabase::hasFamily(font.family()))
        return font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(12);
    return system;
}

QTextBlockFormat fixedLineParagraphStyle(TextPlace place)
{
    QTextBlockFormat format;
    format.setLineHeight(
        QFontMetricsF(defaultTextFont(place)).lineSpacing(), QTextBlockFormat::MinimumHeight);
    return format;
}

// Goes through the public functions, so on a thread with pinned fonts it copies those.
TextFontsSnapshot TextFontsSnapshot::take()
{
    TextFontsSnapshot fonts;
    for (const TextPlace place : { TextPlace::Article, TextPlace::Drawer }) {
        fonts.text[indexOf(place)] = textFont(place);
        fonts.byDefault[indexOf(place)] = defaultTextFont(place);
    }
    return fonts;
}

// Keeps the address, not a copy: the snapshot must outlive this object. Nested pins must end in
// reverse order, on the thread that made them, for each to restore the one before.
PinnedTextFonts::PinnedTextFonts(const TextFontsSnapshot& fonts)
    : mOuter(std::exchange(tPinnedFonts, &fonts))
{
}

PinnedTextFonts::~PinnedTextFonts()
{
    tPinnedFonts = mOuter;
}
