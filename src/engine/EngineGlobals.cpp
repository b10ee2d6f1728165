#include "engine/EngineGlobals.h"

int16_t gShowCompound = 0;
int16_t gWordShown = 0;
int16_t gSpeechPart = 0;
int16_t gRomaji = 2;
int16_t gMaxReturnedEntries = 1000;
int16_t gTextSize = 12;
RGBColor gSelectionColor { 0xA000, 0, 0 };
RGBColor gRomajiColor { 0, 0x5500, 0xBB00 };

std::string gDataFolder;
