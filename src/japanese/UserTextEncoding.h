#pragma once

// Text in the user's own files (documents, word lists, imports), as against the engine's
// dictionary data, which keeps its own Shift_JIS X0213. Shift-JIS in such files is mostly made
// on Windows: it reads as CP932 (Windows-31J), whose extension rows hold everyday names such
// as 髙橋 and 山﨑, and only a code CP932 lacks reads as Shift_JIS X0213. Writing is the exact
// inverse: a character CP932 has takes its CP932 code, any other its Shift_JIS X0213 code, and
// a character whose code would read back as another one cannot be written. Other encodings
// read and write as decodeCompletely and encodeCompletely do. Stateless; any thread.
//
//   decodeUserText("\xFB\xFC\x8B\xB4", Encoding::DOSJapanese)   // -> "髙橋"
//   encodeUserText(u"髙橋"_s, Encoding::DOSJapanese)              // -> "\xFB\xFC\x8B\xB4"
//   japaneseEncodingOfBytes(eucJpBytes)                          // -> Encoding::EUCJP

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "japanese/EncodingTable.h"

// Whether user text in the encoding is Windows Shift-JIS: DOS Japanese, and Mac Japanese, the
// name older settings and ".sjis" file names give Shift-JIS.
bool isWindowsShiftJis(CFStringEncoding encoding);

// The whole of the bytes as text, or nothing when any byte does not convert (also a character
// cut off at the end) or the encoding has no converter.
std::optional<QString> decodeUserText(QByteArrayView bytes, CFStringEncoding encoding);

// The whole text in the encoding, or nothing when a character has no place in it that reads
// back as that character, or the encoding has no converter.
std::optional<QByteArray> encodeUserText(const QString& text, CFStringEncoding encoding);

// The Japanese encoding the bytes show by themselves (detectJapaneseCodeTypeOfBytes): ISO-2022-JP
// for JIS escapes; DOS Japanese when a byte pair only Shift-JIS holds comes first; EUC-JP when
// one only EUC-JP holds does, or no pair tells them apart. Nothing for ASCII. The bytes may
// still fail to decode in the encoding given.
std::optional<CFStringEncoding> japaneseEncodingOfBytes(QByteArrayView bytes);

// The encoding most lines of a text read in, where a few bad lines must not decide (a list
// with one of them is no Cyrillic one). Of the lines holding a byte past ASCII (lines end at
// CR, LF or NUL): UTF-8 when it reads more than half of them (a short line of another encoding
// may form it by chance), else the Japanese encoding that reads the most, when that is three in
// four or more (Shift-JIS reads about half the lines of a Cyrillic list): DOS Japanese or EUC-JP,
// the one japaneseEncodingOfBytes gives first on a tie (EUC-JP lines read as half-width
// katakana too). Nothing otherwise, and for ASCII.
std::optional<CFStringEncoding> encodingOfMostLines(QByteArrayView bytes);
