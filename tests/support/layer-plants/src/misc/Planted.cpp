// A folder the layer order does not name.
#include "util/text/CStrings.h"
