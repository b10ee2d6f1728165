/*
 * Defines the logging category for warnings about dictionaries that fail to load.
 */
#include "formats/cdic/CDictionaryLogging.h"

Q_LOGGING_CATEGORY(lcCDictionary, "yomira.formats.cdic")
