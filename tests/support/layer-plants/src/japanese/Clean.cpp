// Only downward includes.
#include <QString>
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"
