/*
 * Checks conversion between encoded bytes and UTF-16 text in both directions, along with the table
 * that names the encodings and creates their converters. Two helpers, one decoding and one
 * encoding, size their buffers generously and trim them to the reported length, so that most tests
 * can compare whole strings. The cases separate two families of functions: those that accept only
 * a complete conversion, and those that keep the converted start and report a count or status.
 * Other tests cover terminators, full buffers, text split into pieces and the choice of an
 * encoding from the text itself.
 */
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using yomira::test::sjis;

namespace {

// Decodes through the status-reporting converter and returns whatever was converted, even when the
// status is an error. That lets a test compare the good start of bad input together with its
// status and the number of bytes read.
std::u16string decodeAll(
    std::string_view bytes, CFStringEncoding encoding, int32_t* status, int64_t* consumed = nullptr)
{
    // One UTF-16 unit per byte is enough for the inputs used here: the two bytes 82 F5 give two
    // units, for instance. The extra 8 leave slack, so a full output buffer doesn't disturb the
    // status under test.
    std::u16string out(bytes.size() + 8, u'\0');
    int64_t read = 0;
    int64_t outBytes = 0;
    *status = textToUnicodeWithStatus(bytes.data(), static_cast<int64_t>(bytes.size()), out.data(),
        static_cast<int64_t>(out.size()), encoding, &read, &outBytes);
    if (consumed)
        *consumed = read;
    // The converter reports its output in bytes, two for each UTF-16 unit: "ab" gives 4, hence a
    // string of 2 units.
    out.resize(static_cast<size_t>(outBytes / 2));
    return out;
}

// Encodes with fromUnicode and cuts the buffer to the returned length, which leaves out the
// terminating NUL. Through converted a caller learns how much of the text was taken.
std::string encodeAll(const QString& text, CFStringEncoding encoding, int64_t* converted = nullptr)
{
    // Encodings that switch character sets need far more than two bytes per unit: a lone kanji in
    // ISO-2022-JP takes a 3-byte escape, 2 bytes of text and a 3-byte escape back, 8 in all. The
    // 16 bytes on top leave room for the terminator and for empty text.
    std::string out(static_cast<size_t>(text.size()) * 8 + 16, '\0');
    const int64_t length
        = fromUnicode(text, out.data(), static_cast<int64_t>(out.size()), encoding, converted);
    out.resize(static_cast<size_t>(length));
    return out;
}

// encodeCompletely has no partial result: in "猫ʃ" the first character could be encoded, yet its
// bytes are dropped and the caller gets nullopt. An empty text is a success with empty bytes, so
// callers must test for nullopt and not for emptiness.
TEST(EncodingConversion, EncodesAWholeStringOrNothing)
{
    struct Case {
        QString text;
        CFStringEncoding encoding;
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        { QString::fromUtf8("猫です"), Encoding::ShiftJIS,
            QByteArray::fromStdString(sjis("猫です")) },
        { QString::fromUtf8("кот"), Encoding::KOI8R, QByteArray("\xCB\xCF\xD4") },
        { QString(), Encoding::ShiftJIS, QByteArray("") },
        // A character the encoding lacks, at the start or after others.
        { QString::fromUtf8("ʃ"), Encoding::ShiftJIS, std::nullopt },
        { QString::fromUtf8("猫ʃ"), Encoding::ShiftJIS, std::nullopt },
        { QString::fromUtf8("猫"), Encoding::ISOLatin1, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodeCompletely(c.text, c.encoding), c.expected) << c.text.toStdString();
}

} // namespace

// Keeps the table and the two converter factories in step: a number that has an entry needs a
// display name, an IANA name and an availability flag that agrees with what the factories return.
TEST(EncodingTable, CoversEveryNamedEncodingWithAWorkingConverter)
{
    // Every number the detectors, the menus and the unknown-bytes lists name.
    const std::array<CFStringEncoding, 56> named { 0, 1, 3, 7, 0x1D, 0x98, 0x100, 0x201, 0x202,
        0x203, 0x204, 0x205, 0x206, 0x207, 0x208, 0x209, 0x20A, 0x20B, 0x20D, 0x20E, 0x20F, 0x419,
        0x41D, 0x420, 0x422, 0x423, 0x500, 0x501, 0x502, 0x503, 0x504, 0x505, 0x506, 0x507, 0x508,
        0x621, 0x622, 0x623, 0x624, 0x628, 0x630, 0x632, 0x820, 0x840, 0x920, 0xA01, 0xA02, 0xA03,
        0xA05, 0xA06, 0xB01, 0x08000100, 0x10000100, 0x14000100, 0x628, 0x920 };
    // The array has a fixed size of 56, which includes 0x628 and 0x920 twice. When adding a
    // number, raise the size; when removing one, lower it, or the array is filled up with a zero
    // and encoding 0 is simply tested again.
    for (CFStringEncoding encoding : named) {
        SCOPED_TRACE(encoding);
        const EncodingInfo* info = findEncoding(encoding);
        // A missing entry ends the whole test here, so the numbers after it are not checked in
        // that run.
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(displayNameOfEncoding(encoding).isEmpty());
        EXPECT_FALSE(ianaNameOfEncoding(encoding).isEmpty());
        // NextStepLatin is the one listed encoding that has names but no converter. Later tests
        // use it to reach the error path for an unsupported encoding.
        const bool available = encoding != Encoding::NextStepLatin;
        EXPECT_EQ(isEncodingAvailable(encoding), available);
        EXPECT_EQ(TextDecoder::create(encoding) != nullptr, available);
        EXPECT_EQ(TextEncoder::create(encoding) != nullptr, available);
    }
    // Unknown input has a different answer in each direction: a null entry for a number,
    // Undetermined for a charset name. The name lookup accepts the lower-case spelling, while the
    // reverse lookup gives the upper-case one.
    EXPECT_EQ(findEncoding(0x12345), nullptr);
    EXPECT_EQ(encodingOfIANAName("utf-8"), Encoding::UTF8);
    EXPECT_EQ(ianaNameOfEncoding(Encoding::UTF8), "UTF-8");
    EXPECT_EQ(encodingOfIANAName("no-such-charset"), Encoding::Undetermined);
    EXPECT_EQ(displayNameOfEncoding(Encoding::ShiftJISX0213), "Shift_JIS X0213");
}

// Each text goes to bytes and back and must return unchanged. The texts hold characters typical of
// their encoding, so a converter bound to the wrong table would lose or change some of them.
TEST(EncodingConversion, RoundTripsTextInTheEncodingsThatMatter)
{
    struct Case {
        CFStringEncoding encoding;
        QString text;
    };
    const std::vector<Case> cases {
        { Encoding::ShiftJISX0213, QString::fromUtf8("漢字かな、カナ𠀋") },
        { Encoding::MacJapanese, QString::fromUtf8("日本語の辞書①") },
        { Encoding::DOSJapanese, QString::fromUtf8("日本語") },
        { Encoding::ShiftJIS, QString::fromUtf8("日本語") },
        { Encoding::EUCJP, QString::fromUtf8("日本語の辞書") },
        { Encoding::ISO2022JP, QString::fromUtf8("abc 日本語 def") },
        { Encoding::JISX0208_83, QString::fromUtf8("日本語") },
        { Encoding::MacRoman, QString::fromUtf8("café") },
        { Encoding::MacCyrillic, QString::fromUtf8("Ёлка и ёж") },
        { Encoding::MacUkrainian, QString::fromUtf8("Їжак") },
        { Encoding::MacCentralEuropean, QString::fromUtf8("Łódź") },
        { Encoding::MacKorean, QString::fromUtf8("한국어") },
        { Encoding::WindowsCyrillic, QString::fromUtf8("Москва") },
        { Encoding::KOI8R, QString::fromUtf8("Москва") },
        { Encoding::HZGB2312, QString::fromUtf8("abc 中文 def") },
        { Encoding::UTF8, QString::fromUtf8("日本語 𠀋") },
        { Encoding::UTF16BE, QString::fromUtf8("日本") },
        { Encoding::Unicode, QString::fromUtf8("日本") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayNameOfEncoding(c.encoding).toStdString());
        int64_t converted = 0;
        const std::string bytes = encodeAll(c.text, c.encoding, &converted);
        // The count is in UTF-16 units, not characters: 𠀋 is a surrogate pair and counts as two,
        // so "漢字かな、カナ𠀋" must report 9.
        EXPECT_EQ(converted, c.text.size());
        const auto back
            = createCFStringFromBytes(bytes.data(), static_cast<int64_t>(bytes.size()), c.encoding);
        // Stops before the dereference below, since an incomplete conversion gives an empty
        // optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.text);
    }
    // Plain Unicode is written in host order without a byte-order mark.
    EXPECT_EQ(encodeAll("A", Encoding::Unicode), std::string("A\0", 2));
}

// A status tells why a conversion stopped, and the consumed count tells where: it points at the
// first byte that was not converted. What was decoded before that point stays in the output.
TEST(EncodingConversion, ReportsTheConverterStatuses)
{
    int32_t status = 0;
    int64_t consumed = 0;
    // A lead byte at the end: the input ends inside a character.
    EXPECT_EQ(decodeAll("ab\x82", Encoding::ShiftJISX0213, &status, &consumed), u"ab");
    // The lone 82 is reported as unfinished rather than malformed, and it isn't counted as
    // consumed, so 2 of the 3 bytes are read.
    EXPECT_EQ(status, kTECPartialCharErr);
    EXPECT_EQ(consumed, 2);
    // The literal is split because c and d are hexadecimal digits and would otherwise become part
    // of the \xFF escape.
    EXPECT_EQ(decodeAll("ab\xFF"
                        "cd",
                  Encoding::UTF8, &status, &consumed),
        u"ab");
    EXPECT_EQ(status, kTextMalformedInputErr);
    EXPECT_EQ(consumed, 2);
    // The same through ICU, which reads HZ.
    EXPECT_EQ(decodeAll("ab\x80"
                        "cd",
                  Encoding::HZGB2312, &status, &consumed),
        u"ab");
    EXPECT_EQ(status, kTextMalformedInputErr);
    EXPECT_EQ(consumed, 2);
    decodeAll("abc", Encoding::NextStepLatin, &status);
    EXPECT_EQ(status, kTextUnsupportedEncodingErr);

    char16_t two[2];
    int64_t read = 0;
    // Four letters meet a buffer of two units: the converter fills it, reports the full buffer as
    // a status of its own and has read exactly the 2 bytes it wrote. The byte count of the output
    // may be left out by passing null.
    EXPECT_EQ(textToUnicodeWithStatus("abcd", 4, two, 2, Encoding::UTF8, &read, nullptr),
        kTECOutputBufferFullStatus);
    EXPECT_EQ(read, 2);
    // textToUnicode hands over what came, whatever the status.
    EXPECT_EQ(textToUnicode("abcd", 4, two, 2, Encoding::UTF8), 2);
    EXPECT_EQ(textToUnicode("ab\x82", 3, two, 2, Encoding::ShiftJISX0213), 2);
    // Empty input and null input both give -1, whereas an encoding without a converter gives the
    // status code itself. The result is therefore a unit count only when the conversion could
    // start.
    EXPECT_EQ(textToUnicode("ab", 0, two, 2, Encoding::UTF8), -1);
    EXPECT_EQ(textToUnicode(nullptr, 2, two, 2, Encoding::UTF8), -1);
    EXPECT_EQ(textToUnicode("ab", 2, two, 2, Encoding::NextStepLatin), kTextUnsupportedEncodingErr);
}

// Covers the one-character lookahead of this encoding: か alone and か followed by U+309A have
// different codes, so the encoder can't decide until it sees what follows or is told that the text
// has ended.
TEST(EncodingConversion, FlushesTheCharacterShiftJisX0213HoldsBack)
{
    // The converter keeps か back in case a combining mark follows; only a flush emits it.
    EXPECT_EQ(encodeAll(QString::fromUtf8("か"), Encoding::ShiftJISX0213), sjis("か"));
    EXPECT_EQ(encodeAll(QString::fromUtf8("か\u309A"), Encoding::ShiftJISX0213), "\x82\xF5");

    auto encoder = TextEncoder::create(Encoding::ShiftJISX0213);
    char out[8];
    const std::u16string ka = u"か";
    // Both calls use the same encoder. If か were still waiting inside it after the first call,
    // that call would report 0 bytes produced instead of 2.
    const ConversionResult first = encoder->encode(ka.data(), 1, out, sizeof out);
    const ConversionResult second = encoder->encode(ka.data(), 1, out, sizeof out);
    EXPECT_EQ(first.produced, 2);
    EXPECT_EQ(second.produced, 2); // no state carried over from the last call
}

// MacJapanese tries to be read and written as CP932 with Shift_JIS X0213 filling the gaps. The
// first two cases need the second encoding, one in each direction, and the last fails in both.
TEST(EncodingConversion, MacJapaneseFallsBackToTheEngineEncoding)
{
    int32_t status = 0;
    // か with the semi-voiced mark exists only in X0213; CP932 refuses its bytes.
    EXPECT_EQ(decodeAll("a\x82\xF5"
                        "b",
                  Encoding::MacJapanese, &status),
        u"a\u304B\u309Ab");
    EXPECT_EQ(status, kConversionOK);
    // The euro sign is not in CP932 but is in X0213.
    EXPECT_EQ(encodeAll(QString::fromUtf8("x€y"), Encoding::MacJapanese), "x\x85\x40y");
    // A byte neither knows still stops the conversion.
    EXPECT_EQ(decodeAll("a\x80", Encoding::MacJapanese, &status), u"a");
    // The a before the bad byte is kept, as with a single converter: falling back doesn't change
    // how errors are reported.
    EXPECT_EQ(status, kTextMalformedInputErr);
}

// CP932 would read these lead bytes as IBM extensions or private-use characters.
TEST(EncodingConversion, MacJapaneseReadsTheX0213CharactersOfCp932sExtraLeadBytes)
{
    // The first five cases take lead bytes from ED up to F9. In the last one EE is the second byte
    // of 稲, and only the F0 after it starts a new character: code that looked for these lead bytes
    // without stepping over whole characters would split 稲 in the middle.
    const std::pair<std::string, std::u16string> cases[] = {
        { "\xED\x40", u"硃" },
        { "\xEE\x40", u"菑" },
        { "\xF0\x40", u"\U00020089" },
        { "\xF5\x9F", u"熳" },
        { "\xF9\xFC", u"豔" },
        // Between other characters, and as the second byte of a character.
        { "a\x82\xA0\xED\x40\x82\xF5z", u"aあ硃\u304B\u309Az" },
        { "\x88\xEE\xF0\x40", u"稲\U00020089" },
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        int32_t status = -1;
        EXPECT_EQ(decodeAll(bytes, Encoding::MacJapanese, &status), text);
        EXPECT_EQ(status, kConversionOK);
        // Decoding directly as Shift_JIS X0213 must give the same text, which ties the MacJapanese
        // reading to that table.
        EXPECT_EQ(decodeAll(bytes, Encoding::ShiftJISX0213, &status), text);
    }
    // CP932 itself keeps its own reading.
    int32_t status = -1;
    // The same two bytes ED 40 are 硃 in the MacJapanese case above and 纊 here, so the special
    // reading must not leak into DOSJapanese.
    EXPECT_EQ(decodeAll("\xED\x40", Encoding::DOSJapanese, &status), u"纊");
}

// The mark decides the byte order and then disappears from the text; without a mark the host order
// applies. The first two cases spell the same A in opposite byte orders.
TEST(EncodingConversion, PlainUnicodeHonoursAndDropsALeadingByteOrderMark)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const std::vector<Case> cases {
        { std::string("\xFF\xFE"
                      "A\0",
              4),
            u"A" },
        { std::string("\xFE\xFF\0A", 4), u"A" },
        { std::string("A\0B\0", 4), u"AB" },
    };
    for (const Case& c : cases) {
        int32_t status = 0;
        int64_t consumed = 0;
        EXPECT_EQ(decodeAll(c.bytes, Encoding::Unicode, &status, &consumed), c.text);
        EXPECT_EQ(status, kConversionOK);
        // The two bytes of a dropped mark count as consumed, so a caller that advances by this
        // count doesn't meet the mark again.
        EXPECT_EQ(consumed, 4);
    }
    // Only plain Unicode reads the mark; explicit byte orders keep it as a character.
    int32_t status = 0;
    EXPECT_EQ(decodeAll(std::string("\xFF\xFE"
                                    "A\0",
                            4),
                  Encoding::UTF16LE, &status),
        u"\uFEFFA");
    // A later piece of the same text keeps a U+FEFF at its start.
    auto decoder = TextDecoder::create(Encoding::Unicode);
    char16_t out[4];
    // The last argument, false, says that this piece doesn't begin the text. The same four bytes
    // that gave one unit above now give two, U+FEFF and A.
    const ConversionResult later = decoder->decode("\xFF\xFE"
                                                   "A\0",
        4, out, 4, false);
    EXPECT_EQ(later.produced, 2);
    EXPECT_EQ(out[0], u'\uFEFF');
}

// A length of zero is valid and gives an empty string, whereas a negative length or null bytes
// give no string. Callers can thus tell empty text from failure.
TEST(EncodingConversion, CreateStringAcceptsOnlyACompleteConversion)
{
    const auto empty = createCFStringFromBytes("x", 0, Encoding::UTF8);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(createCFStringFromBytes("x", -1, Encoding::UTF8).has_value());
    EXPECT_FALSE(createCFStringFromBytes(nullptr, 3, Encoding::UTF8).has_value());
    // Text that begins with ASCII used to pass on its converted start; now it fails whole.
    const std::string euc = "abc \xC6\xFC\xCB\xDC";
    // The 8 bytes are "abc " and two EUC-JP pairs. As UTF-8 the C6 would need a continuation byte,
    // which FC is not, so the conversion fails after four good letters.
    EXPECT_FALSE(createCFStringFromBytes(euc.data(), 8, Encoding::UTF8).has_value());
    EXPECT_FALSE(createCFStringFromBytes("ab\x82", 3, Encoding::ShiftJISX0213).has_value());
    EXPECT_FALSE(createCFStringFromBytes("abc", 3, Encoding::NextStepLatin).has_value());
    EXPECT_EQ(
        createCFStringFromBytes(euc.data(), 8, Encoding::EUCJP), QString::fromUtf8("abc 日本"));
}

// Appending as UTF-8 gives what the string and its toStdString give, and nothing where no
// string is made: also for surrogate pairs, and for half a pair, which Qt writes its own way.
TEST(EncodingConversion, AppendingAsUtf8IsTheStringsUtf8)
{
    // The UTF-16 cases are written low byte first: 3D D8 00 DE is the pair D83D DE00, and 34 6C is
    // 水. A pair has to be joined into one four-byte UTF-8 sequence, not written as two of three
    // bytes.
    const struct {
        const char* what;
        std::string bytes;
        CFStringEncoding encoding;
    } cases[] = {
        { "Shift_JIS X0213 with a character of two code points", sjis("水を飲む") + "\x82\xF5",
            Encoding::ShiftJISX0213 },
        { "EUC-JP", "abc \xC6\xFC\xCB\xDC", Encoding::EUCJP },
        { "UTF-16 with a pair and a three-byte character",
            std::string("\x3D\xD8\x00\xDE\x34\x6C", 6), Encoding::Unicode },
        { "UTF-16 with half a pair", std::string("a\x00\x3D\xD8z\x00", 6), Encoding::Unicode },
        { "UTF-16 ending in half a pair", std::string("a\x00\x3D\xD8", 4), Encoding::Unicode },
        { "longer than a chunk", std::string(5000, 'x') + sjis("水"), Encoding::ShiftJISX0213 },
        { "a bad byte", "ab\x81\x20", Encoding::ShiftJISX0213 },
        { "a character cut off", "ab\x82", Encoding::ShiftJISX0213 },
        { "nothing", "", Encoding::ShiftJISX0213 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> text
            = createCFStringFromBytes(c.bytes.data(), std::ssize(c.bytes), c.encoding);
        // Text already in the target must survive. On failure it has to be exactly this prefix
        // again, even where good characters came before the bad byte, as in "ab" followed by 81
        // 20.
        std::string appended = "before ";
        EXPECT_EQ(appendBytesAsUtf8(appended, c.bytes.data(), std::ssize(c.bytes), c.encoding),
            text.has_value());
        EXPECT_EQ(appended, "before " + (text ? text->toStdString() : std::string()));
    }
}

// The given encoding is tried first, then Shift_JIS X0213, then UTF-8, and each try has to convert
// all the bytes. The order matters because many byte sequences are valid in more than one
// encoding.
TEST(EncodingConversion, CreateStringWithFallbackTriesShiftJisX0213ThenUtf8)
{
    const std::string euc = "\xC6\xFC\xCB\xDC"; // 日本
    const std::string shiftJis = sjis("日本");
    const std::string utf8 = "日本語"; // ends in a Shift-JIS lead byte
    // Guards the sample. As Shift-JIS its nine bytes read E6 97, A5, E6 9C, AC, E8 AA and a lone
    // 9E. If they ever converted whole, the case meant to reach UTF-8 would stop one step earlier.
    ASSERT_FALSE(
        createCFStringFromBytes(utf8.data(), std::ssize(utf8), Encoding::ShiftJISX0213).has_value());
    struct Case {
        const char* name;
        std::string bytes;
        CFStringEncoding encoding;
        std::optional<QString> text;
    };
    const Case cases[] = {
        { "valid in the encoding", euc, Encoding::EUCJP, QString::fromUtf8("日本") },
        { "Shift_JIS X0213 instead", shiftJis, Encoding::UTF8, QString::fromUtf8("日本") },
        { "UTF-8 after Shift_JIS X0213", utf8, Encoding::ShiftJISX0213,
            QString::fromUtf8("日本語") },
        { "neither", "ab\x82", Encoding::UTF8, std::nullopt },
        { "neither after Shift_JIS X0213", "ab\x82", Encoding::ShiftJISX0213, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(createCFStringWithFallback(c.bytes.data(), std::ssize(c.bytes), c.encoding), c.text)
            << c.name;
}

// The return value is the number of units written, and only that number is reliable: a terminator
// follows when the conversion was complete and a unit is left over.
TEST(EncodingConversion, CStringToUniCharsTerminatesWhenThereIsRoom)
{
    char16_t chars[8];
    // The # filler makes it visible which units the function wrote and which it left alone.
    std::fill(std::begin(chars), std::end(chars), u'#');
    // A length of 0 means that the text runs to its NUL, so def is not read. The next check
    // compares four units in order to include the terminator.
    EXPECT_EQ(cStringToUniChars("abc\0def", 0, Encoding::UTF8, chars, 8), 3);
    EXPECT_EQ(std::u16string(chars, 4), std::u16string(u"abc\0", 4));
    EXPECT_EQ(cStringToUniChars("abcdefgh", 8, Encoding::UTF8, chars, 8), 8); // no room left
    // Bytes that do not convert whole give their converted start, unterminated.
    std::fill(std::begin(chars), std::end(chars), u'#');
    EXPECT_EQ(cStringToUniChars("ab\x82", 3, Encoding::ShiftJISX0213, chars, 8), 2);
    EXPECT_EQ(chars[2], u'#');
    EXPECT_EQ(cStringToUniChars(nullptr, 3, Encoding::UTF8, chars, 8), 0);
    EXPECT_EQ(cStringToUniChars("ab", 2, Encoding::NextStepLatin, chars, 8), 0);
}

// The return value counts characters of the text and the last argument receives the bytes. They
// differ for double-byte text: 漢 alone gives 1 and 2.
TEST(EncodingConversion, ToBytesReplacesMissingCharactersExceptInEucJp)
{
    const QString text = QString::fromUtf8("a€b");
    char buffer[16];
    int64_t bytes = 0;
    EXPECT_EQ(cfStringToBytes(text, buffer, sizeof buffer, Encoding::ISOLatin1, &bytes), 3);
    EXPECT_EQ(bytes, 3);
    EXPECT_STREQ(buffer, "a?b");
    // EUC-JP goes through the strict converter and stops at the euro sign.
    EXPECT_EQ(cfStringToBytes(text, buffer, sizeof buffer, Encoding::EUCJP, &bytes), 1);
    EXPECT_EQ(bytes, 1);
    EXPECT_STREQ(buffer, "a");
    // A full buffer stops the conversion on a character boundary and leaves no NUL.
    std::memset(buffer, '#', sizeof buffer);
    // Two bytes hold 漢 but not 字. The # that remains at index 2 shows that nothing, not even a
    // terminator, is written past the given size.
    EXPECT_EQ(
        cfStringToBytes(QString::fromUtf8("漢字"), buffer, 2, Encoding::ShiftJISX0213, &bytes), 1);
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(buffer[2], '#');
    // Without a buffer it counts.
    EXPECT_EQ(cfStringToBytes(QString::fromUtf8("漢字"), nullptr, 0, Encoding::UTF8, &bytes), 2);
    EXPECT_EQ(bytes, 6);
}

// A null QString is treated as a mistake by the caller: it prints a message, returns 0 and leaves
// the buffer as it was. The old content xyz is there to prove that.
TEST(EncodingConversion, FromUnicodeOfANullStringPrintsAndGivesZero)
{
    char buffer[8] = "xyz";
    testing::internal::CaptureStdout();
    EXPECT_EQ(fromUnicode(QString(), buffer, sizeof buffer, Encoding::UTF8, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fromUnicode: inStringRef = 0\n");
    EXPECT_STREQ(buffer, "xyz");
    // The empty string is not null: it converts to nothing and is terminated.
    EXPECT_EQ(fromUnicode(QString(""), buffer, sizeof buffer, Encoding::UTF8, nullptr), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(EncodingConversion, PicksTheEncodingOfTheFirstCharactersScript)
{
    struct Case {
        const char* text;
        CFStringEncoding encoding;
        int16_t script;
    };
    // Only the first character counts: "word 漢字" gives MacRoman and script 0 in spite of its
    // kanji, and empty text gives the same. The script number comes back through the pointer.
    const std::array<Case, 8> cases { {
        { "漢字", Encoding::MacJapanese, 1 },
        { "かな", Encoding::MacJapanese, 1 },
        { "カナ", Encoding::MacJapanese, 1 },
        { "Ёж", Encoding::MacCyrillic, 7 },
        { "한", Encoding::MacKorean, 3 },
        { "λόγος", Encoding::ISOGreek, 6 },
        { "word 漢字", Encoding::MacRoman, 0 },
        { "", Encoding::MacRoman, 0 },
    } };
    for (const Case& c : cases) {
        int16_t script = -1;
        EXPECT_EQ(bestEncodingForCFString(QString::fromUtf8(c.text), &script), c.encoding)
            << c.text;
        EXPECT_EQ(script, c.script) << c.text;
    }
    EXPECT_EQ(bestEncodingForUniChar(u'字'), Encoding::MacJapanese);
    // The best encoding serves the converters too.
    char buffer[8];
    const std::u16string kanji = u"字";
    // BestForText is resolved from the text itself: 字 selects MacJapanese, where it takes 2 bytes.
    EXPECT_EQ(
        uniCharsToText(kanji.data(), 1, buffer, sizeof buffer, Encoding::BestForText, nullptr), 2);
}

// These converters work on raw UTF-16 units and return what they wrote. The UTF-8 one refuses a
// buffer without room for the NUL: 日本 needs 6 bytes and a terminator, so 8 are enough but 6 give
// 0.
TEST(EncodingConversion, UnitConvertersReportWhatFits)
{
    const std::u16string text = u"日本";
    char buffer[8];
    EXPECT_EQ(uniCharsToUTF8(text.data(), 2, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(uniCharsToUTF8(text.data(), 2, buffer, 6), 0); // no room for the NUL

    int64_t read = -1;
    EXPECT_EQ(uniCharsToText(text.data(), 2, buffer, sizeof buffer, Encoding::UTF8, &read), 6);
    EXPECT_EQ(read, -1); // UTF-8 leaves the count alone
    const std::u16string mixed = u"a€b";
    EXPECT_EQ(uniCharsToText(mixed.data(), 3, buffer, sizeof buffer, Encoding::EUCJP, &read), 1);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(
        uniCharsToText(mixed.data(), 3, buffer, sizeof buffer, Encoding::NextStepLatin, &read), 0);

    char16_t units[4];
    // The buffer holds four units, so the fifth character す is left out and the count says 4.
    EXPECT_EQ(cfStringGetUniChars(QString::fromUtf8("日本語です"), units, 4), 4);
    EXPECT_EQ(units[3], u'で');
}

// The array has one length byte and up to 255 bytes of text, 256 in all, which is the most that a
// single length byte can describe.
TEST(EncodingConversion, PascalStringsHoldAtMost255Bytes)
{
    unsigned char pstring[256];
    int64_t converted = 0;
    EXPECT_EQ(fromUnicodeToPString(QString(300, u'x'), pstring, Encoding::UTF8, &converted), 255);
    EXPECT_EQ(converted, 255);
    // A double-byte character that would straddle the limit stays out whole.
    EXPECT_EQ(
        fromUnicodeToPString(QString(128, u'字'), pstring, Encoding::ShiftJISX0213, &converted),
        254);
    // 128 kanji would need 256 bytes. With 255 available, 127 of them fit in 254 bytes, and the
    // last byte stays unused rather than holding half a character.
    EXPECT_EQ(converted, 127);
    EXPECT_EQ(
        fromUnicodeToPString(QString::fromUtf8("辞書"), pstring, Encoding::MacJapanese, nullptr),
        4);
    // The text starts at index 1, after the length byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pstring + 1), 4), sjis("辞書"));
}

// UTF-8 and Shift_JIS X0213 are the counterexamples: an encoding with several bytes per character
// isn't enough, the units themselves must be 16 bits wide.
TEST(EncodingConversion, KnowsTheUtf16Encodings)
{
    EXPECT_TRUE(isUTF16Encoding(0x100));
    EXPECT_TRUE(isUTF16Encoding(0x10000100));
    EXPECT_TRUE(isUTF16Encoding(0x14000100));
    EXPECT_FALSE(isUTF16Encoding(Encoding::UTF8));
    EXPECT_FALSE(isUTF16Encoding(Encoding::ShiftJISX0213));
}
