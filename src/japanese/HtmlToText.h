#pragma once

// Two converters from HTML-like text to plain text; their results differ.

#include <optional>
#include <string>
#include <string_view>

#include <QString>

// How the byte scanner of htmlToText writes line structure. Each "<br" writes brText, or
// lineBreak while brText is null or after a blank line (two LFs) of the input; every other
// break writes lineBreak. onUnknownEntity, when set, hears of each entity that is dropped
// ("&eacute;").
struct HtmlPlainTextOptions {
    char lineBreak = '\r';
    const char* brText = nullptr;
    // An opening heading tag breaks the line even before any text was written.
    bool breakBeforeFirstHeading = true;
    void (*onUnknownEntity)(std::string_view entity) = nullptr;
};

// The scanner of htmlToText over bytes (ASCII-compatible: UTF-8, Shift-JIS, single-byte), up
// to the end of the view: "x<br>y" with brText "\t" gives "x\ty"; a list item gives the line
// break, its number, '.' and a blank, so the result can be longer than the input.
std::string htmlBytesToPlainText(std::string_view html, const HtmlPlainTextOptions& options);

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
