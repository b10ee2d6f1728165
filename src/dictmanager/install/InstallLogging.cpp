/*
 * Defines the logging category that sources including the header share.
 */
#include "dictmanager/install/InstallLogging.h"

Q_LOGGING_CATEGORY(lcDictInstall, "yomira.dictmanager.install")
