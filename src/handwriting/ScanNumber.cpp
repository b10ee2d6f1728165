/*
 * Parses with from_chars, which takes neither leading white space nor a plus sign, so both are
 * passed over by hand first.
 */
#include "handwriting/ScanNumber.h"

#include <charconv>
#include <cstdint>
#include <limits>

std::optional<int> scanNumber(const char*& cursor, const char* end)
{
    const char* first = cursor;
    while (first < end && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    const bool negative = first < end && *first == '-';
    if (first < end && (*first == '-' || *first == '+'))
        ++first;
    int64_t value = 0;
    const auto [last, error] = std::from_chars(first, end, value);
    if (last == first)
        return std::nullopt;
    cursor = last;
    // On overflow from_chars leaves value at 0 but still passes the digits, so the error code is
    // tested too.
    if (error == std::errc::result_out_of_range || value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(negative ? -value : value);
}
