#include "engine/EngineGlobals.h"

int16_t gShowCompound = 0;
int16_t gWordShown = 0;
