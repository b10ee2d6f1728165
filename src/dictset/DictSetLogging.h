#pragma once

#include <QLoggingCategory>

// Loading and searching the dictionary set.
Q_DECLARE_LOGGING_CATEGORY(lcDictSet)
