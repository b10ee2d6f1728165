/*
 * Runs the file converters on small files in a temporary folder and checks what they return, what
 * bytes they write and what they leave in the folder. The line-based converters end lines with a
 * carriage return, while convertUnicodeFile copies line ends as they are. Much of the checking
 * concerns failure: a conversion that stops early must leave the source and an earlier target as
 * they were and no temporary behind. Inputs and expected results are built from UTF-8 literals by
 * the euc, sjis and utf16Bytes helpers.
 */
#include "japanese/FileEncodingConversion.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "japanese/EncodingConversion.h"
#include "japanese/TextConverter.h"
#include "support/EngineTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "util/process/Progress.h"

using yomira::test::FileSizeLimit;
using yomira::test::readFile;
using yomira::test::RecordingProgress;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::utf16Bytes;
using yomira::test::utf8FromSjis;
using yomira::test::writeFile;

namespace fs = std::filesystem;

namespace {

// Encodes a UTF-8 literal as EUC-JP through the library's own fromUnicode, so inputs built here
// depend on that function as well as on the file converter under test.
std::string euc(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // An EUC-JP character takes at most three bytes, so three per UTF-16 unit plus a little room
    // is enough; the string is then cut to the length fromUnicode returns.
    std::string out(static_cast<size_t>(text.size()) * 3 + 8, '\0');
    out.resize(static_cast<size_t>(
        fromUnicode(text, out.data(), static_cast<int64_t>(out.size()), Encoding::EUCJP, nullptr)));
    return out;
}

// Files in the folder other than the ones named.
std::vector<std::string> leftovers(const fs::path& folder, std::vector<std::string> expected)
{
    // A name that is expected but absent is not noticed here, so tests check separately that the
    // files they need exist, mostly by reading them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            names.push_back(name);
    }
    return names;
}

} // namespace

TEST(FileEncodingConversion, WritesEachNonEmptyLineWithACarriageReturn)
{
    TempDir dir;
    const auto source = dir.file("dict.euc");
    const auto target = dir.file("dict.sjis");
    // The input mixes line ends: a bare line feed, an empty line, a carriage return with line
    // feed, and a lone carriage return at the end.
    writeFile(source, euc("辞書 /dictionary/\n\n日本 /Japan/\r\nかな\r"));
    EXPECT_EQ(
        convertFileToShiftJIS(source.c_str(), Encoding::EUCJP, target.c_str(), nullptr, nullptr),
        0);
    // Three lines come out, each closed by a single carriage return. The empty line is dropped,
    // and the pair after the second entry does not count as two ends.
    EXPECT_EQ(readFile(target), sjis("辞書 /dictionary/\r日本 /Japan/\rかな\r"));
    EXPECT_EQ(readFile(source), euc("辞書 /dictionary/\n\n日本 /Japan/\r\nかな\r"));
}

TEST(FileEncodingConversion, ConvertsOntoItselfOnlyWhenEverythingConverted)
{
    TempDir dir;
    const auto path = dir.file("edict");
    writeFile(path, euc("辞書 /dictionary/\n日本 /Japan/\n"));
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(
        convertFileToShiftJIS(path.c_str(), Encoding::EUCJP, path.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(readFile(path), sjis("辞書 /dictionary/\r日本 /Japan/\r"));
    // 0640 is neither the 0600 that mkstemp gives a file nor the 0644 usual under umask 022, so
    // the mode must have been carried over from the source.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_TRUE(leftovers(dir.path(), { "edict" }).empty());

    // A byte EUC-JP lacks stops the conversion; the source stays as it was.
    const std::string broken = euc("辞書 /dictionary/\n") + "\xFF\xFF /bad/\n";
    // The good line comes first, so the conversion has something to write before it meets the bad
    // bytes; even so the file must read back byte for byte.
    writeFile(path, broken);
    EXPECT_EQ(convertFileToShiftJIS(path.c_str(), Encoding::EUCJP, path.c_str(), nullptr, nullptr),
        kTextMalformedInputErr);
    EXPECT_EQ(readFile(path), broken);
    EXPECT_TRUE(leftovers(dir.path(), { "edict" }).empty());

    // The same file under another name is still the source.
    writeFile(path, euc("日本\n"));
    // The two paths differ as strings but lead to the same file, so comparing the names alone
    // would not show that this is a conversion in place.
    const std::string other = (dir.path() / "." / "edict").string();
    EXPECT_EQ(
        convertFileToShiftJIS(path.c_str(), Encoding::EUCJP, other.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(readFile(path), sjis("日本\r"));
    EXPECT_TRUE(leftovers(dir.path(), { "edict" }).empty());
}

TEST(FileEncodingConversion, LeftoversOfAnEarlierCrashNeitherStopNorJoinTheNextConversion)
{
    TempDir dir;
    const auto path = dir.file("edict");
    // What a killed conversion left: the name older builds used, and one of our own.
    const auto oldTemporary = dir.file("edicttemp.$$$$");
    const auto hiddenTemporary = dir.file(".edict.Ab12Cd");
    writeFile(path, euc("日本\n"));
    // The contents are distinct so that the checks below can tell whether a conversion overwrote,
    // extended or picked up either file.
    writeFile(oldTemporary, "someone else's");
    writeFile(hiddenTemporary, "half a conversion");
    EXPECT_EQ(
        convertFileToShiftJIS(path.c_str(), Encoding::EUCJP, path.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(readFile(path), sjis("日本\r"));
    EXPECT_EQ(readFile(oldTemporary), "someone else's");
    EXPECT_EQ(readFile(hiddenTemporary), "half a conversion");
    // Both old files are listed as expected, so only a new temporary left by this run would show
    // up.
    EXPECT_TRUE(leftovers(dir.path(), { "edict", "edicttemp.$$$$", ".edict.Ab12Cd" }).empty());
}

TEST(FileEncodingConversion, AFailedWriteKeepsTheSourceAndAnEarlierTarget)
{
    TempDir dir;
    const auto path = dir.file("edict");
    const auto other = dir.file("edict.sjis");
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += euc("辞書 /dictionary/\n");
    // Each line is 18 bytes in EUC-JP, so the text is 36000 bytes, and just as long in Shift-JIS:
    // far past the limit set below. Both files are written before the limit applies.
    writeFile(path, text);
    writeFile(other, "the earlier conversion");
    // Files may not grow past 4096 bytes: the write of the converted text fails.
    int16_t ontoItself = 0;
    int16_t ontoAnother = 0;
    {
        // The results are kept in variables and checked after this block, when the limit object is
        // gone, so the limit does not touch anything the checks themselves write.
        const FileSizeLimit limit(4096);
        ontoItself = convertFileToShiftJIS(
            path.c_str(), Encoding::EUCJP, path.c_str(), nullptr, nullptr);
        ontoAnother = convertFileToShiftJIS(
            path.c_str(), Encoding::EUCJP, other.c_str(), nullptr, nullptr);
    }
    // The same code stands for a target that cannot be created, as ReportsFailuresBeforeAnyOutput
    // shows; callers cannot tell the two apart.
    EXPECT_EQ(ontoItself, -2);
    EXPECT_EQ(ontoAnother, -2);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(readFile(other), "the earlier conversion");
    EXPECT_TRUE(leftovers(dir.path(), { "edict", "edict.sjis" }).empty());
}

TEST(FileEncodingConversion, MarksUpToTenLinesCutInsideACharacter)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    const auto target = dir.file("out.txt");
    const std::string cut = sjis("字") + "\x82"; // ends on a lead byte
    // The line feed cannot be the second byte of a Shift-JIS character, so the lead byte before it
    // stays alone and the line counts as cut.
    writeFile(source, cut + "\n" + sjis("辞書") + "\n");
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::ShiftJISX0213, target.c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        0);
    // The marker replaces only the cut byte, and the next line converts normally. The question
    // marks are escaped because two of them followed by > would form a trigraph.
    EXPECT_EQ(readFile(target), "字<\?\?\?\?>\r辞書\r");

    // The last line decides: a cut last line leaves no output, and the earlier one as it was.
    writeFile(source, sjis("辞書") + "\n" + cut + "\n");
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::ShiftJISX0213, target.c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        kTECPartialCharErr);
    EXPECT_EQ(readFile(target), "字<\?\?\?\?>\r辞書\r");
    const auto fresh = dir.file("fresh.txt");
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::ShiftJISX0213, fresh.c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        kTECPartialCharErr);
    EXPECT_FALSE(fs::exists(fresh));

    // The eleventh cut line ends the conversion.
    std::string eleven;
    // A good line closes this file, so the failure comes from the number of cut lines and not from
    // the rule about the last line.
    for (int i = 0; i < 11; ++i)
        eleven += cut + "\n";
    writeFile(source, eleven + sjis("辞書") + "\n");
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::ShiftJISX0213, fresh.c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        kTECPartialCharErr);
    EXPECT_FALSE(fs::exists(fresh));
    // fresh.txt is left out of the list on purpose: it must not exist after either failure.
    EXPECT_TRUE(leftovers(dir.path(), { "in.txt", "out.txt" }).empty());
}

TEST(FileEncodingConversion, LinesLongerThanABlockConvertWhole)
{
    TempDir dir;
    const auto path = dir.file("edict");
    // A 72 KB entry whose two-byte characters straddle every 64000-byte block border, between
    // two short ones; converted in place, as the main dictionary is.
    std::string longEntry = "a";
    for (int i = 0; i < 36000; ++i)
        longEntry += "字";
    longEntry += " /long/";
    // In EUC-JP the first line takes 18 bytes and the a one more, so the two-byte characters start
    // at odd offsets and the one at 63999 crosses the border at 64000. In UTF-8 the first line
    // takes 20 bytes, and a three-byte character again starts at 63999, with one byte before the
    // border and two after it.
    const std::string text = "辞書 /dictionary/\n" + longEntry + "\n日本 /Japan/\n";
    const struct {
        CFStringEncoding encoding;
        std::string bytes;
    } cases[] = {
        { Encoding::EUCJP, euc(text.c_str()) },
        // Three-byte characters: the border falls inside one.
        { Encoding::UTF8, text },
    };
    // Both source encodings must give the same bytes; only the line ends differ from the input
    // text.
    const std::string expected = sjis("辞書 /dictionary/\r" + longEntry + "\r日本 /Japan/\r");
    for (const auto& c : cases) {
        // Written anew for each case, since the conversion before it replaced the file in place.
        writeFile(path, c.bytes);
        EXPECT_EQ(
            convertFileToShiftJIS(path.c_str(), c.encoding, path.c_str(), nullptr, nullptr), 0);
        const std::string converted = readFile(path);
        // Compared apart from the size so that a failure does not print 72 KB.
        EXPECT_EQ(converted.size(), expected.size());
        EXPECT_TRUE(converted == expected);
        EXPECT_TRUE(leftovers(dir.path(), { "edict" }).empty());
    }
}

TEST(FileEncodingConversion, ACancelStopsBetweenBlocksAndLeavesNoOutput)
{
    TempDir dir;
    const auto path = dir.file("wadoku.txt");
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "辞書 /dictionary " + std::to_string(i) + "/\n";
    // The lines add up to 508890 bytes, almost eight blocks of 64000, so several blocks are still
    // to come when the cancel arrives early.
    writeFile(path, text);
    RecordingProgress progress;
    progress.cancelAt = 10;
    EXPECT_EQ(convertFileToShiftJIS(path.c_str(), Encoding::UTF8, path.c_str(), &progress, "t"),
        kConversionCancelled);
    // Compared with == inside EXPECT_TRUE so that a failure does not print half a megabyte.
    EXPECT_TRUE(readFile(path) == text) << "the source changed";
    EXPECT_LT(progress.values.back(), 100);
    EXPECT_TRUE(leftovers(dir.path(), { "wadoku.txt" }).empty());

    // Into another file, and from UTF-16: nothing is left behind either.
    RecordingProgress again;
    again.cancelAt = 10;
    EXPECT_EQ(convertFileEncoding(path.c_str(), Encoding::UTF8, dir.file("out").c_str(),
                  Encoding::EUCJP, &again, "t"),
        kConversionCancelled);
    // The false asks for little-endian units, matching UTF16LE below; no byte order mark is
    // written.
    writeFile(dir.file("wide"), utf16Bytes(text.c_str(), false));
    RecordingProgress wide;
    wide.cancelAt = 10;
    EXPECT_EQ(convertUnicodeFile(dir.file("wide").c_str(), Encoding::UTF16LE,
                  dir.file("out").c_str(), Encoding::UTF8, &wide, "t"),
        kConversionCancelled);
    // wide is a source and may stay; out was the target of both cancelled runs and must not
    // appear.
    EXPECT_TRUE(leftovers(dir.path(), { "wadoku.txt", "wide" }).empty());
}

TEST(FileEncodingConversion, ReportsFailuresBeforeAnyOutput)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    writeFile(source, "abc\n");
    // A source that cannot be opened gives -1, a target that cannot be created gives -2 further
    // down.
    EXPECT_EQ(convertFileEncoding(dir.file("missing").c_str(), Encoding::UTF8,
                  dir.file("out").c_str(), Encoding::UTF8, nullptr, nullptr),
        -1);
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::NextStepLatin, dir.file("out").c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        kTextUnsupportedEncodingErr);
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::UTF8,
                  dir.file("no/such/folder/out").c_str(), Encoding::UTF8, nullptr, nullptr),
        -2);
    // A character the target lacks fails the conversion.
    writeFile(source, "€\n");
    // The input is valid UTF-8, yet the result is the same code as for malformed input: it covers
    // characters the target cannot express as well.
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::UTF8, dir.file("out").c_str(),
                  Encoding::EUCJP, nullptr, nullptr),
        kTextMalformedInputErr);
    // One check serves all the failed runs above, since none of them may have created out.
    EXPECT_TRUE(leftovers(dir.path(), { "in.txt" }).empty());
    // A path past 1024 bytes converts onto itself like any other: the temporary's name has no
    // fixed room.
    std::string longPath = dir.path().string();
    // Each "/." adds two characters without leaving the folder. The loop ends at 1020 or 1021, and
    // the file name brings the path to 1027 or 1028.
    while (longPath.size() < 1020)
        longPath += "/.";
    longPath += "/in.txt";
    EXPECT_EQ(convertFileEncoding(longPath.c_str(), Encoding::UTF8, longPath.c_str(),
                  Encoding::UTF8, nullptr, nullptr),
        0);
    // The carriage return proves that the file was rewritten, although source and target encoding
    // are the same.
    EXPECT_EQ(readFile(source), "€\r");
}

TEST(FileEncodingConversion, ReportsWholePercentagesOnlyWhenTheyChange)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    std::string text;
    // The file has 8890 bytes, so a line is about 0.1 percent of it; reporting after every line
    // would repeat percentages around ten times.
    for (int i = 0; i < 1000; ++i)
        text += "line " + std::to_string(i) + "\n";
    writeFile(source, text);
    RecordingProgress progress;
    EXPECT_EQ(convertFileEncoding(source.c_str(), Encoding::UTF8, dir.file("out").c_str(),
                  Encoding::MacRoman, &progress, "Converting to SJIS"),
        0);
    EXPECT_EQ(progress.GetMax(), 100);
    EXPECT_EQ(progress.started, source.string());
    EXPECT_EQ(progress.Message(), "Converting to SJIS");
    // An ASSERT, because back() below needs at least one value.
    ASSERT_FALSE(progress.values.empty());
    // Sorting alone would allow repeats; together with the search for equal neighbours it means
    // that the values strictly rise.
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(
        std::adjacent_find(progress.values.begin(), progress.values.end()), progress.values.end());
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_TRUE(progress.stopped);
}

TEST(UnicodeFileConversion, GuessesTheByteOrderOfPlainUnicode)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    const auto target = dir.file("out.txt");
    const char* text = "ASCII text\nand a second line\n";
    struct Case {
        std::string bytes;
        CFStringEncoding encoding;
    };
    // The first two cases have neither a mark nor a named byte order, so the content has to
    // decide: A is 41 00 in little-endian and 00 41 in big-endian. The next two carry a byte order
    // mark, which must not reach the output. The last two name the order outright.
    const std::vector<Case> cases {
        { utf16Bytes(text, false), Encoding::Unicode },
        { utf16Bytes(text, true), Encoding::Unicode },
        { "\xFF\xFE" + utf16Bytes(text, false), Encoding::Unicode },
        { "\xFE\xFF" + utf16Bytes(text, true), Encoding::Unicode },
        { utf16Bytes(text, true), Encoding::UTF16BE },
        { utf16Bytes(text, false), Encoding::UTF16LE },
    };
    for (const Case& c : cases) {
        writeFile(source, c.bytes);
        EXPECT_EQ(convertUnicodeFile(
                      source.c_str(), c.encoding, target.c_str(), Encoding::UTF8, nullptr, nullptr),
            0);
        EXPECT_EQ(readFile(target), text); // line ends are copied, not rewritten
    }
    EXPECT_TRUE(leftovers(dir.path(), { "in.txt", "out.txt" }).empty()); // no raw copy
}

TEST(UnicodeFileConversion, ReadsACharacterCutAtTheBlockEndWithTheNextBlock)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    const auto target = dir.file("out.txt");
    // 31999 units put the surrogate pair of 𠀋 across the 64000-byte block boundary.
    const std::string text = std::string(31999, 'a') + "𠀋字\n";
    // 31999 units fill 63998 bytes, so the high surrogate takes the last two bytes of the first
    // block and the low one opens the second. Converted separately, neither half is a character.
    writeFile(source, utf16Bytes(text.c_str(), false));
    EXPECT_EQ(convertUnicodeFile(source.c_str(), Encoding::UTF16LE, target.c_str(), Encoding::UTF8,
                  nullptr, nullptr),
        0);
    EXPECT_EQ(readFile(target), text);

    // In place, into the engine's encoding.
    writeFile(source, utf16Bytes("辞書\n", true));
    EXPECT_EQ(convertUnicodeFile(source.c_str(), Encoding::UTF16BE, source.c_str(),
                  Encoding::ShiftJISX0213, nullptr, nullptr),
        0);
    // The line feed stays, unlike in convertFileToShiftJIS, which would have written a carriage
    // return.
    EXPECT_EQ(readFile(source), sjis("辞書\n"));
    EXPECT_TRUE(leftovers(dir.path(), { "in.txt", "out.txt" }).empty());
}

TEST(UnicodeFileConversion, AnOddLengthFailsAndLeavesNoOutput)
{
    TempDir dir;
    const auto source = dir.file("in.txt");
    const auto target = dir.file("out.txt");
    // Four units make 8 bytes and the x a ninth, so the file ends in half a unit. The four whole
    // characters before it do not earn an output file.
    writeFile(source, utf16Bytes("text", false) + "x");
    EXPECT_EQ(convertUnicodeFile(source.c_str(), Encoding::Unicode, target.c_str(), Encoding::UTF8,
                  nullptr, nullptr),
        kTECPartialCharErr);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(leftovers(dir.path(), { "in.txt" }).empty());
}

TEST(FileEncodingConversionRealData, EdictConvertsInPlaceToShiftJisX0213)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    TempDir dir;
    const auto copy = dir.file("edict");
    // The conversion replaces its file, so it works on a copy and the real data stays available
    // for the comparison below.
    fs::copy_file(edict, copy);
    EXPECT_EQ(convertFileToShiftJIS(copy.c_str(), Encoding::EUCJP, copy.c_str(), nullptr,
                  "Converting 'edict' to SJIS"),
        0);
    EXPECT_TRUE(leftovers(dir.path(), { "edict" }).empty());
    const std::string converted = readFile(copy);
    EXPECT_EQ(converted.find('\n'), std::string::npos);
    // No marker means that no line of the real file was taken as cut inside a character.
    EXPECT_EQ(converted.find("<\?\?\?\?>"), std::string::npos);
    ASSERT_FALSE(converted.empty());
    EXPECT_EQ(converted.back(), '\r');
    // iconv reads the whole file back without error (utf8FromSjis throws on any).
    std::string readBack;
    ASSERT_NO_THROW(readBack = utf8FromSjis(converted));
    const std::string original = readFile(edict);
    // Equal counts show that no line was lost or split. This holds only while the original has no
    // empty lines, which the conversion drops, and ends with a line feed.
    EXPECT_EQ(std::count(converted.begin(), converted.end(), '\r'),
        std::count(original.begin(), original.end(), '\n'));
    EXPECT_NE(readBack.find("辞書"), std::string::npos);
}
