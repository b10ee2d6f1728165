/*
 * Keeps the show and hide switches of the kanji fields as globals with their starting values, and
 * decides six further fields from the settings store. isKanjiFieldShown reads its setting at the
 * call and consults none of the globals.
 */
#include "kanji/KanjiEntryPrefs.h"

#include "kanji/KanjidicFields.h"
#include "util/process/Defaults.h"

#include <QString>

int16_t gShowKNum = 1;
int16_t gShowRadical = 0;
int16_t gShowGakken = 1;
int16_t gShowHalpern = 1;
int16_t gShowNelson = 1;
int16_t gShowRate = 1;
int16_t gShowHaig = 0;
int16_t gShowHeisig = 0;
int16_t gShowOneil = 0;
int16_t gShowUnicode = 0;
int16_t gShowGrade = 1;
int16_t gHideAbsentIndex = 1;

bool isKanjiFieldShown(uint16_t tag)
{
    const char* key = nullptr;
    switch (tag) {
    case kanjidicTag(' ', 'I'):
        key = "indices:Spahn";
        break;
    case kanjidicTag(' ', 'K'):
        key = "indices:Gakken";
        break;
    case kanjidicTag(' ', 'P'):
        key = "indices:SKIP";
        break;
    case kanjidicTag(' ', 'Q'):
        key = "indices:Four";
        break;
    case kanjidicTag(' ', 'W'):
        key = "indices:Korean";
        break;
    case kanjidicTag(' ', 'Y'):
        key = "indices:Pinyian";
        break;
    // Returns before the lookup, so key is not null at the call below.
    default:
        return true;
    }
    return defaultsBoolForKey(QString::fromLatin1(key));
}
