#include "formats/cdic/LinkTargets.h"

#include <cctype>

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
