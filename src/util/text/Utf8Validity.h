#pragma once

// Whether bytes are well-formed UTF-8: no stray or missing continuation byte, no overlong form,
// no surrogate and nothing past U+10FFFF (the rules Qt's decoder keeps, so that a text this
// passes decodes and encodes back byte for byte). Sixteen bytes are read at once while they hold
// only ASCII and the common two- and three-byte characters: the check runs over whole printed
// look-ups.
//
//   isWellFormedUtf8("\xE6\xB0\xB4")  -> true  (水)
//   isWellFormedUtf8("\xC0\xAF")      -> false (an overlong '/')

#include <string_view>

bool isWellFormedUtf8(std::string_view bytes);
