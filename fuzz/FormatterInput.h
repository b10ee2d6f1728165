#pragma once

// Shared by the line formatter targets: the input is one byte of switches followed by the
// line, and each output buffer is exactly as large as the capacity the formatter is told,
// so that a write past it is a sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

struct SwitchedLine {
    uint8_t switches;
    const char* line;
    int64_t length;
};

inline std::optional<SwitchedLine> switchedLine(const uint8_t* data, size_t size)
{
    if (size == 0)
        return std::nullopt;
    return SwitchedLine { data[0], reinterpret_cast<const char*>(data + 1),
        static_cast<int64_t>(size - 1) };
}

class ExactOutput {
public:
    explicit ExactOutput(int64_t capacity)
        : mBytes(static_cast<size_t>(capacity))
    {
    }
    char* data() { return mBytes.data(); }
    int64_t capacity() const { return static_cast<int64_t>(mBytes.size()); }

    // A formatter's returned length must leave its NUL inside the buffer.
    void check(int64_t length) const
    {
        if (length < 0 || length >= capacity() || mBytes[static_cast<size_t>(length)] != '\0')
            std::abort();
    }

private:
    std::vector<char> mBytes;
};
