// The image pipeline beside the dictionary set: neither includes the other.
#include "../KanjiMap.h"
#include "dictset/DictCenter.h"
#include "kanji/KanjiMap.h"
