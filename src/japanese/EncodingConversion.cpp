/*
 * Converts between UTF-16 and encoded bytes through converters obtained for the calling thread,
 * and chooses an encoding from a text's script when asked to. The functions are layers over a
 * single decode or encode call that differ in how they report failure: by status, by a count of 0,
 * by false or by an empty optional. Units differ as well, since some counts are UTF-16 units and
 * others bytes, so check which one a function returns before chaining it. Terminating NULs are
 * written only where the buffer has room.
 */
#include "japanese/EncodingConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QList>

#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "japanese/TextConverter.h"
#include "util/text/PascalStrings.h"

namespace {

// Points into the string's own storage, so it is valid only while the string lives and is not
// modified.
const char16_t* unitsOf(const QString& string)
{
    return reinterpret_cast<const char16_t*>(string.utf16());
}

// Scripts without a case, and a failed lookup, give MacRoman and script code 0. Digits and general
// punctuation belong to no single script and end up there too.
CFStringEncoding bestEncodingForCodePoint(UChar32 codePoint, int16_t* scriptCode)
{
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(codePoint, &error);
    CFStringEncoding encoding = Encoding::MacRoman;
    int16_t macScript = 0;
    if (U_SUCCESS(error)) {
        switch (script) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
            encoding = Encoding::MacJapanese;
            macScript = 1;
            break;
        case USCRIPT_CYRILLIC:
            encoding = Encoding::MacCyrillic;
            macScript = 7;
            break;
        case USCRIPT_HANGUL:
            encoding = Encoding::MacKorean;
            macScript = 3;
            break;
        case USCRIPT_GREEK:
            encoding = Encoding::ISOGreek;
            macScript = 6;
            break;
        default:
            break;
        }
    }
    if (scriptCode)
        *scriptCode = macScript;
    return encoding;
}

// Encodes the units with the encoding's converter; no converter gives status
// kTextUnsupportedEncodingErr and nothing converted.
ConversionResult encodeUnits(const char16_t* chars, int64_t count, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, char lossByte)
{
    TextEncoder* encoder = TextEncoder::forThisThread(encoding);
    if (!encoder)
        return { kTextUnsupportedEncodingErr, 0, 0 };
    return encoder->encode(chars, count, buffer, bufferSize, lossByte);
}

} // namespace

int64_t uniCharsToUTF8(const char16_t* chars, int64_t count, char* buffer, int64_t bufferSize)
{
    if (!chars || count < 0 || !buffer)
        return 0;
    const QByteArray utf8 = QString::fromUtf16(chars, count).toUtf8();
    // All or nothing: the text and its NUL must both fit, so "あ" with its 3 bytes needs a
    // bufferSize of 4. A result of 0 therefore means an empty text or a failure.
    if (utf8.size() + 1 > bufferSize)
        return 0;
    // The extra byte copied is the NUL that QByteArray keeps behind its data.
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    return utf8.size();
}

int32_t textToUnicodeWithStatus(const char* bytes, int64_t length, char16_t* chars,
    int64_t capacity, CFStringEncoding encoding, int64_t* sourceRead, int64_t* outputBytes)
{
    // Both outputs are zeroed before the checks, so they are defined on the early returns as well.
    if (sourceRead)
        *sourceRead = 0;
    if (outputBytes)
        *outputBytes = 0;
    if (!bytes || length <= 0)
        return -1;
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    if (!decoder)
        return kTextUnsupportedEncodingErr;
    const ConversionResult result = decoder->decode(bytes, length, chars, capacity);
    if (sourceRead)
        *sourceRead = result.consumed;
    // Reported in bytes although capacity is in UTF-16 units: 3 units give 6.
    if (outputBytes)
        *outputBytes = result.produced * 2;
    return result.status;
}

int64_t textToUnicode(
    const char* bytes, int64_t length, char16_t* chars, int64_t capacity, CFStringEncoding encoding)
{
    int64_t outputBytes = 0;
    const int32_t status
        = textToUnicodeWithStatus(bytes, length, chars, capacity, encoding, nullptr, &outputBytes);
    // These two come back in place of a count, so the caller has to tell them apart from one.
    // Other failures still return the number of units produced up to that point.
    if (status == -1 || status == kTextUnsupportedEncodingErr)
        return status;
    return outputBytes / 2;
}

int64_t cfStringGetUniChars(const QString& string, char16_t* chars, int64_t capacity)
{
    // A negative capacity counts as 0. The cut is made by units, so it can fall inside a surrogate
    // pair, and no NUL is added.
    const int64_t count = std::clamp<int64_t>(string.size(), 0, std::max<int64_t>(capacity, 0));
    if (chars && count > 0)
        std::memcpy(chars, string.utf16(), static_cast<size_t>(count) * 2);
    return chars ? count : 0;
}

int64_t cStringToUniChars(
    const char* bytes, int64_t length, CFStringEncoding encoding, char16_t* chars, int64_t capacity)
{
    if (!bytes)
        return 0;
    // A length below 1 means "measure it", which requires bytes to be NUL-terminated.
    if (length < 1)
        length = static_cast<int64_t>(std::strlen(bytes));
    if (const auto string = createCFStringFromBytes(bytes, length, encoding)) {
        const int64_t count = cfStringGetUniChars(*string, chars, capacity);
        // A text that fills the capacity exactly gets no terminator; the returned count marks its
        // end.
        if (chars && count < capacity)
            chars[count] = 0;
        return count;
    }
    // When no string could be made from the bytes, this keeps whatever the decoder does produce,
    // and max turns an error status into 0.
    return std::max<int64_t>(textToUnicode(bytes, length, chars, capacity, encoding), 0);
}

std::optional<QString> createCFStringFromBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (!bytes || length < 0)
        return std::nullopt;
    return decodeCompletely(bytes, length, encoding);
}

namespace {

// UTF-16 as UTF-8 appended to target; false, with nothing appended, at a surrogate without its
// other half (which Qt writes in its own way).
bool appendUtf16AsUtf8(std::string& target, const char16_t* units, int64_t count)
{
    char chunk[4096];
    size_t used = 0;
    // Full chunks may already have been appended when a lone surrogate turns up, so the old size
    // is needed to undo them.
    const size_t before = target.size();
    for (int64_t i = 0; i < count; ++i) {
        // UTF-8 takes at most 4 bytes for a character, and U8_APPEND_UNSAFE checks no bounds, so
        // that much room must be free beforehand.
        if (used + 4 > sizeof chunk) {
            target.append(chunk, used);
            used = 0;
        }
        char32_t c = units[i];
        if (U16_IS_SURROGATE(c)) {
            // Rejects a trail half that comes first, a lead half at the end and a lead half
            // followed by something else; the count is checked before the next unit is read.
            if (!U16_IS_SURROGATE_LEAD(c) || i + 1 >= count || !U16_IS_TRAIL(units[i + 1])) {
                target.resize(before);
                return false;
            }
            // Steps over the trail half as well: D83D DE00 becomes U+1F600, which takes 4 bytes.
            c = U16_GET_SUPPLEMENTARY(c, units[++i]);
        }
        U8_APPEND_UNSAFE(chunk, used, c);
    }
    target.append(chunk, used);
    return true;
}

} // namespace

bool appendBytesAsUtf8(
    std::string& target, const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (!bytes || length < 0)
        return false;
    // Appending nothing succeeds even for an encoding that has no converter.
    if (length == 0)
        return true;
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    if (!decoder)
        return false;
    // The room decodeCompletely gives, kept for the thread's next run.
    thread_local std::vector<char16_t> units;
    // A full buffer doubles the room and decodes again from the first byte: 10 bytes try 12 units,
    // then 24, then 48. units only grows, so later calls on the thread can reuse its room.
    for (int64_t capacity = length + 2;; capacity *= 2) {
        if (units.size() < static_cast<size_t>(capacity))
            units.resize(static_cast<size_t>(capacity));
        const ConversionResult result = decoder->decode(bytes, length, units.data(), capacity);
        if (result.status == kTECOutputBufferFullStatus)
            continue;
        // Input that is not consumed to its end, such as one cut inside a character, counts as a
        // failure, and target is still untouched here.
        if (result.status != kConversionOK || result.consumed != length)
            return false;
        // On false, target has its old length again, so Qt's conversion of the same units adds
        // them only once.
        if (!appendUtf16AsUtf8(target, units.data(), result.produced))
            target += QString::fromUtf16(units.data(), result.produced).toStdString();
        return true;
    }
}

std::optional<QString> createCFStringWithFallback(
    const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (std::optional<QString> text = createCFStringFromBytes(bytes, length, encoding))
        return text;
    // One other encoding is tried: UTF-8 after Shift-JIS, and Shift-JIS after anything else, UTF-8
    // included.
    const CFStringEncoding fallback
        = encoding == Encoding::ShiftJISX0213 ? Encoding::UTF8 : Encoding::ShiftJISX0213;
    return createCFStringFromBytes(bytes, length, fallback);
}

CFStringEncoding bestEncodingForCFString(const QString& string, int16_t* scriptCode)
{
    if (string.isEmpty()) {
        if (scriptCode)
            *scriptCode = 0;
        return Encoding::MacRoman;
    }
    // Only the first character decides, so "1日" gives MacRoman. Going through UCS-4 keeps a
    // surrogate pair whole: U+20BB7 is recognised as Han.
    return bestEncodingForCodePoint(string.toUcs4().value(0), scriptCode);
}

CFStringEncoding bestEncodingForUniChar(char16_t unit, int16_t* scriptCode)
{
    // A single unit can be half of a surrogate pair, which has no script of its own and so gives
    // MacRoman.
    return bestEncodingForCodePoint(unit, scriptCode);
}

int64_t cfStringToBytes(const QString& string, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* byteCount)
{
    // Without a buffer, convert into scratch room enough for any encoding we hold.
    std::vector<char> scratch;
    char* out = buffer;
    int64_t room = bufferSize;
    if (!buffer) {
        room = string.size() * 8 + 16;
        scratch.resize(static_cast<size_t>(room));
        out = scratch.data();
    }
    int64_t converted = 0;
    int64_t bytes = 0;
    if (encoding == Encoding::EUCJP) {
        bytes = uniCharsToText(unitsOf(string), string.size(), out, room, encoding, &converted);
        // uniCharsToText reports the source it read in bytes, while this function returns UTF-16
        // units.
        converted /= 2;
    } else {
        const ConversionResult result
            = encodeUnits(unitsOf(string), string.size(), out, room, encoding, '?');
        converted = result.consumed;
        bytes = result.produced;
    }
    if (byteCount)
        *byteCount = bytes;
    // With no bytes converted the buffer is left as it was; fromUnicode terminates it in that case
    // too.
    if (buffer && bytes > 0 && bytes < bufferSize)
        buffer[bytes] = '\0';
    return converted;
}

int64_t uniCharsToText(const char16_t* chars, int64_t count, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* sourceRead)
{
    if (!chars || count <= 0)
        return 0;
    if (encoding == Encoding::BestForText)
        encoding = bestEncodingForUniChar(chars[0]);
    // This path and the empty one above leave sourceRead unset, so a caller has to initialise it,
    // as cfStringToBytes does with converted.
    if (encoding == Encoding::UTF8)
        return uniCharsToUTF8(chars, count, buffer, bufferSize);
    const ConversionResult result = encodeUnits(chars, count, buffer, bufferSize, encoding, 0);
    if (sourceRead)
        *sourceRead = result.consumed * 2;
    return result.produced;
}

int64_t fromUnicode(const QString& string, char* buffer, int64_t bufferSize,
    CFStringEncoding encoding, int64_t* charsConverted)
{
    // Only a null string stops here, leaving buffer and charsConverted untouched; an empty one
    // goes on and gives 0 bytes.
    if (string.isNull()) {
        std::fputs("fromUnicode: inStringRef = 0\n", stdout);
        return 0;
    }
    // Has to be resolved here, because cfStringToBytes passes the encoding on to the converter
    // lookup as it is.
    if (encoding == Encoding::BestForText)
        encoding = bestEncodingForCFString(string);
    int64_t bytes = 0;
    const int64_t converted = cfStringToBytes(string, buffer, bufferSize, encoding, &bytes);
    if (charsConverted)
        *charsConverted = converted;
    if (buffer && bytes >= 0 && bytes < bufferSize)
        buffer[bytes] = '\0';
    return bytes;
}

uint8_t fromUnicodeToPString(const QString& string, unsigned char* pascalString,
    CFStringEncoding encoding, int64_t* charsConverted)
{
    if (!pascalString)
        return 0;
    // cToPascalString is given no length, so the end of the text has to show in the buffer itself,
    // which therefore starts out filled with zeros.
    char bytes[kPascalBufferSize] = {};
    const int64_t length = fromUnicode(string, bytes, kPascalMaxLength, encoding, charsConverted);
    // The first byte of a Pascal string is its length; setting it to 0 beforehand makes a failed
    // conversion leave an empty string.
    pascalString[0] = 0;
    if (length > 0)
        cToPascalString(bytes, pascalString);
    return pascalString[0];
}

bool isUTF16Encoding(CFStringEncoding encoding)
{
    return encoding == Encoding::Unicode || encoding == Encoding::UTF16BE
        || encoding == Encoding::UTF16LE;
}
