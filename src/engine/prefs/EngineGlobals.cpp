/*
 * Defines the engine's preference variables with the values they hold before loading, and gathers
 * those a search needs into one SearchSettings value. A search that works from that value keeps
 * its settings even if the globals change meanwhile.
 */
#include "engine/prefs/EngineGlobals.h"

#include "engine/dict/SearchSettings.h"

std::atomic<int16_t> gShowCompound { 2 };
int16_t gWordShown = 1;
int16_t gSpeechPart = 0;
int16_t gRomaji = 2;
int16_t gSlitExpression = 0;
int16_t gMaxReturnedEntries = 1000;
bool gShowDictHeaders = true;
int16_t gTextSize = 12;
RGBColor gSelectionColor { 0xA000, 0, 0 };
int gShowMJRDSamples = 0;
bool gKanaSpelling = true;
int gShowBLine = 0;
RGBColor gRomajiColor { 0, 0x5500, 0xBB00 };
RGBColor gFirstLanguageColor;
bool gHasFirstLanguageColor = false;

SearchSettings currentSearchSettings()
{
    SearchSettings settings;
    settings.mode = searchModeFromNumber(gShowCompound.load());
    settings.format.romaji = gRomaji;
    settings.format.speechPart = gSpeechPart;
    settings.format.wordShown = gWordShown;
    settings.maxEntries = gMaxReturnedEntries;
    // Non-zero numbers, negative ones included, turn splitting on.
    settings.splitPhrase = gSlitExpression != 0;
    return settings;
}

std::vector<std::string> gKeepHeadwordNameFragments;
