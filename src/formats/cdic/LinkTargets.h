#pragma once

// Link targets taken from article text: escaped for an attribute value, and told apart when
// they would leave the dictionary (an absolute path or another scheme).
//
//   escapedAttribute("a\"b")          // -> a&quot;b
//   isForeignTarget("file:/etc")      // -> true; isForeignTarget("word") -> false

#include <string>

#include "util/text/HtmlEscaping.h"

bool isForeignTarget(const std::string& target);
