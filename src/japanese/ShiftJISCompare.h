#pragma once

// The order of strings by their Shift-JIS bytes.

#include <QString>

namespace ShiftJIS {
// Orders by the Shift-JIS (CP932) bytes of the two strings; an empty other string sorts after
// everything. A string that does not convert within 254 bytes compares as empty.
int ShiftJISCompare(const QString& text, const QString& other);
} // namespace ShiftJIS
