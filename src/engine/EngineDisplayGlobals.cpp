/*
 * Defines one plain int shared across the engine, initially zero.
 */
#include "engine/EngineDisplayGlobals.h"

int gGaijiReplaceImage = 0;
