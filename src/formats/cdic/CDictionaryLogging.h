#pragma once

// Messages of the catalogued text dictionaries: a file whose catalog or samples do not hold is
// named here and left out of the set.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCDictionary)
