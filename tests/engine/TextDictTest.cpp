/*
 * Checks the text dictionary on small files in a temporary folder: what it takes from the first
 * line, where its index lies, how it finds, cuts and searches lines, and how it converts a file to
 * Shift-JIS. Tests of the search logic use HookedDict, which replaces the two inner search steps
 * with recorders, so what SearchString and NextMatch ask for can be seen without a real search.
 * Each test writes its file before it constructs the dictionary that reads it.
 */
#include "engine/dict/TextDict.h"

#include "japanese/EncodingConversion.h"
#include "japanese/TextBuffers.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/FilePaths.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::PlainTextDict;
using yomira::test::readFile;
using yomira::test::RecordingProgress;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

// The bytes of a UTF-8 text in another encoding.
std::string encoded(const char* utf8, CFStringEncoding encoding)
{
    const QString text = QString::fromUtf8(utf8);
    // Four bytes for each UTF-16 unit and four spare leave ample room in the encodings used here;
    // the buffer is then cut to the length the conversion reports.
    std::string bytes(static_cast<size_t>(text.size()) * 4 + 4, '\0');
    int64_t length = 0;
    cfStringToBytes(text, bytes.data(), static_cast<int64_t>(bytes.size()), encoding, &length);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

// Stepwise search hooks that record what they were asked.
class HookedDict : public PlainTextDict {
public:
    using PlainTextDict::PlainTextDict;

    // Stands in for the real search: it records the request and answers with the preset hits and a
    // count of 2. The fit goes both ways, the minimum wanted on entry and the length matched on
    // return.
    std::string SearchToString(
        const char* query, int16_t* fit, int16_t* count, CProgressT*) override
    {
        queries.push_back(query);
        // The minimum has to be stored before the matched length overwrites it.
        minimumFits.push_back(*fit);
        *fit = matched;
        *count = 2;
        return hits;
    }
    // The first byte of the query is its length, as in a Pascal string. Returning 0 reports no
    // match, which makes NextMatch go on to a shorter query.
    int32_t TryMatch(TextSearchStep& search) override
    {
        triedLengths.push_back(search.query[0]);
        return 0;
    }
    void SetOffsets(std::vector<int32_t> offsets)
    {
        mLineOffsets = std::move(offsets);
        // The count is taken from the member, since the argument has been moved from by now.
        SetCount(static_cast<int32_t>(mLineOffsets.size()));
    }

    std::vector<std::string> queries;
    std::vector<int16_t> minimumFits;
    std::vector<int> triedLengths;
    // What the next search reports as its matched length; tests set it above or below the minimum
    // to reach both outcomes.
    int16_t matched = 4;
    std::string hits = yomira::test::sjis("猫 [ねこ] /cat/\r");
};

} // namespace

TEST(TDict, ConstructionReadsTitleAndFixesLanguageAndEncoding)
{
    TempDir dir;
    const auto path = dir.file("edict");
    writeFile(path,
        sjis("　？？？ /EDICT, Japanese-English Dictionary Files/Created: 2012-03-05/\n")
            + sjis("猫 [ねこ] /cat/\n"));
    PlainTextDict dict(path.c_str());
    EXPECT_STREQ(dict.GetTitle(), "EDICT, Japanese-English Dictionary Files");
    EXPECT_STREQ(dict.GetName(), "edict");
    EXPECT_STREQ(dict.GetDisplayName(), "edict");
    // A Pascal string: the length byte 5, then the five letters, six bytes in all. The literal is
    // split because "e" and "d" are hex digits and would otherwise be read as part of the escape.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dict.GetNamePascal()), 6),
        "\x05"
        "edict");
    EXPECT_EQ(dict.GetSourceLanguage(), 1);
    EXPECT_EQ(dict.GetTargetLanguage(), 0);
    EXPECT_EQ(dict.GetEncoding(), Encoding::ShiftJISX0213);
    EXPECT_EQ(dict.GetIndexPathString(), path.string() + ".idxn");
    char index[2048];
    EXPECT_EQ(std::string(dict.GetIndexFile(index, sizeof index)), path.string() + ".idxn");
    // The ending "edict.idxn" alone takes ten characters, so eight bytes cannot hold the path. The
    // answer is then null and not a cut path, which would name another file.
    EXPECT_EQ(dict.GetIndexFile(index, 8), nullptr);

    // An unreadable file leaves the title empty and the languages set.
    PlainTextDict missing(dir.file("none").c_str());
    EXPECT_STREQ(missing.GetTitle(), "");
    EXPECT_EQ(missing.GetMainLanguage(), 1);
}

TEST(TDict, IndexPathHasNoLengthLimit)
{
    // The path has 13 + 1100 + 6 = 1119 characters and the index path 1124, well within the 2048
    // bytes offered below. No file is needed, as just the path is built.
    const std::string path = "/nonexistent/" + std::string(1100, 'd') + "/edict";
    PlainTextDict dict(path.c_str());
    EXPECT_EQ(dict.GetIndexPathString(), path + ".idxn");
    char index[2048];
    EXPECT_EQ(std::string(dict.GetIndexFile(index, sizeof index)), path + ".idxn");
}

TEST(TDict, CreationDateFromTheFirstLine)
{
    TempDir dir;
    const auto path = dir.file("dict");
    // The label is found whatever its case and with or without a blank after it, and "5Mar2012"
    // comes out with its parts separated. Without a label, a date inside the line can still be
    // found. Rows with null fall back on the date of the file.
    const struct {
        std::string firstLine;
        const char* date; // null: the file's date
    } rows[] = {
        { "X /Created: 2012-03-05/", "2012-03-05" },
        { "X /created:2012-03-05 by hand/", "2012-03-05" },
        { "X /EDICT/ 5Mar2012 rest", "5 Mar 2012" },
        { "Jim's list 2012-03-05 (v2)", "2012-03-05" },
        { "Jim's list - 2012-03-05", nullptr }, // the first candidate "-" is the only one
        { "Edition 12 of the list", nullptr }, // "12" is too short for a date
        { "X /Created: none/", nullptr },
        { "", nullptr },
    };
    for (const auto& row : rows) {
        writeFile(path, row.firstLine + "\nentry\n");
        PlainTextDict dict(path.c_str());
        char fileDate[32];
        // Read after the write above, since writing the file anew changes its date.
        fileDateString(path.c_str(), fileDate);
        char text[64];
        EXPECT_TRUE(dict.GetCreationDate(text, sizeof text)) << row.firstLine;
        EXPECT_STREQ(text, row.date ? row.date : fileDate) << row.firstLine;
    }
    // With no file there is neither a first line nor a file date to fall back on, so the call
    // fails.
    PlainTextDict missing(dir.file("none").c_str());
    char text[64];
    EXPECT_FALSE(missing.GetCreationDate(text, sizeof text));
}

TEST(TDict, LineOffsetsOutsideTheTableAreMinusOne)
{
    TempDir dir;
    const auto path = dir.file("dict");
    writeFile(path, "a\nb\n");
    HookedDict dict(path.c_str());
    EXPECT_EQ(dict.LineOffset(0), -1); // no table yet
    // The two lines of "a\nb\n" start at bytes 0 and 2, so 1 is the last valid index and both
    // neighbours of the range, -1 and 2, must be refused.
    dict.SetOffsets({ 0, 2 });
    EXPECT_EQ(dict.LineOffset(1), 2);
    EXPECT_EQ(dict.LineOffset(-1), -1);
    EXPECT_EQ(dict.LineOffset(2), -1);
    // Index 3 is now below the count of 5 but past the two offsets held. A check against the count
    // alone would read beyond the table.
    dict.SetCount(5); // a count beyond the table
    EXPECT_EQ(dict.LineOffset(3), -1);
}

TEST(TDict, SearchStringConvertsSearchesAndAppends)
{
    TempDir dir;
    const auto path = dir.file("dict");
    writeFile(path, "x\n");
    HookedDict dict(path.c_str());
    CUniBuffer output(1000);

    int16_t fit = 0;
    bool exact = true;
    EXPECT_EQ(dict.SearchString("a", nullptr, output, &fit, &exact), 0);
    EXPECT_TRUE(dict.queries.empty()); // too short to search

    // The fit comes in as 0, yet the search step is asked for a minimum of 2. The query reaches it
    // in Shift-JIS, where the two kana take four bytes, the same as the preset match of 4.
    EXPECT_EQ(dict.SearchString(QString::fromUtf8("ねこ"), nullptr, output, &fit, &exact), 2);
    EXPECT_EQ(dict.queries.back(), sjis("ねこ"));
    EXPECT_EQ(dict.minimumFits.back(), 2);
    EXPECT_EQ(fit, 4);
    EXPECT_TRUE(exact);
    EXPECT_EQ(QString::fromUtf16(output.GetUniChars(), output.GetCharCount()),
        QString::fromUtf8("猫 [ねこ] /cat/\r"));

    // The match is cut to the query, and a match below the minimum finds nothing.
    dict.matched = 9;
    fit = 3;
    // The step claims 9 matched, but "catalog" has 7 letters, so the fit returned is 7.
    EXPECT_EQ(dict.SearchString("catalog", nullptr, output, &fit, &exact), 2);
    EXPECT_EQ(dict.minimumFits.back(), 3);
    EXPECT_EQ(fit, 7);
    dict.matched = 3;
    fit = 5;
    // A match of 3 is below the minimum of 5: the hits handed back by the step are ignored, the
    // count is 0 and the caller's fit stays as it was.
    EXPECT_EQ(dict.SearchString("catalog", nullptr, output, &fit, &exact), 0);
    EXPECT_EQ(fit, 5);

    // The Unicode search of a text dictionary is this search.
    dict.matched = 3;
    int16_t length = 2;
    // The length is used like the fit above: 2 goes in as the minimum and the 3 matched come back.
    EXPECT_EQ(dict.SearchUnicode("cats", nullptr, output, &length), 2);
    EXPECT_EQ(length, 3);
}

TEST(TDict, NextMatchRetriesWithShorterQueries)
{
    TempDir dir;
    const auto path = dir.file("kanji");
    writeFile(path, "x\n");
    HookedDict dict(path.c_str());
    // A Pascal string of six letters. The length byte is a literal of its own, because "abcdef"
    // are hex digits and would run into the escape.
    const std::string query = std::string("\x06") + "abcdef";
    TDict::TextSearchStep search
        = dict.StartSearch(-6, reinterpret_cast<const unsigned char*>(query.c_str()));
    EXPECT_EQ(dict.NextMatch(search), 0);
    // The full length is tried first, then one less at a time down to 2. A query of length 1 is
    // not tried.
    EXPECT_EQ(dict.triedLengths, (std::vector<int> { 6, 5, 4, 3, 2 }));
}

TEST(TDict, ReadingsStartAfterTheCodeFields)
{
    TempDir dir;
    const auto path = dir.file("kanjidic");
    writeFile(path, "x\n");
    PlainTextDict dict(path.c_str());
    const std::string line = sjis("亜 3021 U4e9c B1 C7 G8 S7 ア つ.ぐ {Asia}");
    const char* start = dict.FindReadingsStart(line.c_str());
    ASSERT_NE(start, nullptr);
    // The result points at the blank before the first reading, not at the reading itself, so a
    // caller has to skip it. The codes "3021" to "S7" are passed over.
    EXPECT_EQ(std::string(start), sjis(" ア つ.ぐ {Asia}"));
    // Neither a line this short nor one that ends after fields like "Bx" and "Cy" has a place
    // where readings start, so both give null.
    EXPECT_EQ(dict.FindReadingsStart("short"), nullptr);
    EXPECT_EQ(dict.FindReadingsStart("abcdefgh Bx Cy"), nullptr);
}

TEST(TDict, LinesAreReadFromTheWholeTextAtAnOffset)
{
    TempDir dir;
    const auto path = dir.file("dict");
    // The length is given because the text holds a NUL. "alpha" is at 0 to 4, CR at 5, LF at 6,
    // "beta" at 7 to 10, NUL at 11 and "gamma" at 12 to 16.
    writeFile(path, std::string("alpha\r\nbeta\0gamma", 17));
    PlainTextDict dict(path.c_str());
    struct Case {
        int64_t offset;
        int64_t size;
        int64_t length; // -1: nothing read
        const char* line;
    };
    for (const Case& c : {
             Case { 0, 100, 5, "alpha" },
             Case { 0, 3, 2, "al" }, // the rest of the line dropped
             Case { 6, 100, 0, "" }, // the LF of a CR LF pair ends an empty line
             Case { 7, 100, 4, "beta" }, // a NUL ends a line
             Case { 12, 100, 5, "gamma" }, // the text's end ends the last line
             Case { 17, 100, -1, "" },
             Case { -1, 100, -1, "" },
             Case { 0, 0, -1, "" },
         }) {
        // The preset text shows that a call that reads nothing still writes an empty string, as
        // the rows with length -1 expect "". With size 0 there is no room even for the terminator,
        // so the buffer is not compared.
        char line[100] = "unchanged";
        EXPECT_EQ(dict.ReadTextLineAt(c.offset, line, c.size), c.length) << c.offset;
        if (c.size > 0) {
            EXPECT_STREQ(line, c.line) << c.offset;
        }
    }

    // At every offset, what the file reader gives.
    CZFile file(path.c_str());
    ASSERT_EQ(file.LoadAll(), 17);
    // Offset 17 is included to cover the position just past the last byte, and size 3 makes both
    // readers cut a line after two characters.
    for (int64_t offset = 0; offset <= 17; ++offset) {
        for (const int64_t size : { 3, 100 }) {
            char expected[100] = {};
            char line[100] = {};
            const int64_t length = file.ReadLineAt(expected, size, offset);
            EXPECT_EQ(dict.ReadTextLineAt(offset, line, size), length) << offset << " " << size;
            EXPECT_STREQ(line, expected) << offset << " " << size;
        }
    }
}

TEST(TDict, WholeTextIsLoadedOnce)
{
    TempDir dir;
    const auto path = dir.file("dict");
    writeFile(path, "alpha\nbeta\n");
    PlainTextDict dict(path.c_str());
    int64_t length = 0;
    const char* text = dict.GetText(length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "alpha\nbeta\n");
    // The same pointer shows that the second call returns the text already held, so a pointer
    // taken earlier still points at the current text.
    EXPECT_EQ(dict.GetText(length), text);
    EXPECT_EQ(dict.GetTextSize(), 11);
    EXPECT_TRUE(dict.CanOpen());

    PlainTextDict missing(dir.file("none").c_str());
    EXPECT_EQ(missing.GetText(length), nullptr);
    // The length held 11 from the calls above, so a failed load has to set it back to 0.
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(missing.CanOpen());
}

TEST(TDict, ConvertsJapaneseEncodingsToShiftJISInPlace)
{
    TempDir dir;
    const char* text = "猫 [ねこ] /cat/\n犬 [いぬ] /dog/\n";
    const auto euc = dir.file("euc");
    writeFile(euc, encoded(text, Encoding::EUCJP));
    // An index belongs to the bytes it was made from, so converting the file has to remove it.
    writeFile(euc.string() + ".idxn", "stale");
    PlainTextDict dict(euc.c_str());
    RecordingProgress progress;
    ASSERT_TRUE(dict.ConvertToShiftJIS(euc.c_str(), &progress));
    // Besides the encoding, the line ends change: each LF of the source is a CR in the result.
    EXPECT_EQ(readFile(euc), sjis("猫 [ねこ] /cat/\r犬 [いぬ] /dog/\r"));
    EXPECT_FALSE(std::filesystem::exists(euc.string() + ".idxn"));
    ASSERT_FALSE(progress.events.empty());
    EXPECT_EQ(progress.events.front(), "start");
    EXPECT_EQ(progress.events.back(), "stop");
    EXPECT_EQ(progress.Message(), "Converting 'euc' to SJIS");

    // Shift-JIS already: nothing changes, the index stays.
    const auto shiftJIS = dir.file("sjis");
    writeFile(shiftJIS, sjis(text));
    writeFile(shiftJIS.string() + ".idxn", "kept");
    PlainTextDict current(shiftJIS.c_str());
    EXPECT_TRUE(current.ConvertToShiftJIS(shiftJIS.c_str(), nullptr));
    // The LFs are still there, so text that is Shift-JIS already is left as it is, line ends
    // included. That is also why its index may stay.
    EXPECT_EQ(readFile(shiftJIS), sjis(text));
    EXPECT_TRUE(std::filesystem::exists(shiftJIS.string() + ".idxn"));

    // UTF-8 is converted only with a progress reporter.
    const auto utf8 = dir.file("utf8");
    writeFile(utf8, text);
    PlainTextDict unicode(utf8.c_str());
    // The refusal comes before anything is written: the UTF-8 text is intact, and the same
    // dictionary converts it once a reporter is given.
    EXPECT_FALSE(unicode.ConvertToShiftJIS(utf8.c_str(), nullptr));
    EXPECT_EQ(readFile(utf8), text);
    RecordingProgress utf8Progress;
    EXPECT_TRUE(unicode.ConvertToShiftJIS(utf8.c_str(), &utf8Progress));
    EXPECT_EQ(readFile(utf8), sjis("猫 [ねこ] /cat/\r犬 [いぬ] /dog/\r"));
    EXPECT_EQ(utf8Progress.Message(), "Converting to SJIS");

    // A null path is reported as a failure.
    EXPECT_FALSE(dict.ConvertToShiftJIS(nullptr, nullptr));
}
