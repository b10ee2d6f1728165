#pragma once

// Guessing the encoding of bytes the program did not write itself: a byte-stream classifier
// for Japanese files (Shift-JIS, EUC-JP or JIS escapes), a UTF-16 byte-order detector that
// falls back on trial decodings and Cyrillic byte statistics, a detector for dictionary
// source files, a fixed list of Japanese encodings tried in order, and the file-name rules
// that imply an encoding. Stateless apart from the detector record; any thread.

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "japanese/EncodingTable.h"

class CProgressT;
class CZFile;

// Results of the Japanese classifier.
namespace JapaneseCodeType {
inline constexpr int NewJIS = 1; // ESC $ B
inline constexpr int OldJIS = 2; // ESC $ @
inline constexpr int NECJIS = 3; // ESC K
inline constexpr int EUC = 4;
inline constexpr int ShiftJIS = 5;
inline constexpr int EUCOrShiftJIS = 6; // undecided
inline constexpr int ASCII = 7; // no byte told anything
} // namespace JapaneseCodeType

// The state of one classification run: the bytes read so far and an optional reporter.
class CEncodingDetector {
public:
    explicit CEncodingDetector(CProgressT* progress = nullptr);

    // The next byte of the stream (0..255), or -1 at its end. Counts it; each time the count
    // before the byte is a multiple of 100000 the new count goes to the reporter's Update.
    int ReadByte(CZFile& stream);
    int64_t BytesRead() const { return mBytesRead; }

private:
    int64_t mBytesRead = 0;
    CProgressT* mProgress;
};

// Classifies an open stream from its current position until a byte pair decides it, then
// rewinds it to its start. Plain ASCII reads to the end and gives JapaneseCodeType::ASCII.
int detectJapaneseCodeType(CEncodingDetector& detector, CZFile& stream);

// The same classification of bytes in memory.
int detectJapaneseCodeTypeOfBytes(const char* bytes, int64_t length);

// The classifier over a file; JapaneseCodeType::ShiftJIS when it cannot be opened.
int detectJapaneseCodeTypeOfFile(CEncodingDetector& detector, const char* path);

// 1 -> 0x621; 2 and 3 -> 0x624; 4 and 6 -> EUC-JP (0x920); 5 -> Shift_JIS X0213 (0x628);
// 7 -> Mac Roman (0); any other number -> 0x0FFFFFFF.
CFStringEncoding textEncodingForCodeType(int type);

// textEncodingForCodeType of the file's class. The loaders ask it before converting a
// dictionary to Shift-JIS.
CFStringEncoding detectJapaneseFileEncoding(CEncodingDetector& detector, const char* path);

// A fixed list of Japanese encodings tried in order: EUC-JP, ISO-2022-JP, JIS X0208-1990,
// JIS X0212-1990, UTF-8, DOS Japanese, Shift_JIS X0213, Mac Japanese. The first five are the
// ones the loaders convert to Shift-JIS.
class CJapaneseEncodings {
public:
    CJapaneseEncodings();

    // The bytes as a string in the first list encoding that converts them whole; nothing for
    // no bytes, a length below 1 or bytes no encoding takes.
    std::optional<QString> CreateString(const char* bytes, int64_t length) const;
    // The first list encoding that converts the bytes whole; 0 when none does; 0xFFFFFFFF for
    // no bytes or a length below 1.
    CFStringEncoding DetectEncoding(const char* bytes, int64_t length) const;
    // DetectEncoding of at most length bytes from the file's start (above 32000 or below 0
    // means 32000), cut back to the last line end.
    CFStringEncoding DetectFileEncoding(const char* path, int64_t length) const;
    // Whether the loaders convert a file in this encoding to Shift-JIS: the first five list
    // entries, and the JIS values the classifier reports for escape sequences.
    bool IsConvertible(CFStringEncoding encoding) const;

private:
    std::array<CFStringEncoding, 10> mEncodings {};
    int32_t mCount = 0;
    int32_t mFirst = 0; // [first, end) are converted before indexing
    int32_t mEnd = 0;
};

// A leading byte-order mark, then the share of 16-bit units below 255 in the first half of
// the bytes (UTF-16 of mostly ASCII text), then trial decodings in UTF-8, Mac Japanese and
// EUC-JP, then detectCyrillicCodePage. Always a definite value.
CFStringEncoding detectBytesEncoding(const char* bytes, int64_t length);

// Guesses a single-byte code page from its high bytes: none gives Mac Roman (0), mostly
// 0xA0..0xBF ISO Latin 1 (0x201), capitals in 0x80..0x9F Mac Cyrillic (7), capitals in
// 0xC0..0xDF Windows Cyrillic (0x502).
CFStringEncoding detectCyrillicCodePage(const char* bytes, int64_t length);

// detectBytesEncoding of up to 4095 bytes from the file's start, cut after the last line end;
// 0xFFFF when fewer than 3 bytes remain or the file cannot be read.
CFStringEncoding detectFileEncoding(const char* path);

// The encoding of a dictionary source file: its suffix, else the first of UTF-8, Shift_JIS
// X0213, EUC-JP and DOS Japanese that converts up to 4095 bytes from its start (else the one
// that got furthest). 0xFFFF when it cannot be opened.
CFStringEncoding detectDictFileEncoding(const char* path);

// The encoding the text after the last '.' implies, ignoring case: "utf8", "dsl8", "u8" and
// "xdxf" UTF-8; "euc" EUC-JP; "sji" Mac Japanese; otherwise the default.
CFStringEncoding encodingFromFileSuffix(const char* path, CFStringEncoding defaultEncoding);

// The encoding a dictionary file name implies, from its first '.', ignoring case: words.dic.dz
// gives 0, x.sjis.txt 1, x.u8 UTF-8; 0xFFFF when nothing (or no path) tells.
CFStringEncoding encodingFromDictFileName(const char* path);
