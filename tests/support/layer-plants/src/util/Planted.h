#pragma once

// A util header that reaches up into japanese and engine: the layer check must report both.
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"
#include <engine/DictIndex.h>
