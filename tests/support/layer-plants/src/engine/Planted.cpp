// Includes an engine file must not have, each in another form; the layer check reports each.
#include "misc/Thing.h"
#include "util/gui/TextFonts.h"
#include "widgets/ResultView.h"
#include <QColor>
#include <QtGui/QColor>
#include <QtWidgets>

// Allowed: a QtCore class, the engine's own layers.
#include "engine/Dict.h"
#include "japanese/EncodingTable.h"
#include <QPointF>
#include <QtCore/QString>
