// The kanji folder builds on the engine core only.
#include "engine/KanjiIndexService.h"
#include "util/process/Service.h"
