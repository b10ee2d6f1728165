#pragma once

// DSL files come with CR LF (the usual), LF or CR line ends, and with or without blank lines
// between their cards. The dictionary reads cards apart at one blank line, with LF line ends
// (the article renderer and the index take LF as the break inside a card), so an installed
// DSL file is laid out so first. A card begins at a line that starts with neither a blank nor
// a tab (its headword; several such lines in a row are headwords of one card); the header
// lines ("#NAME ...") stay at the top, blank lines elsewhere are dropped.
//
//   normalisedDslLayout("#NAME \"x\"\r\ncat\r\n\tkoshka\r\ndog\r\n\tsobaka\r\n")
//   // -> "#NAME \"x\"\n\ncat\n\tkoshka\n\ndog\n\tsobaka\n"

#include <string>
#include <string_view>

std::string normalisedDslLayout(std::string_view text);

// The file at the path laid out so, replaced whole: false, with the reason in error when one
// is given, and the file as it was, when it cannot be read or replaced.
bool normaliseDslLayoutFile(const std::string& path, std::string* error);
