// The kanji views sit below the handwriting views.
#include "handwriting/gui/HandWriter.h"
#include "kanji/KanjiMap.h"
#include "engine/gui/ProgressWindow.h"
