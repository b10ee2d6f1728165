#pragma once

// Styled result text as plain UTF-8: each run decoded from the encoding its font says, HTML
// runs stripped of their tags, records by their text, line breaks as "\n".

#include <string>

class CStyleTextHandler;

std::string styledPlainText(const CStyleTextHandler& text);
