/*
 * Defines the display switch, which starts with images off.
 */
#include "engine/prefs/EngineDisplayGlobals.h"

int gGaijiReplaceImage = 0;
