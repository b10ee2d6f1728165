/*
 * Defines the category whose name Qt's logging rules filter by.
 */
#include "kanji/KvgLog.h"

Q_LOGGING_CATEGORY(lcStrokeOrder, "yomira.kanji.strokeorder")
