/*
 * Defines, once for the program, the category its header declares.
 */
#include "handwriting/HandwritingLog.h"

Q_LOGGING_CATEGORY(lcHandwriting, "yomira.handwriting")
