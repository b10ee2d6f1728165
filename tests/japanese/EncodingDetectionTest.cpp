/*
 * Checks how an encoding is guessed from bytes, from the head of a file and from a file's name.
 * The samples are built by encoding known text, or byte by byte where a rule hangs on single
 * values, and are written to a temporary folder when a detector wants a file. Several independent
 * detectors are covered: a scanner that stops at the first telling bytes, trial conversions in a
 * fixed order, statistics for Cyrillic, and name rules. Since their orders differ, the same bytes
 * can rightly give different answers from different detectors.
 */
#include "japanese/EncodingDetection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "japanese/EncodingConversion.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/CZFile.h"
#include "util/process/Progress.h"

using yomira::test::RecordingProgress;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::utf16Bytes;
using yomira::test::writeFile;

namespace {

// Encodes a UTF-8 literal into the bytes a test needs. The buffer allows 8 bytes per UTF-16 unit
// plus 16, and is then cut to the length that was written.
std::string inEncoding(const char* utf8, CFStringEncoding encoding)
{
    const QString text = QString::fromUtf8(utf8);
    std::string out(static_cast<size_t>(text.size()) * 8 + 16, '\0');
    int64_t converted = 0;
    out.resize(static_cast<size_t>(
        fromUnicode(text, out.data(), static_cast<int64_t>(out.size()), encoding, &converted)));
    // A character the encoding lacks would cut the sample short, and a later test would then judge
    // the wrong bytes. This check reports that at its source.
    EXPECT_EQ(converted, text.size()) << utf8;
    return out;
}

CFStringEncoding detect(const std::string& bytes)
{
    return detectBytesEncoding(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace

// The code type and the encoding derived from it are checked for the same bytes. An undecided
// result, EUCOrShiftJIS, still has to name one encoding and names EUC-JP.
TEST(JapaneseClassifier, StopsAtTheFirstTellingBytes)
{
    struct Case {
        std::string bytes;
        int type;
        CFStringEncoding encoding;
    };
    // The cases turn on what a second byte can be. After E0, 41 is too low for EUC, so Shift-JIS
    // is certain; FD is too high for a second byte in Shift-JIS, so EUC is certain. B1 B2 may be
    // one EUC pair or two half-width katakana and stays undecided.
    const std::vector<Case> cases {
        { "plain ascii\r\n", JapaneseCodeType::ASCII, Encoding::MacRoman },
        { "ab\x1B$B"
          "F|K\\\x1B(B",
            JapaneseCodeType::NewJIS, Encoding::JISX0208_83 },
        { "\x1B$@F|", JapaneseCodeType::OldJIS, Encoding::JISC6226_78 },
        { "\x1BK"
          "abc",
            JapaneseCodeType::NECJIS, Encoding::JISC6226_78 },
        { "x \xC6\xFC\xCB\xDC", JapaneseCodeType::EUC, Encoding::EUCJP },
        { "\xF0\xA1", JapaneseCodeType::EUC, Encoding::EUCJP },
        { sjis("日本語"), JapaneseCodeType::ShiftJIS, Encoding::ShiftJISX0213 },
        { "\x8E\x40", JapaneseCodeType::ShiftJIS, Encoding::ShiftJISX0213 },
        { "\x8E\xA1"
          "abc",
            JapaneseCodeType::EUCOrShiftJIS, Encoding::EUCJP },
        { "\xB1\xB2", JapaneseCodeType::EUCOrShiftJIS, Encoding::EUCJP },
        { "\xB1\xE0\xFD", JapaneseCodeType::EUC, Encoding::EUCJP }, // the run after E0 decides
        { "\xB1\xE0\x41\x88", JapaneseCodeType::ShiftJIS, Encoding::ShiftJISX0213 },
        { "\xB1\x41", JapaneseCodeType::ShiftJIS, Encoding::ShiftJISX0213 },
        { "\xE0\x41", JapaneseCodeType::ShiftJIS, Encoding::ShiftJISX0213 },
        { "\xE0\xFD", JapaneseCodeType::EUC, Encoding::EUCJP },
        { "\xE0\xB0", JapaneseCodeType::EUCOrShiftJIS, Encoding::EUCJP },
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir.file("sample.txt");
        writeFile(path, c.bytes);
        CEncodingDetector detector;
        EXPECT_EQ(detectJapaneseCodeTypeOfFile(detector, path.c_str()), c.type)
            << testing::PrintToString(c.bytes);
        // A detector keeps the byte count of its scan, so the second scan gets a fresh one.
        CEncodingDetector again;
        EXPECT_EQ(detectJapaneseFileEncoding(again, path.c_str()), c.encoding);
    }
}

// An ambiguous pair must not end the scan, because later text may settle the question. Here 8E A1
// fits both encodings and the kanji after the ASCII letters decide for Shift-JIS.
TEST(JapaneseClassifier, UndecidedBytesLetTheScanGoOnAndTheStreamIsRewound)
{
    TempDir dir;
    const auto path = dir.file("mixed.txt");
    writeFile(path,
        "\x8E\xA1"
        "abc "
            + sjis("漢字"));
    CZFile file(path.c_str());
    ASSERT_GE(file.OpenRead(4096), 0);
    CEncodingDetector detector;
    EXPECT_EQ(detectJapaneseCodeType(detector, file), JapaneseCodeType::ShiftJIS);
    EXPECT_EQ(detector.BytesRead(), 7); // past the undecided pair up to the kanji's lead byte
    // The first byte of the file comes back although the scan went past it, so a caller can go on
    // to read the open file from its start.
    EXPECT_EQ(file.GetChar(), 0x8E);

    // Plain ASCII is read to its end.
    writeFile(path, std::string(1000, 'a'));
    CEncodingDetector ascii;
    EXPECT_EQ(detectJapaneseCodeTypeOfFile(ascii, path.c_str()), JapaneseCodeType::ASCII);
    EXPECT_EQ(ascii.BytesRead(), 1000);
}

TEST(JapaneseClassifier, ReportsEveryHundredThousandBytesAndTakesAMissingFileAsShiftJis)
{
    TempDir dir;
    const auto path = dir.file("long.txt");
    // The length is chosen to land on a report: they come at byte 1 and then 100000 bytes apart,
    // so the third falls exactly on byte 200001.
    writeFile(path, std::string(200001, 'a'));
    RecordingProgress progress;
    CEncodingDetector detector(&progress);
    EXPECT_EQ(detectJapaneseCodeTypeOfFile(detector, path.c_str()), JapaneseCodeType::ASCII);
    EXPECT_EQ(progress.values, (std::vector<float> { 1, 100001, 200001 }));

    // A file that can't be opened gives an ordinary code type and no error, so callers can't learn
    // from this result that the file is missing.
    CEncodingDetector missing;
    EXPECT_EQ(detectJapaneseCodeTypeOfFile(missing, dir.file("none").c_str()),
        JapaneseCodeType::ShiftJIS);
}

TEST(JapaneseClassifier, MapsCodeTypesToEncodings)
{
    // Types 2 and 3 share an encoding, as do 4 and 6, so a type can't be recovered from its
    // encoding. Type 7 gives 0, which is a real encoding; numbers just outside the range, 0 and 8,
    // give 0x0FFFFFFF.
    const std::vector<std::pair<int, CFStringEncoding>> cases { { 1, 0x621 }, { 2, 0x624 },
        { 3, 0x624 }, { 4, 0x920 }, { 5, 0x628 }, { 6, 0x920 }, { 7, 0 }, { 0, 0x0FFFFFFF },
        { 8, 0x0FFFFFFF } };
    for (const auto& [type, encoding] : cases)
        EXPECT_EQ(textEncodingForCodeType(type), encoding) << type;
}

TEST(BytesEncoding, ReadsByteOrderMarksAndUtf16WithoutThem)
{
    // The literals are split because a and b are hexadecimal digits and would be taken into the
    // escape before them.
    EXPECT_EQ(detect("\xFE\xFF"
                     "ab"),
        Encoding::UTF16BE);
    EXPECT_EQ(detect("\xFF\xFE"
                     "ab"),
        Encoding::UTF16LE);
    const char* text = "The same text, one line.\nAnd another line.\n";
    // English text in UTF-16 has a zero in one byte of each unit, and the side on which it stands
    // gives the byte order.
    EXPECT_EQ(detect(utf16Bytes(text, false)), Encoding::UTF16LE);
    EXPECT_EQ(detect(utf16Bytes(text, true)), Encoding::UTF16BE);
    // Japanese in UTF-16 has no small units but many line ends.
    std::string lines;
    // Every line has four units, one of them a line end, so line ends make up a quarter of the
    // sample.
    for (int i = 0; i < 30; ++i)
        lines += "日本語\n";
    EXPECT_EQ(detect(utf16Bytes(lines.c_str(), false)), Encoding::UTF16LE);
}

// The first encoding that converts all the bytes wins. Plain ASCII is valid in each of them and
// therefore comes out as UTF-8, the first.
TEST(BytesEncoding, TriesUtf8MacJapaneseAndEucJpInTurn)
{
    EXPECT_EQ(detect("plain ascii text"), Encoding::UTF8);
    EXPECT_EQ(detect("日本語の辞書"), Encoding::UTF8);
    EXPECT_EQ(detect(sjis("日本語の辞書です")), Encoding::MacJapanese);
    // EUC-JP pairs often read as Shift-JIS too, which comes first; this one ends a
    // Shift-JIS lead byte on a space.
    const std::string euc = inEncoding("辞書 /dictionary/", Encoding::EUCJP);
    // The kanji are the bytes BC AD BD F1. In Shift-JIS the first three are single katakana and F1
    // is a lead byte, which the following space can't complete. Without that space the earlier
    // trial could win.
    ASSERT_FALSE(createCFStringFromBytes(euc.data(), static_cast<int64_t>(euc.size()), 1));
    EXPECT_EQ(detect(euc), Encoding::EUCJP);
}

// The statistics are a last resort, reached after the three trials have failed. The same sentence
// is encoded in both code pages, so the answer has to come from the byte values alone.
TEST(BytesEncoding, RussianTheTrialsRefuseFallsToTheCyrillicStatistics)
{
    const char* text = "ВОЙНА И МИР. Лев Толстой. Часть первая. Глава I. Ну, князь!";
    for (CFStringEncoding codePage : { Encoding::WindowsCyrillic, Encoding::MacCyrillic }) {
        const std::string bytes = inEncoding(text, codePage);
        for (CFStringEncoding trial : { Encoding::UTF8, Encoding::MacJapanese, Encoding::EUCJP }) {
            // If a change to the sample let one of the trials succeed, the test would no longer
            // reach the statistics, so this is checked first.
            ASSERT_FALSE(
                createCFStringFromBytes(bytes.data(), static_cast<int64_t>(bytes.size()), trial))
                << "the sample must defeat trial " << trial;
        }
        EXPECT_EQ(detect(bytes), codePage);
    }
}

TEST(BytesEncoding, CyrillicStatisticsCases)
{
    struct Case {
        std::string bytes;
        CFStringEncoding encoding;
    };
    // The fourth and fifth cases share the lower-case bytes EC E8 F0, so only the capitals tell
    // them apart: C0 to DF in the Windows code page, 80 to 9F in the Mac one. In the last two the
    // ending is the same, but four Windows capitals against one Mac capital outweigh it, while one
    // against one doesn't.
    const std::vector<Case> cases {
        { "no high bytes", Encoding::MacRoman },
        { "\xDE\xDF\xDE", Encoding::MacRoman }, // only the counted pair
        { "\xBD \xBC \xBE \xA3 \xA9", Encoding::ISOLatin1 },
        { "\xCF\xD0\xC8\xC2\xC5\xD2 \xEC\xE8\xF0", Encoding::WindowsCyrillic },
        { "\x8F\x90\x88\x82\x85\x92 \xEC\xE8\xF0", Encoding::MacCyrillic },
        // Few capitals of either kind, but many я/ю: Mac Cyrillic.
        { "\xC0\x81 \xDF\xDF\xDE", Encoding::MacCyrillic },
        { "\xC0\xC1\xC2\xC3\x81 \xDF\xDF\xDE", Encoding::WindowsCyrillic },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectCyrillicCodePage(c.bytes.data(), static_cast<int64_t>(c.bytes.size())),
            c.encoding)
            << testing::PrintToString(c.bytes);
    }
}

TEST(FileEncoding, ReadsTheHeadOfTheFileUpToItsLastLineEnd)
{
    TempDir dir;
    writeFile(dir.file("short.txt"), "ab\n");
    EXPECT_EQ(detectFileEncoding(dir.file("short.txt").c_str()), Encoding::UTF8);
    // A one-line file is detected on its whole line.
    writeFile(dir.file("noend.txt"), "no line end here");
    EXPECT_EQ(detectFileEncoding(dir.file("noend.txt").c_str()), Encoding::UTF8);
    writeFile(dir.file("two.txt"), "a\n");
    // Two bytes are too few to judge, although the three of "ab\n" above are enough.
    EXPECT_EQ(detectFileEncoding(dir.file("two.txt").c_str()), Encoding::Undetermined);
    EXPECT_EQ(detectFileEncoding(dir.file("missing.txt").c_str()), Encoding::Undetermined);
    // The cut drops the character the 4095-byte limit splits.
    writeFile(dir.file("long.txt"), sjis("辞書\r") + std::string(4090, 'a') + sjis("字"));
    // The kanji at the start rule out UTF-8, so the next trial, MacJapanese, gives the answer.
    EXPECT_EQ(detectFileEncoding(dir.file("long.txt").c_str()), Encoding::MacJapanese);
}

TEST(DictFileEncoding, SuffixFirstThenTrialsThenTheFurthestReader)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        CFStringEncoding encoding;
    };
    // The first case shows that the suffix wins without regard to the content. Complete Shift-JIS
    // text gives ShiftJISX0213 here, not the MacJapanese of the general file detector. A file of
    // FF bytes still gets an answer, UTF-8; Undetermined is what a missing file gives.
    const std::vector<Case> cases {
        { "dict.EUC", "anything", Encoding::EUCJP },
        { "tiny", "ab cd e", Encoding::UTF8 },
        { "sjis-dict", sjis("辞書 /dictionary/\n日本 /Japan/\n"), Encoding::ShiftJISX0213 },
        { "euc-dict", inEncoding("辞書 /dictionary/\n日本 /Japan/\n", Encoding::EUCJP),
            Encoding::EUCJP },
        { "utf-dict", "辞書 /dictionary/\n日本 /Japan/\n", Encoding::UTF8 },
        // The bad byte stops UTF-8 at once, Shift-JIS after the first line: Shift-JIS got further.
        { "broken", sjis("辞書 /dictionary/\n") + "\x80\x80 x\n", Encoding::ShiftJISX0213 },
        { "binary", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\n", 12),
            Encoding::UTF8 },
    };
    for (const Case& c : cases) {
        writeFile(dir.file(c.name), c.bytes);
        EXPECT_EQ(detectDictFileEncoding(dir.file(c.name).c_str()), c.encoding) << c.name;
    }
    EXPECT_EQ(detectDictFileEncoding(dir.file("missing").c_str()), Encoding::Undetermined);
}

TEST(FileNameEncoding, SuffixAndDictionaryNameRules)
{
    // The 42 is the caller's fallback and comes back unchanged when the suffix is unknown or
    // absent. Capitals make no difference, as dict.EUC shows.
    const std::vector<std::pair<const char*, CFStringEncoding>> suffixes { { "/d/dict.utf8",
                                                                               Encoding::UTF8 },
        { "dict.DSL8x", Encoding::UTF8 }, { "dict.u8", Encoding::UTF8 },
        { "dict.EUC", Encoding::EUCJP }, { "dict.xdxf", Encoding::UTF8 },
        { "dict.sjis", Encoding::MacJapanese }, { "dict.txt", 42 }, { "dict", 42 } };
    for (const auto& [path, encoding] : suffixes)
        EXPECT_EQ(encodingFromFileSuffix(path, 42), encoding) << path;

    // These rules look at more than the last suffix: x.sjis.txt is recognised by its inner part,
    // and words.dic.dz differs from words.dic. There is no fallback argument here, so an unknown
    // name or null gives Undetermined.
    const std::vector<std::pair<const char*, CFStringEncoding>> names { { "/dicts/words.dic.dz",
                                                                            Encoding::MacRoman },
        { "/dicts/x.sjis.txt", Encoding::MacJapanese }, { "/dicts/x.u8", Encoding::UTF8 },
        { "/dicts/words.dic", Encoding::UTF8 }, { "/dicts/book.XDXF", Encoding::UTF8 },
        { "/dicts/x.utf8.txt", Encoding::UTF8 }, { "/dicts/plain.txt", Encoding::Undetermined },
        { "/dicts/nodot", Encoding::Undetermined }, { nullptr, Encoding::Undetermined } };
    for (const auto& [path, encoding] : names)
        EXPECT_EQ(encodingFromDictFileName(path), encoding) << (path ? path : "null");
}

TEST(JapaneseEncodings, TriesTheListInOrder)
{
    const CJapaneseEncodings encodings;
    // Missing input gives 0xFFFFFFFF, whereas bytes that no encoding in the list accepts give 0,
    // as the FF FF case shows. A caller has to handle both values.
    EXPECT_EQ(encodings.DetectEncoding(nullptr, 3), 0xFFFFFFFFu);
    EXPECT_EQ(encodings.DetectEncoding("abc", 0), 0xFFFFFFFFu);
    // ASCII converts in any of the listed encodings, so the answer reveals the head of the list,
    // EUC-JP.
    EXPECT_EQ(encodings.DetectEncoding("abc", 3), Encoding::EUCJP);
    const std::string euc = inEncoding("日本語", Encoding::EUCJP);
    EXPECT_EQ(encodings.DetectEncoding(euc.data(), 6), Encoding::EUCJP);
    const std::string shiftJis = sjis("日本語");
    EXPECT_EQ(encodings.DetectEncoding(shiftJis.data(), 6), Encoding::DOSJapanese);
    const std::string x0213 = sjis("か゚");
    // か゚ is missing from CP932, so DOSJapanese fails on it and the search goes on to Shift_JIS
    // X0213.
    EXPECT_EQ(encodings.DetectEncoding(x0213.data(), 2), Encoding::ShiftJISX0213);
    EXPECT_EQ(encodings.DetectEncoding("\xFF\xFF", 2), 0u);

    EXPECT_EQ(encodings.CreateString(shiftJis.data(), 6), QString::fromUtf8("日本語"));
    EXPECT_FALSE(encodings.CreateString("\xFF\xFF", 2));
    EXPECT_FALSE(encodings.CreateString("abc", 0));
}

TEST(JapaneseEncodings, DetectsFromTheFileHeadCutAtItsLastLineEnd)
{
    TempDir dir;
    const auto path = dir.file("dict.txt");
    // The 2-byte character cut by the length limit is dropped with the unfinished line.
    writeFile(path, inEncoding("辞書\n辞書", Encoding::EUCJP));
    const CJapaneseEncodings encodings;
    // The first line takes 5 bytes with its line end and so lies within the limit of 7, which
    // gives the cut a line end to fall back to.
    EXPECT_EQ(encodings.DetectFileEncoding(path.c_str(), 7), Encoding::EUCJP);
    EXPECT_EQ(encodings.DetectFileEncoding(dir.file("missing").c_str(), 100), 0xFFFFFFFFu);
}

TEST(JapaneseEncodings, ConvertsTheFirstFiveAndTheJisEscapeValues)
{
    const CJapaneseEncodings encodings;
    for (CFStringEncoding yes : { 0x920u, 0x820u, 0x622u, 0x623u, 0x08000100u, 0x621u, 0x624u })
        EXPECT_TRUE(encodings.IsConvertible(yes)) << yes;
    // This asks about the class's own list, not about whether a converter exists: 1 is refused
    // here, yet a test above converts with it.
    for (CFStringEncoding no : { 0x420u, 0x628u, 1u, 0u, 0xFFFFu })
        EXPECT_FALSE(encodings.IsConvertible(no)) << no;
}

// Three detectors have to agree on one real dictionary although they work differently: by scanning
// for telling bytes, by the dictionary trials and by going through the list of Japanese encodings.
TEST(EncodingDetectionRealData, EdictIsEucJp)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    CEncodingDetector detector;
    EXPECT_EQ(detectJapaneseFileEncoding(detector, edict.c_str()), Encoding::EUCJP);
    EXPECT_EQ(detectDictFileEncoding(edict.c_str()), Encoding::EUCJP);
    EXPECT_EQ(CJapaneseEncodings().DetectFileEncoding(edict.c_str(), -1), Encoding::EUCJP);
}
