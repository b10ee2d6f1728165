/*
 * Gives a preference test its own settings file and puts the globals back afterwards.
 * SavedPreferenceGlobals holds one guard for each listed global, and PreferenceTestEnvironment
 * joins these guards to the private settings, so one local object or fixture member isolates a
 * test.
 */
#pragma once

// What the preference tests share: a private settings file and every global a preferences
// controller loads or mirrors, each put back when the test ends.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "kanji/KanjiEntryPrefs.h"
#include "support/EngineTestSupport.h"
#include "gui/core/GuiTestSupport.h"
#include "gui/core/TextFonts.h"

// A global that a controller newly loads or mirrors must be added here, or its value leaks into
// later tests.
class SavedPreferenceGlobals {
public:
    // Each guard receives the global's present value, so construction changes nothing. The guards
    // sit on the heap because a growing vector would otherwise have to move them.
    SavedPreferenceGlobals()
    {
        for (int16_t* global : { &gShowGakken, &gShowHalpern, &gShowHeisig, &gShowHaig, &gShowRate,
                 &gShowNelson, &gShowRadical, &gShowUnicode, &gShowKNum, &gShowGrade, &gShowOneil,
                 &gShowRRate, &gFindWhenJump, &gDoubleClickToFind, &gSupressFind, &gOneClickSelect,
                 &gRightClickSelect, &gApplyStokes, &gHideAbsentIndex, &gShowStrokeIndex,
                 &gShowStrokeOrder, &gSlitExpression, &gKanjiSize, &gTextSize, &gSpeechPart,
                 &gRomaji, &gWordShown, &gWordHistLen, &gKanjiHistLen, &gMaxReturnedEntries })
            mShorts.push_back(std::make_unique<ScopedGlobal<int16_t>>(*global, *global));
        for (bool* global : { &gUseLanguage, &gSearchWebSelection, &gHeadwordMode, &gEditMode,
                 &gKanaSpelling, &gHasFirstLanguageColor })
            mFlags.push_back(std::make_unique<ScopedGlobal<bool>>(*global, *global));
        for (RGBColor* global :
            { &gSelectionColor, &gRomajiColor, &gEPWINGColor, &gFirstLanguageColor })
            mColors.push_back(std::make_unique<ScopedGlobal<RGBColor>>(*global, *global));
    }

private:
    template <typename T> using ScopedGlobal = yomira::test::ScopedGlobal<T>;

    // An atomic cannot be copied, so its value is passed through load() and it has a guard of its
    // own.
    ScopedGlobal<std::atomic<int16_t>> mShowCompound { gShowCompound, gShowCompound.load() };
    ScopedGlobal<int32_t> mUseTabView { gUseTabView, gUseTabView };
    std::vector<std::unique_ptr<ScopedGlobal<int16_t>>> mShorts;
    std::vector<std::unique_ptr<ScopedGlobal<bool>>> mFlags;
    std::vector<std::unique_ptr<ScopedGlobal<RGBColor>>> mColors;
};

// A private settings file and the globals, for one test.
struct PreferenceTestEnvironment {
    // Declared before the globals, so it outlives them when the environment is destroyed.
    PrivateSettings settings;
    SavedPreferenceGlobals globals;
};
