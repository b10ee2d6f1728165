/*
 * Checks the conversion of a dictd dictionary, an index of text lines beside a dictzip data file,
 * into a StarDict folder. The first tests cover the parts: numbers in base 64 and single index
 * lines. The others run the whole conversion in a TempDir, then read the written files back and
 * compare them with the input and with the counters in the result. readIdx decodes the binary
 * index independently of the code under test.
 */
#include "engine/DictdToStarDict.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictzipFixture.h"
#include "support/TestSupport.h"

namespace {

using yomira::test::makeDictzip;
using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

struct IdxRecord {
    std::string headword;
    uint32_t offset;
    uint32_t size;
};

// A record is the headword, a zero byte and two numbers of four bytes, 9 bytes after the text. The
// next record therefore starts at end + 9, and a wrong length in one record would garble those
// after it.
std::vector<IdxRecord> readIdx(const std::string& bytes)
{
    std::vector<IdxRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\0', at);
        EXPECT_NE(end, std::string::npos);
        EXPECT_LE(end + 9, bytes.size());
        const auto number = [&](size_t from) {
            // Most significant byte first, put together by hand so the result does not depend on
            // the byte order of the machine: 00 00 00 35 gives 53.
            uint32_t value = 0;
            for (size_t i = 0; i < 4; ++i)
                value = (value << 8) | static_cast<unsigned char>(bytes[from + i]);
            return value;
        };
        records.push_back({ bytes.substr(at, end - at), number(end + 1), number(end + 5) });
        at = end + 9;
    }
    return records;
}

TEST(DictdToStarDict, NumbersAreBase64MostSignificantFirst)
{
    // "EY" is 4 x 64 + 24 = 280. No digits or a foreign character give no value, and neither do
    // eleven digits, though they are worth 0 here: at six bits each they make 66, more than an
    // int64_t holds.
    const struct {
        const char* digits;
        std::optional<int64_t> value;
    } cases[] = { { "A", 0 }, { "EY", 280 }, { "/", 63 }, { "BA", 64 }, { "+/", 62 * 64 + 63 },
        { "", std::nullopt }, { "A-", std::nullopt }, { "AAAAAAAAAAA", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(dictdNumber(c.digits), c.value) << c.digits;
}

TEST(DictdToStarDict, IndexLinesTakeTheFourthColumnAsHeadword)
{
    // The carriage return of a Windows line end must not become part of the last number, where it
    // would make the line unreadable.
    auto line = parseDictdIndexLine("cat\tB\tC\r");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->headword, "cat");
    EXPECT_EQ(line->offset, 1);
    EXPECT_EQ(line->size, 2);
    line = parseDictdIndexLine("cat\tB\tC\tCat");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->headword, "Cat");
    // Refused are too few columns, a character that is no digit, a fifth column and an empty line.
    for (const char* bad : { "cat", "cat\tB", "cat\t!\tC", "a\tB\tC\td\te", "" })
        EXPECT_FALSE(parseDictdIndexLine(bad)) << bad;
}

TEST(DictdToStarDict, WritesSortedIndexAndSkipsWhatCannotBeAnEntry)
{
    // The short description (43 bytes), then the entries at 43, 53 and 65.
    const std::string data = "00-database-short\n  Tiny test dictionary  \n"
                             "Cat entry\n"
                             "apple entry\n"
                             "banana\n";
    TempDir dir;
    writeFile(dir.file("tiny.dict.dz"), makeDictzip(data));
    const std::string index = "00-database-short\tA\tr\n" // 0, 43
                              "00databaseinfo\tA\tB\n"
                              "\tA\tB\n"
                              "banana\tBB\tG\n" // 65, 6
                              "apple\t1\tL\tApple\n" // 53, 11: the fourth column wins
                              "cat\tr\tJ\n" // 43, 9
                              "cat\tr\tJ\n" // an exact repeat
                              "cat\tr\tK\n" // another size: kept
                              "far\tBB\tI\n" // 65 + 8 passes the end
                              "broken line\n";
    // Each line stands for one outcome, so the counters below can be checked one by one. The
    // numbers are base 64: r is 43, J is 9, and BB is 65.
    writeFile(dir.file("tiny.index"), index);

    const DictdConversion result = convertDictdToStarDict(
        dir.file("tiny.index").c_str(), dir.file("tiny.dict.dz").c_str(), dir.file("out").c_str());
    ASSERT_TRUE(result.ok) << result.error;
    // The four are banana, Apple and cat twice. The repeat of cat with the same offset and size is
    // dropped, while the one with size 10 is an entry of its own.
    EXPECT_EQ(result.wordCount, 4);
    EXPECT_EQ(result.metaEntries, 2);
    EXPECT_EQ(result.emptyHeadwords, 1);
    EXPECT_EQ(result.repeats, 1);
    // The data is 72 bytes long and "far" would end at 73.
    EXPECT_EQ(result.pastData, 1);
    EXPECT_EQ(result.unparsable, 1);
    EXPECT_EQ(result.folder, dir.file("out/tiny").string());

    const std::string idx = readFile(dir.file("out/tiny/tiny.idx"));
    const auto records = readIdx(idx);
    ASSERT_EQ(records.size(), 4u);
    // The index has to be sorted, since StarDict programs look words up by binary search; the
    // input had banana first.
    EXPECT_EQ(records[0].headword, "Apple");
    EXPECT_EQ(records[1].headword, "banana");
    EXPECT_EQ(records[2].headword, "cat");
    // Both records are called cat, so size tells them apart: the 9 bytes listed first stay ahead
    // of the 10.
    EXPECT_EQ(records[2].size, 9u);
    EXPECT_EQ(records[3].size, 10u);
    EXPECT_EQ(records[0].offset, 53u);

    // The title comes from the short description with its surrounding blanks removed. The index
    // size must equal the real file length, so it is taken from the file just read.
    EXPECT_EQ(readFile(dir.file("out/tiny/tiny.ifo")),
        "StarDict's dict ifo file\nversion=2.4.2\nbookname=Tiny test dictionary\nwordcount=4\n"
        "idxfilesize="
            + std::to_string(idx.size()) + "\nsametypesequence=m\n");
    // The data is copied unchanged, which keeps the offsets from the dictd index valid.
    EXPECT_EQ(readFile(dir.file("out/tiny/tiny.dict.dz")), readFile(dir.file("tiny.dict.dz")));
    // Nothing but the dictionary is left in the folder.
    EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out")), std::vector<std::string> { "tiny" });
}

TEST(DictdToStarDict, ReplacesAnOlderConversionWhole)
{
    TempDir dir;
    writeFile(dir.file("d.dict.dz"), makeDictzip("one\ntwo\n"));
    writeFile(dir.file("d.index"), "one\tA\tE\n");
    std::filesystem::create_directories(dir.file("out/d"));
    // A file that the conversion does not write itself. It must be gone afterwards, or it would
    // sit beside an index it does not belong to.
    writeFile(dir.file("out/d/d.ctl"), "stale catalog");

    const DictdConversion result = convertDictdToStarDict(
        dir.file("d.index").c_str(), dir.file("d.dict.dz").c_str(), dir.file("out").c_str());
    ASSERT_TRUE(result.ok) << result.error;
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out/d")),
        (std::vector<std::string> { "d.dict.dz", "d.idx", "d.ifo" }));
    EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out")), std::vector<std::string> { "d" });
    // Without a short description the name is the title.
    EXPECT_NE(readFile(dir.file("out/d/d.ifo")).find("\nbookname=d\n"), std::string::npos);
}

TEST(DictdToStarDict, RefusesWhatItCannotConvertAndWritesNothing)
{
    TempDir dir;
    writeFile(dir.file("plain.dict.dz"), "not gzip at all");
    writeFile(dir.file("good.dict.dz"), makeDictzip("text\n"));
    writeFile(dir.file("good.index"), "word\tA\tE\n");
    writeFile(dir.file("empty.index"), "00databaseinfo\tA\tB\n\tA\tB\n");
    // The failures in order: data that is not gzip, missing data, a missing index, an index with
    // nothing but metadata and empty headwords, and compressed data given as the index.
    const struct {
        std::string index, data;
    } cases[] = { { "good.index", "plain.dict.dz" }, { "good.index", "missing.dict.dz" },
        { "missing.index", "good.dict.dz" }, { "empty.index", "good.dict.dz" },
        { "good.dict.dz", "good.dict.dz" } };
    // Created beforehand so that the listing at the end has a folder to read even though no
    // conversion succeeds.
    std::filesystem::create_directories(dir.file("out"));
    for (const auto& c : cases) {
        const DictdConversion result = convertDictdToStarDict(
            dir.file(c.index).c_str(), dir.file(c.data).c_str(), dir.file("out").c_str());
        EXPECT_FALSE(result.ok) << c.index << " " << c.data;
        EXPECT_FALSE(result.error.empty());
        // The message stays on one line, so it can be shown or logged as it is.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(yomira::test::folderEntryNames(dir.file("out")).empty());
}

TEST(DictdToStarDictRealData, FreedictJapaneseConvertsWithEveryDistinctEntry)
{
    const struct {
        const char* name;
        int64_t wordCount;
    } cases[] = { { "freedict-jpn-eng", 364427 }, { "freedict-jpn-rus", 15403 } };
    // The expected counts are those of the entries left after exact repeats are dropped, so they
    // can be lower than the number of index lines.
    for (const auto& c : cases) {
        const std::string name = c.name;
        YOMIRA_REQUIRE_REAL_DATA(index, name + ".index");
        YOMIRA_REQUIRE_REAL_DATA(data, name + ".dict.dz");
        TempDir dir;
        const DictdConversion result
            = convertDictdToStarDict(index.c_str(), data.c_str(), dir.path().c_str());
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.wordCount, c.wordCount) << name;
        // A correct reading of these files leaves no line unreadable and no entry beyond the data;
        // a mistake in the number format would show here first.
        EXPECT_EQ(result.pastData + result.unparsable, 0) << name;
        const std::filesystem::path folder = dir.path() / name;
        EXPECT_EQ(readFile(folder / (name + ".dict.dz")), readFile(data)) << name;
        const std::string ifo = readFile(folder / (name + ".ifo"));
        EXPECT_NE(ifo.find("\nwordcount=" + std::to_string(c.wordCount) + "\n"), std::string::npos);
        // The title is taken from the description inside the data; a fallback to the file name
        // would begin with "freedict".
        EXPECT_NE(ifo.find("\nbookname=Japanese-"), std::string::npos) << ifo;
    }
}

} // namespace
