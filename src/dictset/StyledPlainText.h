#pragma once

// Styled result text as plain UTF-8: each run decoded from the encoding its font says, HTML
// runs stripped of their tags, records by their text, line breaks as "\n"; no control
// character but tab and line feed (the engine's marks around notes and romaji go).

#include <string>

class CStyleTextHandler;

std::string styledPlainText(const CStyleTextHandler& text);
