#include "japanese/UserTextEncoding.h"

#include <algorithm>
#include <array>
#include <bitset>

#include <QChar>
#include <QFile>

#include "japanese/EncodingDetection.h"
#include "japanese/HalfWidthKatakana.h"
#include "japanese/RussianCodePage.h"
#include "japanese/TextConverter.h"

namespace {

// Shift-JIS characters are two bytes at most.
constexpr int64_t kLongestCharacter = 2;
// The start of a large text that tells its encoding.
constexpr qint64 kSampleBytes = 64 * 1024;

// Reads the bytes in the encoding; Windows Shift-JIS reads a code CP932 lacks as Shift_JIS
// X0213. A byte that still does not read ends the reading, unless the bad bytes are collected:
// then it is a U+FFFD, and the reading goes on from the next byte.
std::optional<QString> decodeBytes(
    QByteArrayView bytes, CFStringEncoding encoding, QList<UndecodedByte>* undecoded)
{
    const bool windowsShiftJis = isWindowsShiftJis(encoding);
    TextDecoder* decoder
        = TextDecoder::forThisThread(windowsShiftJis ? Encoding::DOSJapanese : encoding);
    TextDecoder* x0213
        = windowsShiftJis ? TextDecoder::forThisThread(Encoding::ShiftJISX0213) : nullptr;
    if (!decoder || (windowsShiftJis && !x0213))
        return std::nullopt;
    // No encoding read here gives more than two UTF-16 units a byte.
    QString text(2 * bytes.size() + kLongestCharacter, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    int64_t produced = 0;
    for (int64_t at = 0; at < bytes.size();) {
        const ConversionResult read = decoder->decode(
            bytes.data() + at, bytes.size() - at, out + produced, text.size() - produced, at == 0);
        at += read.consumed;
        produced += read.produced;
        if (read.status == kConversionOK)
            break;
        if (read.status != kTextMalformedInputErr && read.status != kTECPartialCharErr)
            return std::nullopt;
        if (x0213) {
            const int64_t length = std::min<int64_t>(kLongestCharacter, bytes.size() - at);
            const ConversionResult other
                = x0213->decode(bytes.data() + at, length, out + produced, text.size() - produced);
            if (other.status == kConversionOK && other.consumed == kLongestCharacter) {
                at += other.consumed;
                produced += other.produced;
                continue;
            }
        }
        if (!undecoded)
            return std::nullopt;
        undecoded->append({ produced, bytes[at] });
        out[produced++] = QChar::ReplacementCharacter;
        ++at;
    }
    text.truncate(produced);
    return text;
}

std::optional<QString> decodeWindowsShiftJis(QByteArrayView bytes)
{
    return decodeBytes(bytes, Encoding::DOSJapanese, nullptr);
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

std::optional<MarkedText> decodeMarkingBadBytes(QByteArrayView bytes, CFStringEncoding encoding)
{
    MarkedText marked;
    std::optional<QString> text = decodeBytes(bytes, encoding, &marked.undecoded);
    if (!text)
        return std::nullopt;
    marked.text = std::move(*text);
    return marked;
}

std::optional<QByteArray> encodeUserText(const MarkedText& text, CFStringEncoding encoding)
{
    if (text.undecoded.isEmpty())
        return encodeUserText(text.text, encoding);
    QByteArray bytes;
    qsizetype from = 0;
    for (const UndecodedByte& kept : text.undecoded) {
        if (kept.at < from || kept.at >= text.text.size()
            || text.text[kept.at] != QChar::ReplacementCharacter)
            return std::nullopt;
        const std::optional<QByteArray> before
            = encodeUserText(text.text.sliced(from, kept.at - from), encoding);
        if (!before)
            return std::nullopt;
        bytes += *before + kept.byte;
        from = kept.at + 1;
    }
    const std::optional<QByteArray> rest = encodeUserText(text.text.sliced(from), encoding);
    if (!rest)
        return std::nullopt;
    bytes += *rest;
    // A kept byte next to text it did not stand beside may join it into another character.
    const std::optional<MarkedText> readBack = decodeMarkingBadBytes(bytes, encoding);
    if (!readBack || readBack->text != text.text || readBack->undecoded != text.undecoded)
        return std::nullopt;
    return bytes;
}

namespace {

// The characters of everyday Japanese text: JIS X 0208's rows 1 to 5 (punctuation, signs,
// full-width letters and digits, kana) and its first-level kanji (rows 16 to 47), as EUC-JP
// and Windows Shift-JIS read them (they differ in a few signs).
const std::bitset<0x10000>& everydayJapanese()
{
    static const std::bitset<0x10000> characters = [] {
        std::bitset<0x10000> set;
        const auto add = [&set](QByteArrayView code, CFStringEncoding encoding) {
            const std::optional<QString> character = decodeUserText(code, encoding);
            if (character && character->size() == 1)
                set.set(character->front().unicode());
        };
        for (int row = 1; row <= 47; ++row) {
            if (row > 5 && row < 16)
                continue;
            for (int cell = 1; cell <= 94; ++cell) {
                const char euc[] = { char(0xA0 + row), char(0xA0 + cell) };
                add(QByteArrayView(euc, 2), Encoding::EUCJP);
                // Shift-JIS puts two rows under one lead byte, the odd row's cells first.
                const int trail = row % 2 == 1 ? cell + 0x3F + (cell >= 0x40 ? 1 : 0) : cell + 0x9E;
                const char sjis[] = { char((row + 1) / 2 + 0x80), char(trail) };
                add(QByteArrayView(sjis, 2), Encoding::DOSJapanese);
            }
        }
        return set;
    }();
    return characters;
}

bool isKana(QChar character)
{
    return character.unicode() >= 0x3041 && character.unicode() <= 0x30FA;
}

// Whether a reading of the bytes leaves a few unread at most: one in four of those it does not
// read as ASCII (a one-line text may hold one bad byte pair).
bool readsAllButAFew(QByteArrayView bytes, const MarkedText& read)
{
    // An ASCII character is one byte in each encoding read so.
    const auto ascii = std::count_if(
        read.text.begin(), read.text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return read.undecoded.size() * 4 <= bytes.size() - ascii;
}

// How much a reading looks like Japanese text, from least to most. Cyrillic read in Shift-JIS
// gives half-width katakana (KOI8-R's small letters, Windows Cyrillic's capitals) and rarer
// kanji, in EUC-JP kanji, first-level ones among them; EUC-JP read in Shift-JIS gives
// half-width katakana and signs in any order, and first-level kanji; neither gives kana.
// Japanese text may hold lines or words of half-width katakana too. A reading that reads only
// as everyday text is Japanese unless a Cyrillic code page reads the bytes as Russian.
enum class JapaneseLook {
    None,
    // Three in four of the characters past ASCII everyday Japanese (kana, Japanese punctuation
    // and signs, full-width letters and digits, first-level kanji), half-width katakana that
    // stand as in words left aside (countHalfWidthKatakana), or nothing but those; kana among
    // them, or not.
    EverydayTextWithoutKana,
    EverydayTextWithKana,
    // Everyday text with every half-width katakana counted against it, and kana among it in
    // EUC-JP.
    Japanese,
};

JapaneseLook japaneseLook(const QString& text, CFStringEncoding encoding)
{
    const std::bitset<0x10000>& everyday = everydayJapanese();
    const HalfWidthKatakanaCount halfWidth = countHalfWidthKatakana(text);
    qsizetype pastAscii = 0;
    qsizetype everydayCount = 0;
    bool kana = false;
    for (const QChar character : text) {
        if (character.unicode() < 0x80 || character == QChar::ReplacementCharacter)
            continue;
        ++pastAscii;
        everydayCount += everyday.test(character.unicode());
        kana = kana || isKana(character);
    }
    const qsizetype others = pastAscii - halfWidth.inPlace;
    if (everydayCount * 4 < others * 3 || (everydayCount == 0 && halfWidth.inPlace == 0))
        return JapaneseLook::None;
    if (everydayCount * 4 >= pastAscii * 3 && (kana || encoding != Encoding::EUCJP))
        return JapaneseLook::Japanese;
    return kana ? JapaneseLook::EverydayTextWithKana : JapaneseLook::EverydayTextWithoutKana;
}

struct JapaneseReading {
    CFStringEncoding encoding;
    JapaneseLook look;
    bool whole = true; // leaves no byte unread
};

// The reading of most of the text, as encodingOfMostOfText tells it.
std::optional<JapaneseReading> readingOfMostOfText(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::nullopt;
    const std::optional<MarkedText> utf8 = decodeMarkingBadBytes(bytes, Encoding::UTF8);
    // UTF-8's bytes hold together too strictly to read so by chance, whatever its text: its
    // reading is everyday text at least. EUC-JP's runs of half-width katakana read so too, as
    // letters of other scripts with a byte unread, which a whole reading beats.
    if (utf8 && readsAllButAFew(bytes, *utf8)) {
        return JapaneseReading { Encoding::UTF8,
            std::max(
                japaneseLook(utf8->text, Encoding::UTF8), JapaneseLook::EverydayTextWithoutKana),
            utf8->undecoded.isEmpty() };
    }
    std::array japanese { Encoding::DOSJapanese, Encoding::EUCJP };
    if (japaneseEncodingOfBytes(bytes) == Encoding::EUCJP)
        std::swap(japanese[0], japanese[1]);
    std::optional<JapaneseReading> best;
    for (const CFStringEncoding encoding : japanese) {
        const std::optional<MarkedText> read = decodeMarkingBadBytes(bytes, encoding);
        if (!read || !readsAllButAFew(bytes, *read))
            continue;
        const JapaneseLook look = japaneseLook(read->text, encoding);
        if (!read->undecoded.isEmpty() && look == JapaneseLook::None)
            continue;
        if (!best || look > best->look)
            best = JapaneseReading { encoding, look, read->undecoded.isEmpty() };
    }
    return best;
}

} // namespace

std::optional<CFStringEncoding> encodingOfMostOfText(QByteArrayView bytes)
{
    const std::optional<JapaneseReading> most = readingOfMostOfText(bytes);
    if (!most || (most->look != JapaneseLook::Japanese && russianCodePageOfBytes(bytes)))
        return std::nullopt;
    return most->encoding;
}

std::optional<CFStringEncoding> userTextEncodingShown(
    QByteArrayView bytes, CFStringEncoding chosen, std::optional<CFStringEncoding> remembered)
{
    const std::optional<CFStringEncoding> shown = japaneseEncodingOfBytes(bytes);
    const bool escapes = shown == Encoding::ISO2022JP;
    const auto wholeReading = [bytes](std::optional<CFStringEncoding> trial) {
        return trial && *trial != Encoding::DetectAutomatically && *trial != Encoding::Undetermined
            ? decodeUserText(bytes, *trial)
            : std::nullopt;
    };
    for (const std::optional<CFStringEncoding> trial :
        { std::optional(chosen), escapes ? shown : std::nullopt, std::optional(Encoding::UTF8) }) {
        if (wholeReading(trial))
            return trial;
    }
    std::optional<JapaneseReading> best;
    for (const std::optional<CFStringEncoding> trial :
        { escapes ? std::nullopt : shown, remembered, std::optional(Encoding::DOSJapanese),
            std::optional(Encoding::ShiftJISX0213), std::optional(Encoding::ShiftJIS),
            std::optional(Encoding::EUCJP) }) {
        if (const std::optional<QString> text = wholeReading(trial)) {
            best = JapaneseReading { *trial, japaneseLook(*text, *trial) };
            break;
        }
    }
    // A whole reading of half-width katakana out of place, signs or rare kanji gives way to one
    // that leaves a few bytes unread and reads as everyday text.
    if (!best || best->look != JapaneseLook::Japanese) {
        const std::optional<JapaneseReading> most = readingOfMostOfText(bytes);
        if (most && (!best || (!most->whole && most->look > best->look)))
            best = most;
    }
    if (best && best->look == JapaneseLook::Japanese)
        return best->encoding;
    if (const std::optional<CFStringEncoding> russian = russianCodePageOfBytes(bytes))
        return russian;
    if (best)
        return best->encoding;
    return std::nullopt;
}

std::optional<CFStringEncoding> userTextEncoding(
    QByteArrayView bytes, CFStringEncoding chosen, std::optional<CFStringEncoding> remembered)
{
    if (const std::optional<CFStringEncoding> shown
        = userTextEncodingShown(bytes, chosen, remembered))
        return shown;
    for (const CFStringEncoding trial :
        { Encoding::WindowsCyrillic, Encoding::MacCyrillic, Encoding::KOI8R,
            Encoding::ISOLatinCyrillic, Encoding::ISO2022JP, Encoding::ISOLatin1 }) {
        if (decodeUserText(bytes, trial))
            return trial;
    }
    return std::nullopt;
}

QByteArray userTextSampleOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray sample = file.read(kSampleBytes);
    qsizetype end = sample.lastIndexOf('\n') + 1;
    if (file.atEnd() || end == 0)
        return sample;
    // UTF-16LE's line end is 0A 00.
    if (end % 2 == 1 && end < sample.size() && sample[end] == '\0')
        ++end;
    sample.truncate(end);
    return sample;
}
