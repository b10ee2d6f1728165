#pragma once

#include <cstdint>

#include "japanese/EncodingTable.h"

// The default text encoding of a dictionary language: Japanese (1) gives Mac Japanese (1),
// Russian (7) and Ukrainian (103) Mac Cyrillic (7), French (101) and German (102) ISO Latin 1
// (0x201), any other language Mac Roman (0).
CFStringEncoding encodingOfLanguage(int32_t language);
