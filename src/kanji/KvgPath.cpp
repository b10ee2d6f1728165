/*
 * Splits stroke path text into command and number tokens, and computes the transform that places
 * KanjiVG's box in a y-up rectangle.
 */
#include "kanji/KvgPath.h"

#include <cctype>
#include <cstring>

namespace {

constexpr double kKvgBox = 109.0;

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isOneOf(char c, const char* set)
{
    // strchr also finds the terminating NUL, so '\0' has to be ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

std::vector<std::string> tokenizeKvgPath(char* path)
{
    std::vector<std::string> tokens;
    const char* pending = nullptr; // start of the token being read; none before a separator
    for (char* at = path; *at != '\0'; ++at) {
        if (*at == ' ' && at != path && isDigit(at[-1]) && isDigit(at[1]))
            *at = ',';
        const char c = *at;
        if (!isOneOf(c, "[,]+-MmLlCcSsZz"))
            continue;
        const bool hadStart = pending != nullptr;
        if (hadStart) {
            const char* from = pending;
            while (from < at && *from == ' ')
                ++from;
            // Nothing lies between two adjoining separators: in "1,-2" the '-' follows the ','
            // directly, so no empty token is added and the sign starts "-2".
            if (from < at)
                tokens.emplace_back(from, static_cast<const char*>(at));
        }
        if (isOneOf(c, "MmLlCcSsZz"))
            tokens.emplace_back(1, c == 'm' && tokens.empty() ? 'M' : c);
        // A sign belongs to the number after it, except at the very first separator.
        pending = hadStart && (c == '+' || c == '-') ? at : at + 1;
    }
    if (pending != nullptr && *pending != '\0')
        tokens.emplace_back(pending);
    return tokens;
}

KvgTransform kvgTransform(const QRectF& rect)
{
    const double side = rect.width() < rect.height() ? rect.width() : rect.height();
    const double scale = side / kKvgBox;
    // The truncated side serves only the centring; the scale keeps the fraction. An 80 x 60.5 rect
    // gives square 60, tx = x + 10 and ty = y + 60.25.
    const double square = static_cast<int>(kKvgBox * scale);
    KvgTransform t;
    t.a = scale;
    t.d = -scale;
    t.tx = rect.x() + (rect.width() - square) / 2;
    t.ty = rect.y() + (rect.height() + square) / 2;
    return t;
}
