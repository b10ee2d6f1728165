/*
 * A "kanjidic" of another class also gives null, through the checked cast.
 */
#include "dictset/KanjiDictOfSet.h"

#include "dictset/DictCenter.h"
#include "kanji/KanjiDict.h"

TKanjiDict* kanjiDictOf(const DictCenter& center)
{
    return dynamic_cast<TKanjiDict*>(center.getDictByName("kanjidic"));
}
