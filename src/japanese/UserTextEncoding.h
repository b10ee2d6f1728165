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
//   decodeMarkingBadBytes("\x82\xFF\x94\x4C", Encoding::DOSJapanese)
//                                       // -> "\uFFFD\uFFFD猫", the two bytes kept at 0 and 1

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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

// A byte of a user's text that reads as no character: the text shows a U+FFFD for it.
struct UndecodedByte {
    qsizetype at = 0; // where its U+FFFD stands in the text
    char byte = 0;
    bool operator==(const UndecodedByte&) const = default;
};

// A user's text with the bytes its U+FFFD marks stand for, so that writing it back in the
// encoding it was read in restores them.
struct MarkedText {
    QString text;
    QList<UndecodedByte> undecoded; // in the order of the text
};

// The bytes as decodeUserText reads them, each byte that does not convert (each byte of a
// character cut off at the end too) a U+FFFD, kept with its place. Nothing when the encoding
// has no converter.
std::optional<MarkedText> decodeMarkingBadBytes(QByteArrayView bytes, CFStringEncoding encoding);

// The text in the encoding (encodeUserText), each kept byte written in place of its U+FFFD.
// Nothing when the rest does not fit the encoding, or when the bytes would not read back as
// this text (a kept lead byte would join the character written after it).
std::optional<QByteArray> encodeUserText(const MarkedText& text, CFStringEncoding encoding);

// The Japanese encoding the bytes show by themselves (detectJapaneseCodeTypeOfBytes): ISO-2022-JP
// for JIS escapes; DOS Japanese when a byte pair only Shift-JIS holds comes first; EUC-JP when
// one only EUC-JP holds does, or no pair tells them apart. Nothing for ASCII. The bytes may
// still fail to decode in the encoding given.
std::optional<CFStringEncoding> japaneseEncodingOfBytes(QByteArrayView bytes);

// The encoding most of a text reads in, where a few bytes that read in no encoding must not
// decide (Japanese text with one bad byte pair is no Cyrillic text). A reading leaves a few
// bytes unread when they are one in four at most of the bytes it does not read as ASCII, so
// that one line may hold a bad pair. UTF-8 when it leaves a few at most; else of DOS Japanese
// and EUC-JP, each when it reads the bytes whole or leaves a few unread and reads as everyday
// text, the one whose reading looks most Japanese (the one japaneseEncodingOfBytes gives first
// on a tie). A reading reads as everyday text when three in four of its characters past ASCII
// are everyday ones (kana, Japanese punctuation and signs, full-width letters and digits,
// first-level kanji) once half-width katakana that stand as in words are left aside
// (countHalfWidthKatakana), or it holds nothing but those; with kana it looks more Japanese than
// without; it looks Japanese when it is so with every half-width katakana counted against it,
// and holds kana in EUC-JP. Cyrillic read in a Japanese encoding gives half-width katakana and
// kanji but never kana, while Japanese text may hold lines of half-width katakana: a reading
// that does not look Japanese gives way to a Cyrillic code page that reads the bytes as Russian
// (russianCodePageOfBytes), and the text has no such encoding then. Nothing otherwise, and for
// ASCII.
//
//   encodingOfMostOfText(sjis("子供が遊んでいる。") + "\x82\xFF")   // -> DOS Japanese
//   encodingOfMostOfText(sjis("日本語です。\nﾊﾝｶｸｶﾀｶﾅ\n") + "\x81\x7F")   // -> DOS Japanese
//   encodingOfMostOfText(eucJp("猫\tcat\n犬") + "\xA1 ")   // -> EUC-JP, not Shift-JIS's ﾇｭ ｸ､｡
//   encodingOfMostOfText(windowsCyrillic("Съешь же ещё"))             // -> nothing
std::optional<CFStringEncoding> encodingOfMostOfText(QByteArrayView bytes);

// The encoding a user's text shows it is in: the first of the chosen encoding, the Japanese
// encoding the bytes show by themselves when that is ISO-2022-JP (its escapes are ASCII, which
// UTF-8 would take as it stands) and UTF-8 that reads the bytes whole; then of any other
// Japanese encoding they show (before a remembered default: Mac Japanese takes most EUC-JP as
// half-width katakana), the remembered one, DOS Japanese, Shift_JIS X0213, Shift_JIS and EUC-JP,
// the first that reads them whole, unless what it reads does not look Japanese (as
// encodingOfMostOfText judges) and a reading of most of the text that leaves a few bytes unread
// looks more so (half-width katakana out of place, signs or rare kanji do not beat everyday
// text with a byte unread); else, when none reads them whole, the reading of most of the text.
// What is taken so gives way, unless it looks Japanese, to a Cyrillic code page that reads the
// bytes as Russian (russianCodePageOfBytes): Russian text reads whole in a Japanese encoding as
// half-width katakana or a few rare kanji. Bad bytes are read as marks. 0xF000 and 0xFFFF are
// never tried. Nothing when the text shows no encoding.
//
//   userTextEncodingShown(koi8r("привет мир"), DetectAutomatically)   // -> KOI8-R, not the
//                                                                        // half-width ﾐﾒﾉﾗﾅﾔ ﾍﾉﾒ
std::optional<CFStringEncoding> userTextEncodingShown(QByteArrayView bytes,
    CFStringEncoding chosen, std::optional<CFStringEncoding> remembered = std::nullopt);

// The encoding a user's text is read in: userTextEncodingShown, else the first of Windows
// Cyrillic, Mac Cyrillic, KOI8-R, ISO Latin Cyrillic, ISO-2022-JP and ISO Latin 1 that reads
// the bytes whole. Nothing when no encoding reads them.
std::optional<CFStringEncoding> userTextEncoding(QByteArrayView bytes, CFStringEncoding chosen,
    std::optional<CFStringEncoding> remembered = std::nullopt);

// The bytes from the start of the file at the path that tell the encoding of a text too large
// to decode whole for that: the first 64 KiB, ending at their last line end when the file goes
// on. Empty when the file cannot be read.
QByteArray userTextSampleOfFile(const QString& path);
