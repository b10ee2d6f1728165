#pragma once

// Which Cyrillic code page a user's Russian text was written in. The same bytes read as Cyrillic
// letters in Windows Cyrillic, Mac Cyrillic and KOI8-R alike (and often as Japanese too), so
// the bytes alone cannot tell: the reading that looks most like Russian text does. A reading is
// weighed by its letters (how likely each is after the one before, in Russian words), by the
// case of its words (lower case, capitalised or capitals, not mixed; a text all in capitals is
// rare) and against what Russian text never holds: signs and letters of other languages, a sign
// stuck to a word that takes none, words mixing Latin and Cyrillic letters, words without a
// vowel. Stateless; any thread.
//
//   russianCodePageOfBytes(koi8r("привет мир"))   // -> KOI8-R (Windows Cyrillic: "пРИВЕТ")
//   russianCodePageOfBytes(cp1251("Москва"))      // -> Windows Cyrillic
//   russianCodePageOfBytes(sjis("こんにちは"))     // -> nothing

#include <optional>

#include <QByteArrayView>

#include "japanese/EncodingTable.h"

// The code page, of Windows Cyrillic, Mac Cyrillic and KOI8-R, whose reading of the bytes looks
// most like Russian text (Windows Cyrillic on a tie, then Mac Cyrillic), when that reading reads
// as Russian: three Russian letters at least, as likely as those of real words, and hardly
// anything Russian text never holds. Nothing otherwise. A word or two in capitals may read as
// lower-case letters of another code page (KOI8-R's ОН is Windows Cyrillic's по).
std::optional<CFStringEncoding> russianCodePageOfBytes(QByteArrayView bytes);
