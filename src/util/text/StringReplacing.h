#pragma once

// Replacing inside strings, and the range a string's enclosing tags span.
//
//   replaceOccurrencesOfString(text = "a-b-c", "-", "+")   // -> 2, text "a+b+c"

#include <QString>

#include "util/text/StringUtils.h"

namespace Utils {

// --- Replacing in place (literal comparison; an empty target is never found) ---
// Replaces the first occurrence; false, and nothing changed, when the target is absent or the
// replacement is null.
bool replaceString(QString& text, const QString& target, const QString& replacement);
// Replaces every occurrence; returns how many.
qsizetype replaceOccurrencesOfString(
    QString& text, const QString& target, const QString& replacement);
qsizetype replaceOccurrencesOfStringL(
    QString& text, const QString& target, const QString& replacement);
// From the last open tag before the string to the end of the first close tag after it: "x"
// with "<i>" "</i>" in "a<i>bxc</i>d" gives {1, 10}. A null or absent open tag starts the
// range at the string, a null or absent close tag ends it where the string begins; not found
// when the string is absent.
TextRange rangeAroundString(
    const QString& text, const QString& string, const QString& openTag, const QString& closeTag);

} // namespace Utils
