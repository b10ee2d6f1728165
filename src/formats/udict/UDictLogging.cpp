/*
 * Defines the logging category once for every source that includes the header.
 */
#include "formats/udict/UDictLogging.h"

Q_LOGGING_CATEGORY(lcUDict, "yomira.formats.udict")
