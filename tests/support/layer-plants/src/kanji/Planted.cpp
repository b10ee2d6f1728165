// The formats and the dictionary set build on the kanji folder, never the other way round.
#include "dictset/DictCenter.h"
#include "formats/stardict/StarDict.h"
#include <handwriting/KanjiData.h>
