/*
 * Defines the logging category object that the loading and searching code writes its messages to.
 */
#include "dictset/DictSetLogging.h"

Q_LOGGING_CATEGORY(lcDictSet, "yomira.dictset")
