#pragma once

// A util header that reaches up into japanese: the layer check must report it.
#include "japanese/EncodingTable.h"
#include "util/text/CStrings.h"
