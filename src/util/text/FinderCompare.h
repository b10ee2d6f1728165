#pragma once

// Orders names as a file browser does: digit runs compare as numbers, case, width and
// composition are ignored, punctuation counts. Results are negative, 0 or positive.

#include <QString>

namespace FinderCompare {

// "file2" sorts before "file10"; "ABC" and "abc" are equal.
int finderCompare(const QString& text, const QString& other);
// With options 1 (2) and an other string at least as long as text, only other's first (last)
// text.size() units take part; any other option compares the whole of other.
int finderCompare(const QString& text, const QString& other, int options);
// finderCompare of the last path components: "/b/file2" before "/a/file10".
int finderCompareLastComponent(const QString& path, const QString& otherPath);

} // namespace FinderCompare
