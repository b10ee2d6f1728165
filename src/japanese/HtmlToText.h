#pragma once

// Two converters from HTML-like text to plain text; their results differ.

#include <optional>

#include <QString>

namespace Utils {

// A one-pass scanner over the UTF-8 bytes for dictionary articles: tags are dropped, "<br>",
// "<p>", "<table>", headings and row ends become CR, list items "CR1. ", cell ends tabs;
// a fixed set of entities is decoded, unknown ones vanish, and four hex digits followed by ';'
// are read as a UTF-16 unit ("2014;" is an em dash). Tabs go and runs of spaces shrink to one;
// line ends with the blanks between them become one CR. "x<br>y" gives "x\ry". Nothing for an
// empty text or when the output is not valid UTF-8.
std::optional<QString> htmlToText(const QString& text);

} // namespace Utils

namespace stripHtml {

// The character data of the text read as XML inside "<root>...</root>" (no DTD, no external
// entities): "<b>a</b> b" gives "a b". A parse error (an entity XML does not define, an
// unclosed element) ends the reading with the text gathered so far.
QString stripHtml(const QString& text);

} // namespace stripHtml
