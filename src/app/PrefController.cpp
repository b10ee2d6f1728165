/*
 * Loads, repairs and saves the settings from tables of keys, defaults and globals. The constructor
 * registers each row of kBoundSettings with addParam and then lets getPrefs fill those globals.
 * applyStoredDefaults comes after that: it stores a default where a setting is absent, reads the
 * unbound globals back from the store and corrects loaded values that are out of range, so it
 * needs the constructor's load to have happened. saveGlobals is the way back, through savePrefs.
 * setPref and setObj share one checked write, storePref.
 */
#include "app/PrefController.h"

#include <algorithm>

#include <QLoggingCategory>

#include "dictset/DictCenter.h"
#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiEntryPrefs.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"
#include "util/process/Timing.h"

Q_LOGGING_CATEGORY(lcPreferences, "yomira.app.preferences")

namespace {

// One key and the global it loads into. initGlobals registers each row as kPrefTypeInt16 with
// sizeof(int16_t), so a global of another width does not belong in this table.
struct BoundSetting {
    const char* key;
    PrefBinding global;
};

// The settings bound to engine globals, in the order they are registered.
const BoundSetting kBoundSettings[] = {
    { "indices:showGakken", &gShowGakken },
    { "indices:showHalpern", &gShowHalpern },
    { "indices:showHeisig", &gShowHeisig },
    { "indices:showHaig", &gShowHaig },
    { "indices:showRate", &gShowRate },
    { "indices:showNelson", &gShowNelson },
    { "indices:showRadical", &gShowRadical },
    { "indices:showUnicode", &gShowUnicode },
    { "indices:showKNum", &gShowKNum },
    { "indices:showGrade", &gShowGrade },
    { "indices:showOneil", &gShowOneil },
    { "indices:showRRate", &gShowRRate },
    { "search:findWhenJump", &gFindWhenJump },
    { "search:doubleClickToFind", &gDoubleClickToFind },
    { "search:supressFind", &gSupressFind },
    { "search:oneClickSelect", &gOneClickSelect },
    { "search:rightClickSelect", &gRightClickSelect },
    { "search:gApplyStokes", &gApplyStokes },
    { "search:hideAbsentIndex", &gHideAbsentIndex },
    { "search:showStrokeIndex", &gShowStrokeIndex },
    { "search:showStrokeOrder", &gShowStrokeOrder },
    { "search:slitExpression", &gSlitExpression },
    { "kanji:kanjiSize", &gKanjiSize },
    { "text:textSize", &gTextSize },
    { "search:speechPart", &gSpeechPart },
    { "search:romaji", &gRomaji },
    { "search:showCompound", &gShowCompound },
    { "search:wordShown", &gWordShown },
    { "word:wordHistLen", &gWordHistLen },
    { "kanji:kanjiHistLen", &gKanjiHistLen },
};

// The value counts only while the key is absent; applyStoredDefaults stores it then, and a later
// run finds the stored one.
struct BoolDefault {
    const char* key;
    bool value;
};

// The check boxes of the preferences window. The keys with a trailing blank keep it.
const BoolDefault kBoolDefaults[] = {
    { "word:kana", true },
    { "common:sEnableLog", false },
    { "web:useOneWindow", false },
    { "common:altBackground", true },
    { "search:doubleClickSearchInDrawer", false },
    { "web:searchWebSelection", true },
    { "search:sSearchDisabled", false },
    { "dict:autoInstall", true },
    { "app:autoUpdate", false },
    { "plugin:firstCommand ", false },
    { "plugin:installMenu", false },
    { "plugin:bringToFront", true },
    { "plugin:textDoubleClick", false },
    { "plugin:webDoubleClick", false },
    { "plugin:disableEnglish", false },
    { "search:showDictSets", true },
    { "dict:sCreateLangSets", true },
    { "dict:useFlag", true },
    { "kanji:dimRare", true },
    { "dict:useLanguage", true },
};

// Works like BoolDefault for numbers; where a row backs a pop-up that stores its position, the
// value is the zero-based index of the item.
struct IntegerDefault {
    const char* key;
    int64_t value;
};

// The pop-ups and number fields of the preferences window, and the textured-window check box,
// whose state is stored as an integer.
const IntegerDefault kIntegerDefaults[] = {
    { "common:texturedWindow", 0 },
    { "plugin:translateIn", 0 },
    { "search:drawerTextSize", 12 },
    { "common:startPage", 2 },
    { "app:updateCheckInterval", 1 },
    { "common:useTabView ", 2 },
    { "search:maxReturnedEntries", 100 },
};

// A channel can exceed 8 bits, as 0xDBFF does, so a value passes through colorFromRGBColor before
// it is stored and through rgbColorFromNSColor when it is read.
struct ColorDefault {
    const char* key;
    RGBColor value;
    RGBColor* mirror; // the global that follows the setting, if any
};

// Black in the "word:firstLangColor" row stands for no colour of its own: applyStoredDefaults
// compares the result with RGBColor {} to set gHasFirstLanguageColor.
const ColorDefault kColorDefaults[] = {
    { "word:selectionColor", { 0xA000, 0, 0 }, &gSelectionColor },
    { "word:romajiColor", { 0, 0x5500, 0xBB00 }, &gRomajiColor },
    { "kanji:kanjiColor", { 0x0CFF, 0x40FF, 0x8CFF }, nullptr },
    { "kanji:kanjiBackColor", { 0xDBFF, 0xDBFF, 0xE3FF }, nullptr },
    { "kanji:zoomColor", { 0x95FF, 0, 0 }, nullptr },
    { "epwing:Color", { 0x09FF, 0x09FF, 0x4CFF }, &gEPWINGColor },
    { "word:firstLangColor", { 0, 0, 0 }, &gFirstLanguageColor },
};

// The saved columns of the dictionaries table; a layout of fewer columns than the table has
// now is dropped, so that the table starts from its designed columns.
const QString kDictionaryColumnsKey = QStringLiteral("NSTableView Columns Dictionaries");
// Compared with the length of the stored list: 17 entries are dropped, 18 are kept. A value that
// does not convert to a list counts as 0 entries and is dropped too.
constexpr qsizetype kDictionaryColumnsEntries = 18;

QString keyText(const char* key)
{
    return QString::fromUtf8(key);
}

// The stored colour; when there is none, the default, which is then stored.
RGBColor storedOrDefaultColor(const ColorDefault& setting)
{
    const QString key = keyText(setting.key);
    const QColor stored = defaultsColorForKey(key);
    if (stored.isValid())
        return rgbColorFromNSColor(stored);
    // The default has to reach the store, because the preferences window paints its colour wells
    // straight from defaultsColorForKey and has no default of its own.
    defaultsSetColorForKey(colorFromRGBColor(setting.value), key);
    return setting.value;
}

// The key is tested first, so a call with neither key nor value logs the key's warning alone.
void storePref(const QVariant& object, const QString& key)
{
    if (key.isEmpty()) {
        qCWarning(lcPreferences, "setPref: NULL inKey");
        return;
    }
    // initGlobals passes an invalid QVariant to the same store call to drop the column layout;
    // this test keeps a setter from erasing a setting that way.
    if (!object.isValid()) {
        qCWarning(lcPreferences, "setPref: NULL inObj");
        return;
    }
    defaultsSetObjectForKey(object, key);
}

// The font's size in whole points, into the global; a font sized in pixels leaves it.
void takePointSize(const QFont& font, int16_t& global)
{
    // Qt reports -1 for the point size of a font sized in pixels. The cast cuts fractions: 12.5
    // becomes 12.
    if (font.pointSizeF() > 0)
        global = static_cast<int16_t>(font.pointSizeF());
}

} // namespace

PrefController::PrefController()
{
    initGlobals();
}

// The static is built by the first call, so the bound globals hold their stored values only once
// something has called this.
PrefController& PrefController::sharedController()
{
    static PrefController controller;
    return controller;
}

void PrefController::initGlobals()
{
    const QVariant columns = getPrefsObjectForKey(kDictionaryColumnsKey);
    if (columns.isValid() && columns.toStringList().size() < kDictionaryColumnsEntries)
        defaultsSetObjectForKey(QVariant(), kDictionaryColumnsKey);
    // Set ahead of getPrefs, so that a stored "indices:showGrade" loaded there can still replace
    // it.
    gShowGrade = 1;
    // Registration must come before getPrefs, which fills the globals that are registered by then.
    for (const BoundSetting& setting : kBoundSettings)
        addParam(setting.key, kPrefTypeInt16, setting.global, sizeof(int16_t));
    // These three are written at each construction, whatever was stored before.
    setPrefsBool(true, QStringLiteral("web:useFavicon"));
    setPrefsBool(true, QStringLiteral("web:faviconBookmarkMenu"));
    setPrefsBool(false, QStringLiteral("web:faviconBookmarkBar"));
    getPrefs();
    profileMark("PrefController::initGlobals done", false);
}

// Colours, flags and numbers get their defaults first, then the globals are read back, and the
// range checks and font sizes come last. Running it again is harmless to the user's choices, since
// the defaults fill gaps only.
void PrefController::applyStoredDefaults()
{
    for (const ColorDefault& setting : kColorDefaults) {
        const RGBColor color = storedOrDefaultColor(setting);
        if (setting.mirror)
            *setting.mirror = color;
    }
    // With the default { 0, 0, 0 } this gives false; a single non-zero channel makes it true.
    gHasFirstLanguageColor = gFirstLanguageColor != RGBColor {};

    // Called for the storing alone; the returned values are not needed until the read-back below.
    for (const BoolDefault& setting : kBoolDefaults)
        storedOrDefaultBool(keyText(setting.key), setting.value);
    for (const IntegerDefault& setting : kIntegerDefaults)
        storedOrDefaultInteger(keyText(setting.key), setting.value);

    // Read after the defaults are in the store, so a first start sees 100 for
    // "search:maxReturnedEntries" and not an absent value. The keys must match the tables exactly,
    // including the trailing blank of "common:useTabView ".
    gUseLanguage = getPrefsBoolForKey(QStringLiteral("dict:useLanguage"));
    gKanaSpelling = getPrefsBoolForKey(QStringLiteral("word:kana"));
    gUseTabView = getPrefsIntegerForKey(QStringLiteral("common:useTabView "));
    gMaxReturnedEntries
        = static_cast<int16_t>(getPrefsIntegerForKey(QStringLiteral("search:maxReturnedEntries")));
    gSearchWebSelection = getPrefsBoolForKey(QStringLiteral("web:searchWebSelection"));
    gHeadwordMode = getPrefsBoolForKey(QStringLiteral("headwordMode"));

    if (gRomaji < 0 || gRomaji > 2)
        gRomaji = 0;
    // The preferences window shows gSpeechPart - 1 as the pop-up's index, so 1 is the lowest value
    // that names an item.
    gSpeechPart = std::max<int16_t>(gSpeechPart, 1);
    gWordShown = std::max<int16_t>(gWordShown, 1);

    // This replaces the sizes getPrefs loaded from "kanji:kanjiSize" and "text:textSize": the
    // fonts decide, and the loaded numbers stay only for fonts sized in pixels.
    takePointSize(kanjiFont(), gKanjiSize);
    takePointSize(textFont(), gTextSize);
}

void PrefController::applySearchSettings(DictCenter& center) const
{
    center.setSearchTillSuccess(getPrefsBoolForKey(QStringLiteral("search:sSearchDisabled")));
}

void PrefController::saveGlobals()
{
    // -1 means that no tab was ever reported, and the tab stored by an earlier run is then left as
    // it is.
    if (mSelectedTab >= 0)
        defaultsSetIntegerForKey(mSelectedTab, QStringLiteral("preferences:selectedTab"));
    savePrefs();
}

QVariant PrefController::prefForKey(const QString& key) const
{
    return getPrefsObjectForKey(key);
}

QVariant PrefController::objForKey(const QString& key)
{
    return defaultsObjectForKey(key);
}

void PrefController::setPref(const QVariant& object, const QString& key)
{
    storePref(object, key);
}

void PrefController::setObj(const QVariant& object, const QString& key)
{
    storePref(object, key);
}

QFont PrefController::kanjiFont()
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::kanjiFont();
}

QFont PrefController::textFont()
{
    return ::textFont();
}

TextStyleAttributes defaultTextAttributes(const QFont& font)
{
    return drawerAttributesForStyle(4, font);
}
