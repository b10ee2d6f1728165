// Includes an engine file must not have, each in another form; the layer check reports each.
#include <QtGui/QColor>
#include <QColor>
#include <QtWidgets>
#include "util/gui/TextFonts.h"
#include "widgets/ResultView.h"

// Allowed: a QtCore class, the engine's own layers.
#include <QPointF>
#include <QtCore/QString>
#include "engine/Dict.h"
#include "japanese/EncodingTable.h"
