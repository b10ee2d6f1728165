/*
 * Defines the logging category that this format's warnings are written under.
 */
#include "formats/epwing/EBookLogging.h"

Q_LOGGING_CATEGORY(lcEPWING, "yomira.formats.epwing")
