#pragma once

#include <QLoggingCategory>

// The stroke-order data and drawings: KanjiVG lines, paths and the stroke-order text.
Q_DECLARE_LOGGING_CATEGORY(lcStrokeOrder)
