#include "kanji/KanjiTables.h"

TKanjiDict* gKanjiDict = nullptr;

KanjiTable<uint16_t> kSjisCode;
KanjiTable<int16_t> kStrokes;
KanjiTable<int16_t> kAltStrokes;
KanjiTable<int16_t> kGakken;
KanjiTable<int16_t> kHalpern;
KanjiTable<int16_t> kNelson;
KanjiTable<int16_t> kRadical;
KanjiTable<int16_t> kNelsonRadical;
KanjiTable<int16_t> kFrequency;
KanjiTable<int16_t> kHaig;
KanjiTable<int16_t> kHeisig;
KanjiTable<int16_t> kONeil;
KanjiTable<uint16_t> kUnicode;
KanjiTable<int16_t> kGrade;
KanjiTable<int8_t> kJlptLevel;

KanjiTable<int32_t> kByGakken;
KanjiTable<int32_t> kByStrokes;
KanjiTable<int32_t> kByRadical;
std::array<int32_t, kMaxStrokeCounts> firstOfStrokes;
std::array<int32_t, kMaxRadicals> firstOfRadical;
std::array<int16_t, kRadMembersSize> radMembers;
std::array<int32_t, kMaxRadicals> radByMembers;

KanjiTable<int32_t> kListBuffer;
std::array<int16_t, kSjisToKanjiSize> sjisToKanji;
std::array<char, kKanjiLineBufferSize> kLineBuffer;
KanjiTable<int16_t> kRadicalComponent;

void clearKanjiTables()
{
    kSjisCode.fill(0);
    for (auto* table : { &kStrokes, &kAltStrokes, &kGakken, &kHalpern, &kNelson, &kRadical,
             &kNelsonRadical, &kFrequency, &kHaig, &kHeisig, &kONeil, &kGrade })
        table->fill(0);
    kUnicode.fill(0);
    for (auto* list : { &kByGakken, &kByStrokes, &kByRadical, &kListBuffer })
        list->fill(-1);
    firstOfStrokes.fill(-1);
    firstOfRadical.fill(-1);
    radMembers.fill(0);
    radByMembers.fill(-1);
    sjisToKanji.fill(-1);
    kRadicalComponent.fill(-1);
}
