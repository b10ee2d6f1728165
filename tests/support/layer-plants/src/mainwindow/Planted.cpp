// The main window gets the developer queries from the application, and never includes it; a
// view half the order does not name is outside it.
#include "../app/AppDelegate.h"
#include "formats/gui/Thing.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "kanji/DeveloperKanjiQuery.h"
