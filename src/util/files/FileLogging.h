#pragma once

// Messages of the dictionary file layer: damaged or unreadable files are reported here
// and the operation fails, so one bad dictionary never ends the application.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDictFile)
