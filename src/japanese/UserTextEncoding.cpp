#include "japanese/UserTextEncoding.h"

#include <algorithm>
#include <array>

#include <QChar>

#include "japanese/EncodingDetection.h"
#include "japanese/TextConverter.h"

namespace {

// Shift-JIS characters are two bytes at most.
constexpr int64_t kLongestCharacter = 2;

std::optional<QString> decodeWindowsShiftJis(QByteArrayView bytes)
{
    TextDecoder* cp932 = TextDecoder::forThisThread(Encoding::DOSJapanese);
    TextDecoder* x0213 = TextDecoder::forThisThread(Encoding::ShiftJISX0213);
    if (!cp932 || !x0213)
        return std::nullopt;
    // Neither gives more UTF-16 units than it reads bytes.
    QString text(bytes.size() + kLongestCharacter, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    int64_t produced = 0;
    for (int64_t at = 0; at < bytes.size();) {
        const ConversionResult read = cp932->decode(
            bytes.data() + at, bytes.size() - at, out + produced, text.size() - produced);
        at += read.consumed;
        produced += read.produced;
        if (read.status == kConversionOK)
            break;
        if (read.status != kTextMalformedInputErr)
            return std::nullopt;
        const int64_t length = std::min<int64_t>(kLongestCharacter, bytes.size() - at);
        const ConversionResult other
            = x0213->decode(bytes.data() + at, length, out + produced, text.size() - produced);
        if (other.status != kConversionOK || other.consumed != kLongestCharacter)
            return std::nullopt;
        at += other.consumed;
        produced += other.produced;
    }
    text.truncate(produced);
    return text;
}

// The character's code in the table, when that code reads back here as the character: CP932
// writes some characters (¥, 〜) under the code of another, and Shift_JIS X0213 codes that
// CP932 has read as CP932's characters.
std::optional<QByteArray> codeReadingBack(QStringView character, CFStringEncoding table)
{
    std::optional<QByteArray> code = encodeCompletely(character.toString(), table);
    if (!code)
        return std::nullopt;
    const std::optional<QString> readBack = decodeWindowsShiftJis(*code);
    if (!readBack || *readBack != character)
        return std::nullopt;
    return code;
}

std::optional<QByteArray> encodeCharacterByCharacter(QStringView text)
{
    QByteArray bytes;
    qsizetype lastUnits = 0; // the character before: its units and the bytes of its code
    qsizetype lastBytes = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(at, units);
        std::optional<QByteArray> code = codeReadingBack(character, Encoding::DOSJapanese);
        if (!code)
            code = codeReadingBack(character, Encoding::ShiftJISX0213);
        // A combining mark may be one code with the letter before it (か゚).
        if (!code && lastUnits > 0) {
            code = codeReadingBack(
                text.mid(at - lastUnits, lastUnits + units), Encoding::ShiftJISX0213);
            if (code)
                bytes.chop(lastBytes);
        }
        if (!code)
            return std::nullopt;
        bytes += *code;
        lastUnits = units;
        lastBytes = code->size();
        at += units;
    }
    return bytes;
}

std::optional<QByteArray> encodeWindowsShiftJis(const QString& text)
{
    // Most lines are CP932 through and read back the same; the others go character by
    // character.
    QByteArray bytes;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        const QString line = text.mid(start, next - start);
        std::optional<QByteArray> code = encodeCompletely(line, Encoding::DOSJapanese);
        const std::optional<QString> readBack = code ? decodeWindowsShiftJis(*code) : std::nullopt;
        if (!readBack || *readBack != line)
            code = encodeCharacterByCharacter(line);
        if (!code)
            return std::nullopt;
        bytes += *code;
        start = next;
    }
    return bytes;
}

} // namespace

bool isWindowsShiftJis(CFStringEncoding encoding)
{
    return encoding == Encoding::DOSJapanese || encoding == Encoding::MacJapanese;
}

std::optional<QString> decodeUserText(QByteArrayView bytes, CFStringEncoding encoding)
{
    if (isWindowsShiftJis(encoding))
        return decodeWindowsShiftJis(bytes);
    return decodeCompletely(bytes.data(), bytes.size(), encoding);
}

std::optional<QByteArray> encodeUserText(const QString& text, CFStringEncoding encoding)
{
    if (isWindowsShiftJis(encoding))
        return encodeWindowsShiftJis(text);
    return encodeCompletely(text, encoding);
}

std::optional<CFStringEncoding> japaneseEncodingOfBytes(QByteArrayView bytes)
{
    switch (detectJapaneseCodeTypeOfBytes(bytes.data(), bytes.size())) {
    case JapaneseCodeType::NewJIS:
    case JapaneseCodeType::OldJIS:
        return Encoding::ISO2022JP;
    case JapaneseCodeType::EUC:
    // Shift-JIS text has kana and kanji whose lead bytes EUC-JP lacks; undecided bytes are
    // EUC-JP rather than half-width katakana alone.
    case JapaneseCodeType::EUCOrShiftJIS:
        return Encoding::EUCJP;
    case JapaneseCodeType::ShiftJIS:
        return Encoding::DOSJapanese;
    default:
        return std::nullopt;
    }
}

std::optional<CFStringEncoding> encodingOfMostLines(QByteArrayView bytes)
{
    std::array japanese { Encoding::DOSJapanese, Encoding::EUCJP };
    if (japaneseEncodingOfBytes(bytes) == Encoding::EUCJP)
        std::swap(japanese[0], japanese[1]);
    qsizetype nonAsciiLines = 0;
    qsizetype utf8Lines = 0;
    std::array<qsizetype, japanese.size()> japaneseLines {};
    const auto isLineEnd = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; }))
            continue;
        ++nonAsciiLines;
        utf8Lines += decodeUserText(line, Encoding::UTF8).has_value();
        for (size_t i = 0; i < japanese.size(); ++i)
            japaneseLines[i] += decodeUserText(line, japanese[i]).has_value();
    }
    if (nonAsciiLines == 0)
        return std::nullopt;
    if (utf8Lines * 2 > nonAsciiLines)
        return Encoding::UTF8;
    const auto best = std::max_element(japaneseLines.begin(), japaneseLines.end());
    if (*best * 4 < nonAsciiLines * 3)
        return std::nullopt;
    return japanese[static_cast<size_t>(best - japaneseLines.begin())];
}
