// The application may include anything.
#include "formats/stardict/StarDict.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "mainwindow/YomiraDocument.h"
