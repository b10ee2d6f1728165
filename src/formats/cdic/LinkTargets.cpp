#include "formats/cdic/LinkTargets.h"

#include <cctype>

std::string escapedAttribute(const std::string& text)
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
            escaped += "&amp;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool isForeignTarget(const std::string& target)
{
    if (!target.empty() && target.front() == '/')
        return true;
    // A scheme: a letter, then letters, digits, '+', '-' or '.', up to a colon.
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon == 0
        || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    return target.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.")
        == colon;
}
