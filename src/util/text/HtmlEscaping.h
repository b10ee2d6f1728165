#pragma once

// Text put into HTML, as element text or an attribute value: the four characters that mean
// markup become entities. Byte-wise, so it serves ASCII-compatible encodings (UTF-8, and
// Shift-JIS, whose second bytes never fall on these characters).
//
//   escapedAttribute("a\"b<c")          // -> a&quot;b&lt;c

#include <string>
#include <string_view>

std::string escapedAttribute(std::string_view text);
