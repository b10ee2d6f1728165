// A view reaches the dictionaries through the dictionary interface, never a format's class.
#include "dictset/DictCenter.h"
#include "engine/Dict.h"
#include "formats/epwing/EPWINGDict.h"
#include <formats/stardict/StarDict.h>
