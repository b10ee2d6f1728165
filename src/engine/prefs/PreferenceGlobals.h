#pragma once

// Preference values that the views and the dictionary set read directly, beside those of
// EngineGlobals.h and KanjiEntryPrefs.h. Each holds its default until the preferences
// controller loads the stored value at start-up; the controller (and later the windows that
// edit them) write them on the main thread only.

#include <cstdint>

#include "util/text/RGBColor.h"

// Bound to "prefix:key" settings, 16 bits each; non-zero turns a switch on.
extern int16_t gShowRRate; // "indices:showRRate", 0
extern int16_t gFindWhenJump; // "search:findWhenJump", 1
extern int16_t gDoubleClickToFind; // "search:doubleClickToFind", 1: a double click looks up
extern int16_t gSupressFind; // "search:supressFind", 0
extern int16_t gOneClickSelect; // "search:oneClickSelect", 0: a click selects a whole word
extern int16_t gRightClickSelect; // "search:rightClickSelect", 1: a word starts where clicked
extern int16_t gApplyStokes; // "search:gApplyStokes", 1
extern int16_t gShowStrokeIndex; // "search:showStrokeIndex", 1: kanji buttons show strokes
extern int16_t gShowStrokeOrder; // "search:showStrokeOrder", 1
extern int16_t gKanjiSize; // "kanji:kanjiSize", 30: points of the kanji font, 20 to 96
extern int16_t gWordHistLen; // "word:wordHistLen", 25: length of the word history
extern int16_t gKanjiHistLen; // "kanji:kanjiHistLen", 10: length of the kanji history

// Mirrors of settings the preferences window edits.
extern bool gUseLanguage; // "dict:useLanguage": searches keep to the dictionaries' languages
extern bool gSearchWebSelection; // "web:searchWebSelection": selected page text is looked up
extern bool gHeadwordMode; // "headwordMode"
extern int32_t gUseTabView; // "common:useTabView " (with its blank): the page style, 2
extern RGBColor gEPWINGColor; // "epwing:Color": colour of EPWING text output
extern bool gEditMode; // not stored: the edit mode of the main window
