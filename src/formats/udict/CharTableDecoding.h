#pragma once

// Decoding EUC-JP text through a table of the characters met so far, each learned once from
// the general decoder. A search of an EUC-JP dictionary decodes thousands of short index keys
// and entries; a call of the general decoder costs far more than the few characters it
// converts, and EUC-JP maps each character on its own, so the table gives the same units.
//
//   char16_t units[8];
//   decodeByCharTable("\xC5\xC4\xC3\xE6", 4, units, 8, Encoding::EUCJP);  // -> 2, u"田中"
//   decodeByCharTable("abc", 3, units, 8, Encoding::UTF8);                // -> nothing

#include <cstdint>
#include <optional>

#include <QString>

#include "japanese/EncodingTable.h"

// The units of the bytes, or nothing when the table does not serve them: another encoding, a
// character that does not decode to one unit on its own (JIS X 0212, malformed bytes) or more
// units than capacity. The general decoder then gives the answer.
std::optional<int64_t> decodeByCharTable(
    const char* bytes, int64_t length, char16_t* out, int64_t capacity, CFStringEncoding encoding);

// The whole of the bytes as a string, as createCFStringFromBytes gives it.
std::optional<QString> decodeEntryText(const char* bytes, int64_t length, CFStringEncoding encoding);
