#pragma once

// A span of positions (UTF-16 units or bytes, as each function says); location -1 and
// length 0 when nothing was found.

#include <cstdint>

struct TextRange {
    int64_t location = -1;
    int64_t length = 0;

    bool found() const { return location >= 0; }
    int64_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// location of a range that was not found.
inline constexpr int64_t kNotFoundLocation = -1;
