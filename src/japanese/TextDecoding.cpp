/*
 * Decodes byte strings whose encoding is given or has to be found by trial, and cuts text files
 * into lines. The strict paths rest on createCFStringFromBytes, whose empty optional means the
 * bytes did not convert whole; trial decoding walks a list and takes the first success, so list
 * order is priority. Two functions also accept damaged input: stringFromBytes falls back to a
 * partial result, and decodedWithReplacements drives the thread's TextDecoder piece by piece,
 * putting U+FFFD where it refuses the bytes.
 */
#include "japanese/TextDecoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"

namespace {

// The line end used most among the first hundred or so: a CR LF pair counts once as CR LF, an
// LF CR pair once as LF CR.
QString dominantLineEnd(const QString& text)
{
    int cr = 0, lf = 0, crlf = 0, lfcr = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && cr + lf + crlf <= 100; ++i) {
        const QChar unit = text[i];
        const bool pairFollows = i + 1 < size;
        if (unit == u'\r') {
            if (pairFollows && text[i + 1] == u'\n') {
                ++crlf;
                // Steps over the second half of the pair, which would otherwise count again as a
                // lone LF: "\r\n\r\n" gives crlf 2 and lf 0.
                ++i;
            } else {
                ++cr;
            }
        } else if (unit == u'\n') {
            if (pairFollows && text[i + 1] == u'\r') {
                ++lfcr;
                ++i;
            } else {
                ++lf;
            }
        }
    }
    // A pair wins only when it outnumbers the other three together. Failing that, lone CR and LF
    // are compared, and a tie or a text with no line end gives LF.
    if (crlf > cr + lf + lfcr)
        return QStringLiteral("\r\n");
    if (lfcr > cr + lf + crlf)
        return QStringLiteral("\n\r");
    return cr > lf ? QStringLiteral("\r") : QStringLiteral("\n");
}

// 0xB01 (NextStep Latin) stays in both lists as recorded; no converter takes it, so it is
// skipped.
constexpr std::array kMainEncodings = { Encoding::UTF8, Encoding::MacJapanese, Encoding::EUCJP,
    Encoding::ISO2022JP, Encoding::ShiftJIS, Encoding::ShiftJISX0213, Encoding::MacCyrillic,
    Encoding::ISOLatin1, Encoding::WindowsLatin1, Encoding::NextStepLatin };

constexpr std::array<CFStringEncoding, 22> kExternalEncodings
    = { 0x202, 0x203, 0x204, 0x205, 0x206, 0x207, 0x208, 0x209, 0x20A, 0x20B, 0x20D, 0x20E, 0x20F,
          0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0xA02, 0xA03, 0xB01 };

template <size_t N>
std::optional<QString> decodeWithFirst(
    const std::array<CFStringEncoding, N>& encodings, const char* bytes, uint32_t length)
{
    for (const CFStringEncoding encoding : encodings) {
        if (!isEncodingAvailable(encoding))
            continue;
        // An empty string counts as taken, since the optional then holds a value.
        if (auto text = createCFStringFromBytes(bytes, length, encoding))
            return text;
    }
    return std::nullopt;
}

bool holdsHalfWidthKatakana(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
        [](QChar unit) { return unit.unicode() >= 0xFF61 && unit.unicode() <= 0xFF9F; });
}

} // namespace

std::optional<QStringList> readLinesOfTextFile(const char* path)
{
    if (!path)
        return std::nullopt;
    QFile file(QString::fromUtf8(path));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::optional<QString> text
        = createCFStringFromBytes(bytes.constData(), bytes.size(), Encoding::UTF8);
    if (!text) {
        text = createCFStringFromBytes(bytes.constData(), bytes.size(), Encoding::ShiftJISX0213);
        // EUC-JP kana and kanji read as Shift-JIS are mostly half-width katakana, which real
        // text seldom holds: then EUC-JP, when it takes the bytes too.
        if (!text || holdsHalfWidthKatakana(*text)) {
            // The bytes 0xA4 0xA2, あ in EUC-JP, fail as UTF-8 and read as U+FF64 U+FF62 in
            // Shift-JIS, so EUC-JP is tried. If it refuses, the Shift-JIS text, if there was one,
            // stays.
            if (auto euc = createCFStringFromBytes(bytes.constData(), bytes.size(), Encoding::EUCJP))
                text = std::move(euc);
        }
    }
    if (!text)
        return std::nullopt;
    return text->split(dominantLineEnd(*text));
}

std::optional<QString> stringFromBytes(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    if (!bytes || length <= 0)
        return std::nullopt;
    if (auto text = createCFStringFromBytes(bytes, length, encoding))
        return text;
    std::array<char16_t, 4096> units;
    const int64_t count = textToUnicode(bytes, length, units.data(), units.size(), encoding);
    if (count <= 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(units.data()), count);
}

QString decodedWithReplacements(const char* bytes, int64_t length, CFStringEncoding encoding)
{
    TextDecoder* decoder = TextDecoder::forThisThread(encoding);
    if (!decoder || !bytes)
        return {};
    QString text;
    // Room for two units per byte; the extra 8 keep the buffer from being empty, and a result that
    // fills it is continued by another pass.
    std::vector<char16_t> units(static_cast<size_t>(std::max<int64_t>(length, 0)) * 2 + 8);
    int64_t at = 0;
    while (at < length) {
        // Only a piece at offset 0 counts as the start of the text, where a byte-order mark may be
        // dropped.
        const ConversionResult result = decoder->decode(bytes + at, length - at, units.data(),
            static_cast<int64_t>(units.size()), at == 0);
        text.append(QStringView(units.data(), result.produced));
        at += result.consumed;
        if (result.status == kConversionOK && result.consumed > 0)
            continue;
        if (result.status == kTECOutputBufferFullStatus && result.consumed > 0)
            continue;
        text.append(QChar::ReplacementCharacter);
        // A cut-off character takes the rest of the input, a refused byte just itself: 0x41 0xFF
        // 0x42 as UTF-8 gives A, U+FFFD, B. Either way the offset grows, so the loop ends even
        // when decode consumes nothing.
        at = result.status == kTECPartialCharErr ? length : at + 1;
    }
    return text;
}

std::optional<QString> nsStringFromCString(const char* text, CFStringEncoding encoding)
{
    if (!text)
        return std::nullopt;
    // strlen ends the text at its first zero byte, so the encoding must not use zero bytes inside
    // a character, as UTF-16 does.
    return createCFStringFromBytes(text, static_cast<int64_t>(std::strlen(text)), encoding);
}

std::optional<QString> autoreleasedStringWithBytes(
    const char* bytes, int64_t length, CFStringEncoding encoding)
{
    return createCFStringFromBytes(bytes, length, encoding);
}

namespace Utils {

std::optional<QString> stringWithBytesOfUnknownEncoding(const char* bytes, uint32_t length)
{
    if (!bytes)
        return std::nullopt;
    if (auto text = decodeWithFirst(kMainEncodings, bytes, length))
        return text;
    return stringWithBytesOfUnknownExternalEncoding(bytes, length);
}

std::optional<QString> stringWithBytesOfUnknownExternalEncoding(const char* bytes, uint32_t length)
{
    if (!bytes)
        return std::nullopt;
    return decodeWithFirst(kExternalEncodings, bytes, length);
}

} // namespace Utils
