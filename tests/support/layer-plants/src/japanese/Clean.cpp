// Only downward includes.
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"
#include <QString>
#include <util/files/DataFolder.h>
