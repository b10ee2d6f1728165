/*
 * Defines the engine's shared preference values with their defaults and copies those that steer a
 * search into one SearchSettings value. The data folder is computed once, during static
 * initialisation.
 */
#include "engine/EngineGlobals.h"

#include "engine/SearchSettings.h"

#include <cstdlib>

namespace {

std::string defaultDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // A relative XDG_DATA_HOME is ignored in favour of HOME. With neither usable the folder is an
    // empty string, which users of gDataFolder must expect.
    if (dataHome && *dataHome == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return {};
        folder = std::string(home) + "/.local/share";
    }
    if (folder.back() != '/')
        folder += '/';
    return folder + "Yomira/";
}

} // namespace

std::atomic<int16_t> gShowCompound { 0 };
int16_t gWordShown = 0;
int16_t gSpeechPart = 0;
int16_t gRomaji = 2;
int16_t gMaxReturnedEntries = 1000;
int16_t gTextSize = 12;
RGBColor gSelectionColor { 0xA000, 0, 0 };
RGBColor gRomajiColor { 0, 0x5500, 0xBB00 };

std::string gDataFolder = defaultDataFolder();

SearchSettings currentSearchSettings()
{
    SearchSettings settings;
    // Only the mode is atomic; the other fields are plain reads.
    settings.mode = searchModeFromNumber(gShowCompound.load());
    settings.format.romaji = gRomaji;
    settings.format.speechPart = gSpeechPart;
    settings.format.wordShown = gWordShown;
    settings.maxEntries = gMaxReturnedEntries;
    return settings;
}
