// A view half includes its own engine folder and lower views.
#include "handwriting/gui/HandWriter.h"
#include "handwriting/imaging/ShapeDetectors.h"
#include "kanji/gui/KvgView.h"
#include <QWidget>
