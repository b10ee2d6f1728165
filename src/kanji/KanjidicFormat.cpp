#include "kanji/KanjidicFormat.h"

#include <algorithm>
#include <cstring>

bool formatKanjidicColumns(
    const char* line, int64_t length, char* valueRow, char* labelRow, int64_t rowCapacity)
{
    if (!line || length < 0 || !valueRow || !labelRow || rowCapacity < 1)
        return false;
    valueRow[0] = '\0';
    labelRow[0] = '\0';
    return true;
}

int64_t formatKanjidicReadings(const char* line, int64_t length, char* output, int64_t capacity)
{
    if (!output || capacity < 1)
        return 0;
    const int64_t copied = line ? std::max<int64_t>(std::min(length, capacity - 2), 0) : 0;
    if (copied > 0)
        std::memcpy(output, line, static_cast<size_t>(copied));
    int64_t written = copied;
    if (written < capacity - 1)
        output[written++] = '\r';
    output[written] = '\0';
    return written;
}
