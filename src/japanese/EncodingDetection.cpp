/*
 * Guesses encodings in three ways. The classifier feeds bytes to classifyByte until one sequence
 * settles Shift-JIS, EUC or a JIS escape, and textEncodingForCodeType turns that class into an
 * encoding value. The list class and detectBytesEncoding instead decode the bytes in one candidate
 * after another and keep the first that takes them whole, so the order of candidates is part of
 * the answer. File names are the third source: detectDictFileEncoding asks the suffix first and
 * opens the file when that tells nothing. The detectors of whole files look at a sample from the
 * head, except the classifier, which may read to the end.
 */
#include "japanese/EncodingDetection.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"
#include "util/files/CZFile.h"
#include "util/files/FileConverters.h"
#include "util/process/Progress.h"
#include "util/text/CStrings.h"

namespace {

constexpr int64_t kProgressStep = 100000;
constexpr int64_t kClassifierBufferSize = 65536;
constexpr int64_t kSampleSize = 4096; // the head of a file the detectors look at
constexpr int64_t kMaxDetectLength = 32000;
constexpr int kEsc = 27;

bool inRange(int c, int low, int high)
{
    return c >= low && c <= high;
}

// Bytes that only a Shift-JIS lead byte can be: 129..141 and 143..159.
bool isShiftJisOnlyLead(int c)
{
    return inRange(c, 129, 141) || inRange(c, 143, 159);
}

// One classification step from the byte c; reads the bytes after it that it needs from next
// (a byte 0..255, or -1 at the end).
template <typename NextByte> int classifyByte(int c, int type, NextByte& next)
{
    using namespace JapaneseCodeType;
    // An escape that matches none of the three forms leaves the type as it was, but the bytes read
    // for it are gone: after ESC ( B the '(' is consumed and the B is classified as a plain byte.
    if (c == kEsc) {
        const int d = next();
        if (d == '$') {
            const int e = next();
            if (e == 'B')
                return NewJIS;
            if (e == 0x40)
                return OldJIS;
        } else if (d == 'K') {
            return NECJIS;
        }
        return type;
    }
    if (isShiftJisOnlyLead(c))
        return ShiftJIS;
    if (c == 142) { // SS2: EUC half-width katakana, or a Shift-JIS lead byte
        const int d = next();
        if (inRange(d, 64, 126) || inRange(d, 128, 160) || inRange(d, 224, 252))
            return ShiftJIS;
        // This range fits both readings, a half-width katakana after SS2 and a Shift-JIS trail
        // byte, so the pair stays undecided.
        if (inRange(d, 161, 223))
            return EUCOrShiftJIS;
        return type;
    }
    if (inRange(c, 161, 223)) {
        // A Shift-JIS half-width katakana and an EUC lead byte share this range, so the second
        // byte decides. 198 252 gives EUC; 164 162 stays undecided; 177 followed by a space gives
        // ShiftJIS, because an EUC trail byte is at least 161.
        int d = next();
        if (inRange(d, 240, 254))
            return EUC;
        if (inRange(d, 161, 223))
            return EUCOrShiftJIS;
        if (inRange(d, 224, 239)) {
            type = EUCOrShiftJIS;
            // Scans on byte by byte, without pairing, until a byte below 64 or the end (-1) breaks
            // the run. 177 224 130 becomes ShiftJIS at the 130; 177 224 10 stays undecided and
            // classifyBytes goes on reading.
            while (d >= 64 && type == EUCOrShiftJIS) {
                if (d >= 129 && isShiftJisOnlyLead(d))
                    type = ShiftJIS;
                else if (inRange(d, 253, 254))
                    type = EUC;
                d = next();
            }
            return type;
        }
        if (d >= 0 && d <= 159)
            return ShiftJIS;
        return type;
    }
    if (inRange(c, 240, 254))
        return EUC;
    if (inRange(c, 224, 239)) {
        const int d = next();
        if (inRange(d, 64, 126) || inRange(d, 128, 160))
            return ShiftJIS;
        if (inRange(d, 253, 254))
            return EUC;
        if (inRange(d, 161, 252))
            return EUCOrShiftJIS;
    }
    return type;
}

// Classifies the bytes next gives until a byte pair decides.
template <typename NextByte> int classifyBytes(NextByte& next)
{
    using namespace JapaneseCodeType;
    int type = ASCII;
    // An undecided type keeps the loop running. ASCII bytes hand back the type passed in, so
    // EUCOrShiftJIS does not fall back to ASCII.
    while (type == ASCII || type == EUCOrShiftJIS) {
        const int c = next();
        if (c < 0)
            break;
        type = classifyByte(c, type, next);
    }
    return type;
}

// Decodes the whole input just to learn whether it can be done. A character cut off at the end
// counts as failure, so a sample has to end on a character boundary.
bool convertsCompletely(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    return createCFStringFromBytes(bytes, length, encoding).has_value();
}

} // namespace

CEncodingDetector::CEncodingDetector(CProgressT* progress)
    : mProgress(progress)
{
}

int CEncodingDetector::ReadByte(CZFile& stream)
{
    const int c = stream.GetChar();
    if (c < 0)
        return -1;
    // Tested before the increment, so the first byte already reports and the next report comes
    // with byte 100001. The count is not reset between streams: a detector used for a second file
    // carries on from the first.
    const bool report = mBytesRead % kProgressStep == 0;
    ++mBytesRead;
    if (report && mProgress)
        mProgress->Update(0, static_cast<float>(mBytesRead));
    return c;
}

int detectJapaneseCodeType(CEncodingDetector& detector, CZFile& stream)
{
    auto next = [&] { return detector.ReadByte(stream); };
    const int type = classifyBytes(next);
    stream.Rewind();
    return type;
}

int detectJapaneseCodeTypeOfBytes(const char* bytes, int64_t length)
{
    int64_t at = 0;
    // Without the cast through uint8_t a byte such as 0x82 could arrive as -126, which
    // classifyBytes would take for the end.
    auto next
        = [&] { return at < length ? static_cast<int>(static_cast<uint8_t>(bytes[at++])) : -1; };
    return classifyBytes(next);
}

int detectJapaneseCodeTypeOfFile(CEncodingDetector& detector, const char* path)
{
    CZFile file(path);
    if (!path || file.OpenRead(kClassifierBufferSize) < 0)
        return JapaneseCodeType::ShiftJIS;
    const int type = detectJapaneseCodeType(detector, file);
    file.Close();
    return type;
}

CFStringEncoding textEncodingForCodeType(int type)
{
    switch (type) {
    case JapaneseCodeType::NewJIS:
        return Encoding::JISX0208_83;
    case JapaneseCodeType::OldJIS:
    case JapaneseCodeType::NECJIS:
        return Encoding::JISC6226_78;
    case JapaneseCodeType::EUC:
    case JapaneseCodeType::EUCOrShiftJIS:
        return Encoding::EUCJP;
    case JapaneseCodeType::ShiftJIS:
        return Encoding::ShiftJISX0213;
    case JapaneseCodeType::ASCII:
        return Encoding::MacRoman;
    default:
        return 0x0FFFFFFF;
    }
}

CFStringEncoding detectJapaneseFileEncoding(CEncodingDetector& detector, const char* path)
{
    return textEncodingForCodeType(detectJapaneseCodeTypeOfFile(detector, path));
}

// Eight of the ten slots are filled; the other two hold 0, which is also the value of Mac Roman,
// so the trial loops stop at mCount and not at the array's size. Moving an entry across position 5
// changes what IsConvertible answers.
CJapaneseEncodings::CJapaneseEncodings()
    : mEncodings { Encoding::EUCJP, Encoding::ISO2022JP, Encoding::JISX0208_90,
        Encoding::JISX0212_90, Encoding::UTF8, Encoding::DOSJapanese, Encoding::ShiftJISX0213,
        Encoding::MacJapanese }
    , mCount(8)
    , mFirst(0)
    , mEnd(5)
{
}

std::optional<QString> CJapaneseEncodings::CreateString(const char* bytes, int64_t length) const
{
    if (!bytes || length <= 0)
        return std::nullopt;
    for (int32_t i = 0; i < mCount; ++i) {
        if (auto string = createCFStringFromBytes(bytes, length, mEncodings[i]))
            return string;
    }
    return std::nullopt;
}

CFStringEncoding CJapaneseEncodings::DetectEncoding(const char* bytes, int64_t length) const
{
    if (!bytes || length < 1)
        return 0xFFFFFFFF;
    // EUC-JP stands first and takes plain ASCII, so a pure ASCII text is reported as EUC-JP here,
    // while the classifier's route gives Mac Roman.
    for (int32_t i = 0; i < mCount; ++i) {
        if (convertsCompletely(bytes, length, mEncodings[i]))
            return mEncodings[i];
    }
    return 0;
}

CFStringEncoding CJapaneseEncodings::DetectFileEncoding(const char* path, int64_t length) const
{
    if (length > kMaxDetectLength || length < 0)
        length = kMaxDetectLength;
    // The extra byte keeps the buffer non-empty when length is 0. A null path leaves kept at -1,
    // which DetectEncoding answers with 0xFFFFFFFF.
    std::vector<char> bytes(static_cast<size_t>(length) + 1);
    CZFile file(path);
    const int64_t kept = path ? file.ReadLinesBlock(bytes.data(), length) : -1;
    return DetectEncoding(bytes.data(), kept);
}

bool CJapaneseEncodings::IsConvertible(CFStringEncoding encoding) const
{
    // The classifier reports files with JIS escapes as these two values.
    if (encoding == Encoding::JISX0208_83 || encoding == Encoding::JISC6226_78)
        return true;
    return std::find(mEncodings.begin() + mFirst, mEncodings.begin() + mEnd, encoding)
        != mEncodings.begin() + mEnd;
}

CFStringEncoding detectBytesEncoding(const char* bytes, int64_t length)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // Null bytes count as length 0 and fall through to Mac Roman; a non-null buffer of length 0
    // decodes to an empty string and so gives UTF-8.
    if (!bytes || length < 0)
        length = 0;
    if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return Encoding::UTF16BE;
    if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return Encoding::UTF16LE;

    int64_t littleSmall = 0, littleEnds = 0, bigSmall = 0, bigEnds = 0;
    // i counts bytes, so about length / 4 units are examined, and i + 1 stays inside the buffer
    // for odd lengths too.
    for (int64_t i = 0; i < length / 2; i += 2) {
        const unsigned little = b[i] + 256u * b[i + 1];
        const unsigned big = 256u * b[i] + b[i + 1];
        if (little < 255) {
            ++littleSmall;
            littleEnds += little == 10 || little == 13;
        }
        if (big < 255) {
            ++bigSmall;
            bigEnds += big == 10 || big == 13;
        }
    }
    // For 1000 bytes, 250 units are examined and more than 100 must be small. An 'A' in UTF-16LE
    // is 65 when read little-endian but 16640 the other way round. More than 10 line-end units
    // also decide, which helps text in scripts whose letters lie above 255.
    if (littleSmall > length / 10 || littleEnds > 10)
        return Encoding::UTF16LE;
    if (bigSmall > length / 10 || bigEnds > 10)
        return Encoding::UTF16BE;

    // UTF-8 goes first because text in the other two seldom happens to be valid UTF-8; plain ASCII
    // ends here as well. EUC-JP is reached only by bytes that Mac Japanese refuses.
    for (CFStringEncoding trial : { Encoding::UTF8, Encoding::MacJapanese, Encoding::EUCJP }) {
        if (convertsCompletely(bytes, length, trial))
            return trial;
    }
    return detectCyrillicCodePage(bytes, length);
}

// Compares how many different byte values occur in each range, not how often they occur, so a
// repeated capital weighs 1. The bytes CF F0 E8 E2 E5 F2 give d1 = 1, d2 = 0 and d3 = 0, hence
// Windows Cyrillic; those from 0xE0 up merely raise high.
CFStringEncoding detectCyrillicCodePage(const char* bytes, int64_t length)
{
    std::bitset<256> capitalsHigh; // 0xC0..0xDF, 0xA8, 0xB8: Windows capitals and Ё/ё
    std::bitset<256> capitalsLow; // 0x81..0x9F: Mac capitals
    std::bitset<256> latin; // 0xA0..0xBF: Latin-1 signs and letters
    int64_t high = 0;
    int64_t yaYu = 0; // 0xDE and 0xDF: ю/я in Mac Cyrillic, Ю/Я in Windows Cyrillic
    for (int64_t i = 0; bytes && i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c <= 0x80)
            continue;
        if (c == 0xDE || c == 0xDF) {
            ++yaYu;
            continue;
        }
        ++high;
        if ((c >= 0xC0 && c <= 0xDF) || c == 0xA8 || c == 0xB8)
            capitalsHigh.set(c);
        else if (c >= 0x81 && c <= 0x9F)
            capitalsLow.set(c);
        else if (c >= 0xA0 && c <= 0xBF)
            latin.set(c);
    }
    if (high == 0)
        return Encoding::MacRoman;
    const auto d1 = static_cast<int64_t>(capitalsHigh.count());
    const auto d2 = static_cast<int64_t>(capitalsLow.count());
    const auto d3 = static_cast<int64_t>(latin.count());
    if (d3 > d1 && d3 > d2)
        return Encoding::ISOLatin1;
    // Many ю and я beside a near tie in capitals speak for lower case, hence the Mac page. With d1
    // = 2 and d2 = 0, three such bytes give Mac Cyrillic; two leave it to the comparison below,
    // which gives Windows Cyrillic.
    if (std::abs(d1 - d2) < 3 && yaYu > 2)
        return Encoding::MacCyrillic;
    return d1 < d2 ? Encoding::MacCyrillic : Encoding::WindowsCyrillic;
}

CFStringEncoding detectFileEncoding(const char* path)
{
    char bytes[kSampleSize];
    const int64_t length = path ? readFileText(path, bytes, kSampleSize) : -1;
    if (length < 3)
        return Encoding::Undetermined;
    return detectBytesEncoding(bytes, length);
}

CFStringEncoding detectDictFileEncoding(const char* path)
{
    const CFStringEncoding bySuffix = encodingFromFileSuffix(path, Encoding::Undetermined);
    if (bySuffix != Encoding::Undetermined)
        return bySuffix;
    CZFile file(path);
    if (!path || file.OpenRead(kSampleSize) < 0)
        return Encoding::Undetermined;
    char bytes[kSampleSize];
    int64_t length = std::max<int64_t>(file.ReadBlock(bytes, kSampleSize - 1), 0);
    file.Close();
    // End the sample on a control byte, a space or ASCII punctuation, never inside a character.
    while (length > 2 && static_cast<unsigned char>(bytes[length - 1]) >= 0x30)
        --length;
    // A sample without a byte below 0x30 shrinks to 2 bytes above, so it ends here without a
    // trial.
    if (length < 10)
        return Encoding::UTF8;

    char16_t units[kSampleSize];
    CFStringEncoding best = Encoding::UTF8;
    // Starting at -1 lets the first trial become best even if it reads nothing. The strict
    // comparison below keeps the earlier candidate on a tie, so the list order is also the
    // preference.
    int64_t bestRead = -1;
    for (CFStringEncoding trial :
        { Encoding::UTF8, Encoding::ShiftJISX0213, Encoding::EUCJP, Encoding::DOSJapanese }) {
        int64_t read = 0;
        const int32_t status
            = textToUnicodeWithStatus(bytes, length, units, kSampleSize, trial, &read, nullptr);
        if (status == kConversionOK)
            return trial;
        if (read > bestRead) {
            best = trial;
            bestRead = read;
        }
    }
    return best;
}

CFStringEncoding encodingFromFileSuffix(const char* path, CFStringEncoding defaultEncoding)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return defaultEncoding;
    const char* suffix = dot + 1;
    // Only the beginning of the suffix has to match, which is also how "sji" below covers .sjis.
    for (const char* utf8 : { "utf8", "dsl8", "u8" }) {
        if (startsWithNoCase(suffix, utf8))
            return Encoding::UTF8;
    }
    if (startsWithNoCase(suffix, "euc"))
        return Encoding::EUCJP;
    if (startsWithNoCase(suffix, "xdxf"))
        return Encoding::UTF8;
    if (startsWithNoCase(suffix, "sji"))
        return Encoding::MacJapanese;
    return defaultEncoding;
}

CFStringEncoding encodingFromDictFileName(const char* path)
{
    const char* dotted = path ? std::strchr(path, '.') : nullptr;
    if (!dotted)
        return Encoding::Undetermined;
    if (endsWithNoCase(dotted, ".xdxf"))
        return Encoding::UTF8;
    if (endsWithNoCase(dotted, "dic.dz"))
        return Encoding::MacRoman;
    // The .dic ending is tested before "sjis", so x.sjis.dic gives UTF-8, while x.sjis.txt gets as
    // far as Mac Japanese.
    if (endsWithNoCase(dotted, ".dic") || strcasestrWrapper(dotted, "utf8")
        || strcasestrWrapper(dotted, "ut8") || strcasestrWrapper(dotted, "u8"))
        return Encoding::UTF8;
    if (strcasestrWrapper(dotted, "sjis"))
        return Encoding::MacJapanese;
    return Encoding::Undetermined;
}
