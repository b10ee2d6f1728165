/*
 * Builds an escaped copy of the text in one pass, byte by byte.
 */
#include "util/text/HtmlEscaping.h"

std::string escapedAttribute(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            // Existing entities are escaped again: "&lt;" becomes "&amp;lt;".
            escaped += "&amp;";
            break;
        default:
            // Bytes of multi-byte UTF-8 characters pass unchanged.
            escaped += c;
        }
    }
    return escaped;
}
