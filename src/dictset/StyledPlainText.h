#pragma once

// Styled result text as plain UTF-8: each run decoded from the encoding its font says, HTML
// runs stripped of their tags, records by their text, made plain (plainText: line breaks as
// "\n", the engine's marks around notes and romaji gone).

#include <string>
#include <vector>

class CStyleTextHandler;

std::string styledPlainText(const CStyleTextHandler& text);
// The same text in parts that follow one another (a long text is made in parts at once).
std::vector<std::string> styledPlainTextParts(const CStyleTextHandler& text);
