#pragma once

// Plain text that tells by itself that it is Unicode, decoded before any byte encoding is
// tried: those read UTF-16 as Latin or Cyrillic letters without complaint. Stateless; any
// thread.
//
//   decodeSelfEvidentUnicode("\xFF\xFE" "+s")   // -> "猫", UTF-16LE (the mark decides)
//   decodeSelfEvidentUnicode("a\0\n\0")         // -> "a\n", UTF-16LE (by its zero bytes)
//   decodeSelfEvidentUnicode("cat")             // -> nothing: the byte encodings decide

#include <optional>

#include <QByteArray>
#include <QString>

#include "japanese/EncodingTable.h"

struct SelfEvidentUnicode {
    QString text;
    // UTF-8, UTF-16LE or UTF-16BE; automatic detection for UTF-32, which is not written here.
    CFStringEncoding encoding = Encoding::DetectAutomatically;
    // Whether the bytes began with a byte-order mark.
    bool marked = false;
};

// A byte-order mark (UTF-8, UTF-16 or UTF-32) decides the form, the mark left out. Without
// one, UTF-16 shows itself by its zero bytes, which every ASCII character and line end has on
// the side of its unit that the byte order puts it; it is taken when it decodes into text
// (no NUL, no control but tab, line and page ends, no lone surrogate). Nothing otherwise.
std::optional<SelfEvidentUnicode> decodeSelfEvidentUnicode(const QByteArray& bytes);
