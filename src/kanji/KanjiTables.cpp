/*
 * Holds the storage behind the kanji table names; clearKanjiTables empties the table set and the
 * two arrays kept beside it.
 */
#include "kanji/KanjiTables.h"

TKanjiDict* gKanjiDict = nullptr;

// Constant: the empty lists are the program's data, written by no code at start.
constinit KanjiTableSet gKanjiTables;

// Starts as zeros, and 0 is a kanji number, so -1 for "none" holds only once clearKanjiTables has
// run.
std::array<int16_t, kSjisToKanjiSize> sjisToKanji;
KanjiTable<int16_t> kRadicalComponent;

void KanjiTableSet::clear()
{
    sjisCode.fill(0);
    for (auto* table : { &strokes, &altStrokes, &gakken, &halpern, &nelson, &radical,
             &nelsonRadical, &frequency, &haig, &heisig, &oNeil, &grade })
        table->fill(0);
    unicode.fill(0);
    for (auto* list : { &byGakken, &byStrokes, &byRadical })
        list->fill(-1);
    listsFilled = false;
    firstOfStrokes.fill(-1);
    firstOfRadical.fill(-1);
    radMembers.fill(0);
    radByMembers.fill(-1);
}

void clearKanjiTables()
{
    gKanjiTables.clear();
    sjisToKanji.fill(-1);
    kRadicalComponent.fill(-1);
}
