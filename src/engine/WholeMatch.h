#pragma once

#include <atomic>
#include <cstdint>

// Set when the last search of a dictionary found an entry holding the whole query key; the
// dictionary set clears it before each dictionary's search and reads it afterwards.
extern std::atomic<int32_t> gWholeMatchFound;
