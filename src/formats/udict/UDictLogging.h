#pragma once

// Messages of the universal text dictionaries and their markup converters: a record that does
// not parse is reported here and skipped.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUDict)
