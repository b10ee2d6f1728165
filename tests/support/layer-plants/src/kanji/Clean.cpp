// A later engine folder may include the core and the other later folders.
#include "engine/KanjiIndexService.h"
#include "formats/EpwingBook.h"
