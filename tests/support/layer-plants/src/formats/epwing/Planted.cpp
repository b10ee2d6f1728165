// A format reaching a view through "..", a sibling folder of its own layer, a Qt view header
// in quotes; the kanji folder below and the format's own folders are fine.
#include "../../mainwindow/WordSearch.h"
#include "../stardict/StarDict.h"
#include "QtWidgets/QWidget"
#include "handwriting/KanjiData.h"
#include "kanji/KanjiMap.h"
