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

#include <optional>
#include <string>
#include <string_view>

std::string normalisedDslLayout(std::string_view text);

// The text of a DSL file's bytes in UTF-8, without a byte-order mark. DSL files come in UTF-16
// (either byte order) or UTF-8: a byte-order mark tells, else zero bytes tell UTF-16 (the
// ASCII of its tabs and line ends), else it is UTF-8. Nothing, with the reason in error when
// one is given, for bytes that are not whole text in that encoding.
//
//   dslTextInUtf8(std::string_view("\xFF\xFEc\0a\0t\0", 8), &error)   // -> "cat"
std::optional<std::string> dslTextInUtf8(std::string_view bytes, std::string* error);

// The DSL file at the source written at the destination (which may be the source) as the
// dictionary reads it: in UTF-8 and laid out so, replaced whole. False, with the reason in error
// when one is given, and the destination as it was, when the source cannot be read or decoded
// or the destination cannot be replaced.
bool writeReadableDslFile(
    const std::string& source, const std::string& destination, std::string* error);
