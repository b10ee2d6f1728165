/*
 * Checks how bytes of known or unknown encoding become strings. Reading a file first settles the
 * encoding for the whole text, then splits it at its most frequent kind of line end. The other
 * functions differ in how they treat bytes that do not convert whole: some keep the part before
 * the fault, some return nothing, and some go on to the next encoding. No value means failure,
 * which is distinct from an empty string.
 */
#include "japanese/TextDecoding.h"

#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"

#include "support/QStringPrinters.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Utils::stringWithBytesOfUnknownEncoding;
using Utils::stringWithBytesOfUnknownExternalEncoding;
using yomira::test::readFile;

// Only the winning line end splits; the others stay in the text, as in "d\ne". A winning line end
// at the very end of the file adds an empty last line, and an empty file gives one empty line.
TEST(TextDecoding, ReadLinesSplitsAtTheDominantLineEnd)
{
    yomira::test::TempDir dir;
    std::string manyCR, manyLF;
    // One more than the hundred at which counting stops, so the 200 LFs, though more numerous,
    // have no say.
    for (int i = 0; i < 101; ++i)
        manyCR += "x\r";
    for (int i = 0; i < 200; ++i)
        manyLF += "y\n";
    const std::pair<std::string, QStringList> cases[] = {
        { "a\r\nb\r\nc\r\nd\ne", { u"a"_s, u"b"_s, u"c"_s, u"d\ne"_s } }, // 3 CRLF > 2 LF
        { "a\r\nb\r\nc\nd\n", { u"a\r"_s, u"b\r"_s, u"c"_s, u"d"_s, u""_s } }, // 2 CRLF, 2 LF
        { "x\ny\n", { u"x"_s, u"y"_s, u""_s } },
        { "a\rb\rc\n", { u"a"_s, u"b"_s, u"c\n"_s } },
        { "a\n\rb\n\rc", { u"a"_s, u"b"_s, u"c"_s } },
        { "one line", { u"one line"_s } },
        { "", { u""_s } },
    };
    for (const auto& [bytes, lines] : cases) {
        yomira::test::writeFile(dir.file("t.txt"), bytes);
        EXPECT_EQ(readLinesOfTextFile(dir.file("t.txt").c_str()), lines) << bytes;
    }

    // Counting stops after a hundred line ends, before the LF lines are seen.
    yomira::test::writeFile(dir.file("t.txt"), manyCR + manyLF);
    const auto lines = readLinesOfTextFile(dir.file("t.txt").c_str());
    ASSERT_TRUE(lines);
    // 101 CRs make 102 pieces, and the last piece holds all the LF lines unsplit.
    EXPECT_EQ(lines->size(), 102);
}

TEST(TextDecoding, ReadLinesTriesUtf8ThenShiftJisThenEucJp)
{
    yomira::test::TempDir dir;
    const std::pair<std::string, std::optional<QStringList>> cases[] = {
        { "\xE6\xBC\xA2\xE5\xAD\x97\n\xE3\x81\x8B", QStringList { u"漢字"_s, u"か"_s } },
        { yomira::test::sjis("漢字\nかな"), QStringList { u"漢字"_s, u"かな"_s } },
        // EUC-JP 漢字: its last byte leads a Shift-JIS character that the LF cannot end.
        { "\xB4\xC1\xBB\xFA\n\xB4\xC1\xBB\xFA", QStringList { u"漢字"_s, u"漢字"_s } },
        { "\xFF\xFF\xFF", std::nullopt },
    };
    for (const auto& [bytes, lines] : cases) {
        yomira::test::writeFile(dir.file("t.txt"), bytes);
        EXPECT_EQ(readLinesOfTextFile(dir.file("t.txt").c_str()), lines);
    }
    // A missing file, a directory and a null path give no value, unlike an empty file.
    EXPECT_EQ(readLinesOfTextFile(dir.file("missing.txt").c_str()), std::nullopt);
    EXPECT_EQ(readLinesOfTextFile(dir.path().c_str()), std::nullopt);
    EXPECT_EQ(readLinesOfTextFile(nullptr), std::nullopt);
}

// Short EUC-JP text is often valid Shift-JIS too, as half-width katakana: EUC-JP wins then.
TEST(TextDecoding, ReadLinesPrefersEucJpToHalfWidthKatakana)
{
    yomira::test::TempDir dir;
    const QStringList lines = { u"かきくけこ"_s, u"さしすせそ"_s, u"たちつてと"_s, u"なにぬねの"_s,
        u"あいうえお"_s };
    QByteArray euc;
    for (const QString& line : lines)
        euc += *encodeCompletely(line, Encoding::EUCJP) + '\n';
    // Without the chop, the last LF would add an empty sixth line and the lists would differ.
    euc.chop(1);
    // Proves that the bytes are valid Shift-JIS as well. If they were not, the test would pass
    // without showing any preference between the two.
    ASSERT_TRUE(createCFStringFromBytes(euc.constData(), euc.size(), Encoding::ShiftJISX0213));
    yomira::test::writeFile(dir.file("five.txt"), euc.toStdString());
    EXPECT_EQ(readLinesOfTextFile(dir.file("five.txt").c_str()), lines);

    // Half-width katakana that EUC-JP does not take stay Shift-JIS.
    yomira::test::writeFile(dir.file("kana.txt"), "\xB6\xC5\n\xB1");
    // The final B1 would begin a two-byte EUC-JP character, but nothing follows it, so EUC-JP
    // fails and the Shift-JIS reading stands.
    EXPECT_EQ(readLinesOfTextFile(dir.file("kana.txt").c_str()), (QStringList { u"ｶﾅ"_s, u"ｱ"_s }));
}

TEST(TextDecodingRealData, ReadsTheEucJpKanjiDictionary)
{
    YOMIRA_REQUIRE_REAL_DATA(kanjidic, "kanjidic");
    const auto lines = readLinesOfTextFile(kanjidic.c_str());
    ASSERT_TRUE(lines);
    const std::string bytes = readFile(kanjidic);
    // Splitting at n line feeds gives n + 1 pieces, counted here in the raw bytes, independently
    // of the decoder.
    EXPECT_EQ(lines->size(), std::count(bytes.begin(), bytes.end(), '\n') + 1);
    EXPECT_TRUE(lines->front().startsWith(u"#"_s));
    EXPECT_TRUE(std::any_of(lines->begin(), lines->end(),
        [](const QString& line) { return line.startsWith(u"亜 3021 "_s); }));
}

TEST(TextDecoding, StringsFromBytes)
{
    const std::string kanji = yomira::test::sjis("漢字");
    const auto length = static_cast<int64_t>(kanji.size());
    EXPECT_EQ(stringFromBytes(kanji.data(), length, Encoding::ShiftJISX0213), u"漢字"_s);
    EXPECT_EQ(stringFromBytes(kanji.data(), 0, Encoding::ShiftJISX0213), std::nullopt);
    EXPECT_EQ(stringFromBytes(kanji.data(), -1, Encoding::ShiftJISX0213), std::nullopt);
    EXPECT_EQ(stringFromBytes(nullptr, 4, Encoding::ShiftJISX0213), std::nullopt);
    // Bytes that do not convert whole give what converts before the fault.
    const std::string cut = kanji + "\x88";
    // 0x88 opens a Shift-JIS pair that has no second byte; the two characters before it are kept.
    EXPECT_EQ(
        stringFromBytes(cut.data(), static_cast<int64_t>(cut.size()), Encoding::ShiftJISX0213),
        u"漢字"_s);
    EXPECT_EQ(stringFromBytes("\xFF\xFF", 2, Encoding::UTF8), std::nullopt);

    EXPECT_EQ(nsStringFromCString(kanji.c_str(), Encoding::ShiftJISX0213), u"漢字"_s);
    // An empty C string is a valid empty result, whereas stringFromBytes has no value for a length
    // of 0.
    EXPECT_EQ(nsStringFromCString("", Encoding::UTF8), u""_s);
    EXPECT_EQ(nsStringFromCString("\xFF", Encoding::UTF8), std::nullopt);
    EXPECT_EQ(nsStringFromCString(nullptr, Encoding::UTF8), std::nullopt);
}

// Unlike stringFromBytes, this function keeps no partial result: the first byte of 漢 alone gives
// no value. A length of 0 gives an empty string here.
TEST(TextDecoding, WholeConversionOrNothing)
{
    const std::string kanji = yomira::test::sjis("漢字");
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), static_cast<int64_t>(kanji.size()), 0x628),
        u"漢字"_s);
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), 0, 0x628), u""_s);
    EXPECT_EQ(autoreleasedStringWithBytes(kanji.data(), 1, 0x628), std::nullopt); // cut character
}

// The order of trial decides the result, since several encodings can accept the same bytes. In
// "caf\xE9" the last byte opens a longer character in UTF-8, Shift-JIS and EUC-JP, and nothing
// follows it, so all three refuse.
TEST(TextDecoding, UnknownBytesAreReadByTheFirstEncodingThatTakesThemAll)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString expected;
    };
    const Case cases[] = {
        { "UTF-8", "\xE6\xBC\xA2\xE5\xAD\x97", u"漢字"_s },
        { "Shift-JIS", yomira::test::sjis("漢字です"), u"漢字です"_s },
        { "EUC-JP", "\xB4\xC1\xBB\xFA", u"漢字"_s },
        // Refused by the Japanese encodings; Mac Cyrillic, before Latin 1, maps every byte.
        { "single-byte", "caf\xE9", u"cafй"_s },
        { "empty", "", u""_s },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            stringWithBytesOfUnknownEncoding(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())),
            c.expected)
            << c.name;
    }
    EXPECT_EQ(stringWithBytesOfUnknownEncoding(nullptr, 4), std::nullopt);
}

// The two bytes would be "À±" in Latin 1, so the expected letters show that Latin 2 comes first.
TEST(TextDecoding, ExternalEncodingsStartWithLatin2)
{
    EXPECT_EQ(stringWithBytesOfUnknownExternalEncoding("\xC0\xB1", 2), u"Ŕą"_s);
    EXPECT_EQ(stringWithBytesOfUnknownExternalEncoding(nullptr, 2), std::nullopt);
}
