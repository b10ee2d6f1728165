/*
 * Runs PrefController against a private settings file and checks both sides of it: the stored keys
 * and the globals the rest of the program reads. Building a controller loads the bound settings
 * into their globals, applyStoredDefaults() then stores missing defaults and sets the mirror
 * globals, and saveGlobals() writes the bound globals back. Tests therefore store their values
 * first, build the controller second and look at the globals last. PreferenceTestEnvironment
 * stands at the top of each test or loop pass, because the globals are shared by the whole process
 * and must be put back before the next case.
 */
#include "app/PrefController.h"

#include <filesystem>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "PreferenceTestSupport.h"
#include "kanji/KanjidicFields.h"
#include "support/MessageCapture.h"
#include "util/files/DataFolder.h"
#include "gui/core/DefaultsColorsFonts.h"
#include "gui/core/TextFonts.h"
#include "util/process/Defaults.h"

using namespace Qt::StringLiterals;

namespace {

// Every setting of the preferences window that has a default, with it, as a fresh settings
// file holds it after start-up.
const struct {
    // Compared exactly, so the trailing space in "plugin:firstCommand " and "common:useTabView "
    // is part of the key.
    const char* key;
    // Compared as text, so a flag reads "true" or "false". A colour is # and four hex digits for
    // each of red, green and blue.
    const char* value;
} kWindowDefaults[] = {
    { "word:selectionColor", "#A00000000000" },
    { "word:romajiColor", "#00005500BB00" },
    { "kanji:kanjiColor", "#0CFF40FF8CFF" },
    { "kanji:kanjiBackColor", "#DBFFDBFFE3FF" },
    { "kanji:zoomColor", "#95FF00000000" },
    { "epwing:Color", "#09FF09FF4CFF" },
    { "word:firstLangColor", "#000000000000" },
    { "word:kana", "true" },
    { "common:sEnableLog", "false" },
    { "web:useOneWindow", "false" },
    { "common:texturedWindow", "0" },
    { "common:altBackground", "true" },
    { "search:doubleClickSearchInDrawer", "false" },
    { "web:searchWebSelection", "true" },
    { "search:sSearchDisabled", "false" },
    { "dict:autoInstall", "true" },
    { "app:autoUpdate", "false" },
    { "plugin:firstCommand ", "false" },
    { "plugin:installMenu", "false" },
    { "plugin:bringToFront", "true" },
    { "plugin:textDoubleClick", "false" },
    { "plugin:webDoubleClick", "false" },
    { "plugin:disableEnglish", "false" },
    { "search:showDictSets", "true" },
    { "dict:sCreateLangSets", "true" },
    { "dict:useFlag", "true" },
    { "kanji:dimRare", "true" },
    { "dict:useLanguage", "true" },
    { "plugin:translateIn", "0" },
    { "search:drawerTextSize", "12" },
    { "common:startPage", "2" },
    { "app:updateCheckInterval", "1" },
    { "common:useTabView ", "2" },
    { "search:maxReturnedEntries", "100" },
    // Set at every start.
    { "web:useFavicon", "true" },
    { "web:faviconBookmarkMenu", "true" },
    { "web:faviconBookmarkBar", "false" },
};

// The bound settings with the globals' first values.
const struct {
    // This table is walked twice in the first-launch test: the keys must be absent after
    // applyStoredDefaults() and present after saveGlobals().
    const char* key;
    int value;
} kBoundDefaults[] = {
    { "indices:showGakken", 1 },
    { "indices:showHalpern", 1 },
    { "indices:showHeisig", 0 },
    { "indices:showHaig", 0 },
    { "indices:showRate", 1 },
    { "indices:showNelson", 1 },
    { "indices:showRadical", 0 },
    { "indices:showUnicode", 0 },
    { "indices:showKNum", 1 },
    { "indices:showGrade", 1 },
    { "indices:showOneil", 0 },
    { "indices:showRRate", 0 },
    { "search:findWhenJump", 1 },
    { "search:doubleClickToFind", 1 },
    { "search:supressFind", 0 },
    { "search:oneClickSelect", 0 },
    { "search:rightClickSelect", 1 },
    { "search:gApplyStokes", 1 },
    { "search:hideAbsentIndex", 1 },
    { "search:showStrokeIndex", 1 },
    { "search:showStrokeOrder", 1 },
    { "search:slitExpression", 0 },
    { "kanji:kanjiSize", 30 },
    { "text:textSize", 12 },
    { "search:speechPart", 1 }, // raised to 1 at start-up
    { "search:romaji", 2 },
    { "search:showCompound", 2 },
    { "search:wordShown", 1 },
    { "word:wordHistLen", 25 },
    { "kanji:kanjiHistLen", 10 },
};

// A settings file as a fresh reader sees it.
QSettings freshSettings()
{
    // QSettings can be neither copied nor moved. Returning the temporary directly works because it
    // is built in the caller's object; a named local would not compile here.
    return QSettings(userSettings().fileName(), QSettings::IniFormat);
}

} // namespace

// Follows one launch from an empty settings file to the final save, and tells apart the two
// moments of writing: window defaults at start-up, bound globals at the end.
TEST(PrefController, FirstLaunchWritesTheWindowsDefaultsAndAtTheEndTheBoundGlobals)
{
    // Declared first and so destroyed last: the controller and the folder guards go before the
    // private settings do.
    const PreferenceTestEnvironment environment;
    const yomira::test::TempDir home;
    // The non-ASCII folder name makes the folder set-up prove that it handles such a path.
    const std::string library = home.path().string() + "/データ";
    const yomira::test::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", library);
    // Each guard sets its global to the value it already has. Nothing changes here, but the old
    // folder comes back when the test ends.
    const yomira::test::ScopedGlobal data(gDataFolder, gDataFolder);
    const yomira::test::ScopedGlobal dicts(gDictsFolder, gDictsFolder);
    setUpDataFolders();
    EXPECT_TRUE(std::filesystem::is_directory(library + "/Yomira/Dicts"));

    PrefController controller;
    controller.applyStoredDefaults();
    {
        // This reader lives in its own block, and a second one is made after saveGlobals() to look
        // at the later state.
        const QSettings settings = freshSettings();
        for (const auto& setting : kWindowDefaults)
            EXPECT_EQ(settings.value(QString::fromUtf8(setting.key)).toString(),
                QString::fromUtf8(setting.value))
                << setting.key;
        // The fonts, as the system gives them at the sizes of the globals.
        EXPECT_EQ(defaultsFontForKey(u"kanji:kanjiFont"_s)->pointSize(), 30);
        // 12 is what kBoundDefaults gives for text:textSize, as the 30 above is the value of
        // kanji:kanjiSize.
        EXPECT_EQ(defaultsFontForKey(u"word:textFont"_s)->pointSize(), 12);
        // These settings have no default to write. They must stay absent, so that code reading
        // them can tell "not set" from a stored value.
        for (const char* absent : { "headwordMode", "indices:Spahn", "indices:SKIP",
                 "preferences:selectedTab", "web:homePage", "MonashURL" })
            EXPECT_FALSE(settings.contains(QString::fromUtf8(absent))) << absent;
        // The bound globals already hold their values at this point, yet nothing may have stored
        // them before saveGlobals().
        for (const auto& setting : kBoundDefaults)
            EXPECT_FALSE(settings.contains(QString::fromUtf8(setting.key))) << setting.key;
    }
    // The globals that mirror settings.
    EXPECT_EQ(gMaxReturnedEntries, 100);
    EXPECT_EQ(gUseTabView, 2);
    EXPECT_TRUE(gUseLanguage);
    EXPECT_TRUE(gKanaSpelling);
    EXPECT_TRUE(gSearchWebSelection);
    EXPECT_FALSE(gHeadwordMode); // absent: off
    // The text #A00000000000 splits into A000, 0000 and 0000, one 16-bit number for each channel.
    EXPECT_EQ(gSelectionColor, (RGBColor { 0xA000, 0, 0 }));
    EXPECT_EQ(gEPWINGColor, (RGBColor { 0x09FF, 0x09FF, 0x4CFF }));
    // The stored default for this colour is all zeros, and with it the flag stays off. The next
    // test stores a non-zero colour and expects it on.
    EXPECT_FALSE(gHasFirstLanguageColor);

    controller.saveGlobals();
    const QSettings settings = freshSettings();
    for (const auto& setting : kBoundDefaults)
        EXPECT_EQ(settings.value(QString::fromUtf8(setting.key)).toInt(), setting.value)
            << setting.key;
}

// Checks the two loading steps apart: the bound globals right after construction, the mirrors
// after applyStoredDefaults().
TEST(PrefController, StoredSettingsLoadIntoTheGlobalsAndMirrors)
{
    const PreferenceTestEnvironment environment;
    // Deliberately too large for the 16-bit global: 70000 - 65536 = 4464, the value expected
    // below. The setting itself can hold the full number.
    defaultsSetObjectForKey(qint64(70000), u"search:maxReturnedEntries"_s);
    defaultsSetObjectForKey(qint64(3), u"search:showCompound"_s);
    defaultsSetObjectForKey(qint64(0), u"indices:showGakken"_s);
    defaultsSetObjectForKey(qint64(0), u"indices:showGrade"_s);
    defaultsSetObjectForKey(u"#000012340000"_s, u"word:firstLangColor"_s);
    defaultsSetObjectForKey(true, u"headwordMode"_s);
    defaultsSetObjectForKey(false, u"dict:useLanguage"_s);
    PrefController controller;
    // Read before applyStoredDefaults(), so the constructor alone must have loaded it. The global
    // is atomic, hence load().
    EXPECT_EQ(gShowCompound.load(), 3);
    EXPECT_EQ(gShowGakken, 0);
    EXPECT_EQ(gShowGrade, 0); // set to 1 before loading, then loaded
    controller.applyStoredDefaults();
    EXPECT_EQ(gMaxReturnedEntries, 4464); // a 16-bit global
    // The middle group of #000012340000 is green, so 0x1234 must land in the second channel.
    EXPECT_EQ(gFirstLanguageColor, (RGBColor { 0, 0x1234, 0 }));
    EXPECT_TRUE(gHasFirstLanguageColor);
    EXPECT_TRUE(gHeadwordMode);
    EXPECT_FALSE(gUseLanguage);

    // Changes the global alone. The setting still holds 3 until saveGlobals() carries the 5 over.
    gShowCompound = 5;
    controller.saveGlobals();
    EXPECT_EQ(defaultsIntegerForKey(u"search:showCompound"_s), 5);
}

// Out-of-range numbers in the settings file must not reach the code that formats entries, so
// start-up corrects them in the globals.
TEST(PrefController, StartUpKeepsTheFormatSettingsInRange)
{
    // Romaji outside 0 to 2 falls back to 0 rather than to the nearest limit: 5 gives 0, not 2.
    // The other two are raised to at least 1, so -7 gives 1, while 4 and 9 pass unchanged.
    const struct {
        int romaji;
        int speechPart;
        int wordShown;
        int16_t romajiAfter;
        int16_t speechPartAfter;
        int16_t wordShownAfter;
    } cases[] = {
        { 5, 0, -3, 0, 1, 1 },
        { -1, 4, 0, 0, 4, 1 },
        { 1, 1, 9, 1, 1, 9 },
        { 2, -7, 1, 2, 1, 1 },
    };
    for (const auto& c : cases) {
        // Made anew in each pass, so a corrected global or stored value from one row cannot help
        // the next one pass.
        const PreferenceTestEnvironment environment;
        defaultsSetObjectForKey(c.romaji, u"search:romaji"_s);
        defaultsSetObjectForKey(c.speechPart, u"search:speechPart"_s);
        defaultsSetObjectForKey(c.wordShown, u"search:wordShown"_s);
        PrefController controller;
        controller.applyStoredDefaults();
        EXPECT_EQ(gRomaji, c.romajiAfter) << c.romaji;
        EXPECT_EQ(gSpeechPart, c.speechPartAfter) << c.speechPart;
        EXPECT_EQ(gWordShown, c.wordShownAfter) << c.wordShown;
    }
}

// The limits are applied when the font is asked for, not when the setting is loaded, and the
// corrected size is written back to the global.
TEST(PrefController, TheKanjiFontKeepsItsSizeBetweenTwentyAndNinetySix)
{
    const struct {
        int stored;
        int16_t size;
    } cases[] = { { 200, 96 }, { 5, 20 }, { 20, 20 }, { 96, 96 }, { 48, 48 }, { -3, 20 } };
    for (const auto& c : cases) {
        const PreferenceTestEnvironment environment;
        defaultsSetObjectForKey(c.stored, u"kanji:kanjiSize"_s);
        const PrefController controller;
        // The constructor loads the number as it stands, so 200 or -3 is still in the global here.
        EXPECT_EQ(gKanjiSize, c.stored);
        // With no font stored, this call limits gKanjiSize, makes a font of that size and stores
        // it. 200 becomes 96 and 5 becomes 20.
        const QFont font = PrefController::kanjiFont();
        EXPECT_EQ(gKanjiSize, c.size) << c.stored;
        EXPECT_EQ(font.pointSize(), c.size) << c.stored; // made now, at that size
        EXPECT_EQ(defaultsFontForKey(u"kanji:kanjiFont"_s)->pointSize(), c.size);
    }

    // A stored font keeps its own size.
    const PreferenceTestEnvironment environment;
    // With a font in the settings, the font's 44 points decide the size, not gKanjiSize.
    QFont stored(u"DejaVu Sans"_s);
    stored.setPointSize(44);
    defaultsSetFontForKey(stored, u"kanji:kanjiFont"_s);
    EXPECT_EQ(PrefController::kanjiFont().pointSize(), 44);
}

// Without a stored font one is made from the system font at gTextSize. A stored one wins, and the
// drawer changes only the size.
TEST(PrefController, TheTextFontTakesTheDrawerSizeInDrawerMode)
{
    const PreferenceTestEnvironment environment;
    // Set directly, since no controller is built here to load it.
    gTextSize = 15;
    const QFont made = PrefController::textFont();
    EXPECT_EQ(made.pointSize(), 15);
    // QFontInfo gives the family really used, where the system font itself may carry an alias.
    EXPECT_EQ(
        made.family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
    EXPECT_TRUE(QFontDatabase::hasFamily(made.family()));

    // This family comes back as Noto Sans CJK JP, while the stored 18 points are kept.
    QFont stored(u"Osaka"_s);
    stored.setPointSize(18);
    defaultsSetFontForKey(stored, u"word:textFont"_s);
    EXPECT_EQ(PrefController::textFont().family(), u"Noto Sans CJK JP"_s);
    EXPECT_EQ(PrefController::textFont().pointSize(), 18);

    EXPECT_EQ(textFont(TextPlace::Drawer).pointSize(), 18); // no drawer size stored
    // Once stored, the drawer size replaces the article's 18 points in the drawer. The stored font
    // must stay untouched, as the last check shows.
    defaultsSetObjectForKey(9, u"search:drawerTextSize"_s);
    EXPECT_EQ(textFont(TextPlace::Drawer).pointSize(), 9);
    EXPECT_EQ(textFont(TextPlace::Drawer).family(), u"Noto Sans CJK JP"_s);
    EXPECT_EQ(PrefController::textFont().pointSize(), 18) << "the article's own size";
}

// The constructor drops a saved layout with fewer than 18 entries: 17 is removed, 18 stays, and a
// longer list of 25 stays too.
TEST(PrefController, ASavedDictionaryTableLayoutStaysOnlyWithAllItsColumns)
{
    const struct {
        qsizetype entries;
        bool kept;
    } cases[] = { { 16, false }, { 17, false }, { 18, true }, { 25, true } };
    for (const auto& c : cases) {
        const PreferenceTestEnvironment environment;
        QStringList columns;
        for (qsizetype i = 0; i < c.entries; ++i)
            columns.append(u"column %1"_s.arg(i));
        defaultsSetObjectForKey(columns, u"NSTableView Columns Dictionaries"_s);
        // Construction alone must do the removal, so applyStoredDefaults() is not called.
        const PrefController controller;
        EXPECT_EQ(defaultsObjectForKey(u"NSTableView Columns Dictionaries"_s).isValid(), c.kept)
            << c.entries;
    }
}

// Both helpers return the value they put in the control. A missing setting is stored with the
// given default, while an existing one is not rewritten.
TEST(PrefController, ControlsShowTheStoredSettingOrStoreTheirDefault)
{
    const PreferenceTestEnvironment environment;
    QComboBox interval;
    interval.addItems({ u"Daily"_s, u"Weekly"_s, u"Monthly"_s });
    defaultsSetObjectForKey(7, u"app:updateCheckInterval"_s);
    // Index 7 does not exist among three items. The first item is chosen, not the default 1, and
    // the stored 7 stays.
    EXPECT_EQ(initPopUpFromDefaults(&interval, u"app:updateCheckInterval"_s, 1), 0);
    EXPECT_EQ(interval.currentIndex(), 0);
    EXPECT_EQ(defaultsIntegerForKey(u"app:updateCheckInterval"_s), 7); // left as it was

    // Nothing is stored under this key yet, so the default 2 is selected and also written.
    EXPECT_EQ(initPopUpFromDefaults(&interval, u"common:startPage"_s, 2), 2);
    EXPECT_EQ(interval.currentIndex(), 2);
    EXPECT_EQ(defaultsIntegerForKey(u"common:startPage"_s), 2);
    defaultsSetObjectForKey(-1, u"common:startPage"_s);
    EXPECT_EQ(initPopUpFromDefaults(&interval, u"common:startPage"_s, 2), 0);

    QCheckBox box;
    EXPECT_TRUE(initCheckBoxFromDefaults(&box, u"dict:autoInstall"_s, true));
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(defaultsBoolForKey(u"dict:autoInstall"_s));
    // A stored false must win over the default true, so absence and false have to be told apart.
    defaultsSetObjectForKey(false, u"dict:autoInstall"_s);
    EXPECT_FALSE(initCheckBoxFromDefaults(&box, u"dict:autoInstall"_s, true));
    EXPECT_FALSE(box.isChecked());
}

TEST(PrefController, SetPrefStoresValuesAndLogsWhatItCannotStore)
{
    const PreferenceTestEnvironment environment;
    PrefController controller;
    // Capturing starts after the controller is built, so messages from its construction would not
    // count.
    MessageCapture messages;
    controller.setPref(u"https://example.org/"_s, u"web:homePage"_s);
    PrefController::setObj(3, u"preferences:selectedTab"_s);
    EXPECT_EQ(controller.prefForKey(u"web:homePage"_s).toString(), u"https://example.org/"_s);
    EXPECT_EQ(PrefController::objForKey(u"preferences:selectedTab"_s).toInt(), 3);
    EXPECT_TRUE(messages.lines().isEmpty());

    // A null key and a null value are both refused with a log line. The static setObj() reports
    // under the name setPref as well.
    controller.setPref(1, QString());
    PrefController::setObj(QVariant(), u"web:homePage"_s);
    EXPECT_EQ(
        messages.lines(), (QStringList { u"setPref: NULL inKey"_s, u"setPref: NULL inObj"_s }));
    // The refused null value must not have erased or replaced the address stored earlier.
    EXPECT_EQ(controller.prefForKey(u"web:homePage"_s).toString(), u"https://example.org/"_s);
}

TEST(PrefController, KanjiFieldsOutsideTheSixSwitchesAreAlwaysShown)
{
    const PreferenceTestEnvironment environment;
    const struct {
        char letter;
        const char* key;
    } switched[] = { { 'I', "indices:Spahn" }, { 'K', "indices:Gakken" }, { 'P', "indices:SKIP" },
        { 'Q', "indices:Four" }, { 'W', "indices:Korean" }, { 'Y', "indices:Pinyian" } };
    // Running with the switches off and then on also shows that a changed setting takes effect on
    // the next call.
    for (const bool on : { false, true }) {
        for (const auto& field : switched)
            defaultsSetObjectForKey(on, QString::fromLatin1(field.key));
        // The Halpern field (H) among the rest, whatever the settings hold.
        defaultsSetObjectForKey(false, u"indices:Halpern"_s);
        // H is expected even though indices:Halpern was just stored as false: that key is not one
        // of the six switches.
        for (const char letter : { 'H', 'N', 'B', 'S', 'U' })
            EXPECT_TRUE(isKanjiFieldShown(kanjidicTag(' ', letter))) << letter;
        for (const auto& field : switched)
            EXPECT_EQ(isKanjiFieldShown(kanjidicTag(' ', field.letter)), on) << field.letter;
    }
}
