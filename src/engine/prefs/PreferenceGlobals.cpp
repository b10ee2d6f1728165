/*
 * Defines the preference variables that the views read, each with the value it holds until a
 * stored one is loaded. Nothing here reads or writes the settings themselves.
 */
#include "engine/prefs/PreferenceGlobals.h"

int16_t gShowRRate = 0;
int16_t gFindWhenJump = 1;
int16_t gDoubleClickToFind = 1;
int16_t gSupressFind = 0;
int16_t gOneClickSelect = 0;
int16_t gRightClickSelect = 1;
int16_t gApplyStokes = 1;
int16_t gShowStrokeIndex = 1;
int16_t gShowStrokeOrder = 1;
int16_t gKanjiSize = 30;
int16_t gWordHistLen = 25;
int16_t gKanjiHistLen = 10;

// Until the stored settings are applied at start-up.
bool gUseLanguage = true;
bool gSearchWebSelection = true;
bool gHeadwordMode = true;
int32_t gUseTabView = 2;
RGBColor gEPWINGColor { 0x09FF, 0x09FF, 0x4CFF };
bool gEditMode = false;
