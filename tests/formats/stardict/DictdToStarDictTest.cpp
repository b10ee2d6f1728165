/*
 * Checks the conversion of a dictd dictionary, a text index plus a dictzip data file, into a
 * StarDict folder holding .ifo, .idx and .dict.dz. The helpers decode the written .idx and inflate
 * the written data independently of the converter, so a test can cut each text out by offset and
 * size and compare it with the source. Small cases cover the base64 numbers, the index lines and
 * the order mark in the .ifo; the conversion tests then work on files in a temporary folder. Those
 * also check what remains on disk after a success, a replacement, a refusal and a failed write.
 * The last test repeats the comparison on real dictionaries.
 */
#include "formats/stardict/DictdToStarDict.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DictzipFixture.h"
#include "formats/stardict/StarDict.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "util/files/DZFile.h"

#include <fcntl.h>

namespace {

using yomira::test::makeDictzip;
using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;

// One entry of a StarDict .idx. Offset and size count bytes of the uncompressed data, so they
// index the string that inflated() returns, not the .dz file.
struct WrittenRecord {
    std::string headword;
    uint32_t offset;
    uint32_t size;
};

// Walks the .idx bytes: a headword up to its NUL, then two 4-byte big-endian numbers. With the NUL
// at end, the offset starts at end + 1, the size at end + 5 and the next record at end + 9. A
// 3-letter headword thus takes 12 bytes. Empty input gives no records.
std::vector<WrittenRecord> readIdx(const std::string& bytes)
{
    std::vector<WrittenRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\0', at);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_NE(end, std::string::npos);
        EXPECT_LE(end + 9, bytes.size());
        const auto number = [&](size_t from) {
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

// The whole content of a dictzip file; empty when it does not open as one.
std::string inflated(const std::filesystem::path& path)
{
    DZFile file(true);
    // Open reports failure with a negative number; the empty string returned then makes the
    // caller's comparison fail instead of ending the run here.
    if (file.Open(path.c_str(), O_RDONLY) < 0)
        return {};
    std::string content(static_cast<size_t>(file.Size()), '\0');
    EXPECT_EQ(file.dread(0, content.data(), file.Size()), file.Size()) << path;
    return content;
}

// Every record's text is either one placed before it or starts where the texts placed so far
// end, and together they fill the data without a gap.
void expectTextsInRecordOrder(const std::vector<WrittenRecord>& records, size_t dataSize)
{
    // End of the data placed so far, in 64 bits so that a 32-bit offset plus size can't wrap. For
    // the records (0, 11), (11, 6), (17, 9), (26, 10), (0, 11) it goes 11, 17, 26, 36 and stays at
    // 36 for the last, which shares the first text.
    uint64_t end = 0;
    for (const WrittenRecord& record : records) {
        if (record.offset == end)
            end += record.size;
        else
            ASSERT_LE(uint64_t { record.offset } + record.size, end) << record.headword;
    }
    // Catches bytes at the end of the data that no record refers to.
    EXPECT_EQ(end, dataSize);
}

// The digits run A-Z, a-z, 0-9, + and /, each worth 64 times the one after it: "EY" is 4 * 64 + 24
// = 280. An empty string and a character outside the alphabet give no value. Eleven digits are
// refused even though eleven A's would amount to zero, so the length itself is limited.
TEST(DictdToStarDict, NumbersAreBase64MostSignificantFirst)
{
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
    // The carriage return of a CRLF line must not be counted as a digit of the size: "C\r" still
    // reads as 2.
    auto line = parseDictdIndexLine("cat\tB\tC\r");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->headword, "cat");
    EXPECT_EQ(line->offset, 1);
    EXPECT_EQ(line->size, 2);
    line = parseDictdIndexLine("cat\tB\tC\tCat");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->headword, "Cat");
    // In turn: one column, two columns, an offset that is no number, five columns, and an empty
    // line. A line needs three or four columns.
    for (const char* bad : { "cat", "cat\tB", "cat\t!\tC", "a\tB\tC\td\te", "" })
        EXPECT_FALSE(parseDictdIndexLine(bad)) << bad;
}

TEST(DictdToStarDict, WritesSortedIndexAndItsTextsInThatOrderOnce)
{
    // The short description (43 bytes), then the entries at 43, 53 and 65.
    const std::string data = "00-database-short\n  Tiny test dictionary  \n"
                             "Cat entry\n"
                             "apple entry\n"
                             "banana\n";
    // The data is 43 + 10 + 12 + 7 = 72 bytes long. The index below is deliberately unsorted, and
    // its sizes mostly leave out the newline that ends each text.
    TempDir dir;
    writeFile(dir.file("tiny.dict.dz"), makeDictzip(data));
    const std::string index = "00-database-short\tA\tr\n" // 0, 43
                              "00databaseinfo\tA\tB\n"
                              "\tA\tB\n"
                              "banana\tBB\tG\n" // 65, 6
                              "apple\t1\tL\tApple\n" // 53, 11: the fourth column wins
                              "pomme\t1\tL\n" // the same text as Apple
                              "cat\tr\tJ\n" // 43, 9
                              "cat\tr\tJ\n" // an exact repeat
                              "cat\tr\tK\n" // another size: kept
                              "far\tBB\tI\n" // 65 + 8 passes the end
                              "broken line\n";
    writeFile(dir.file("tiny.index"), index);

    const DictdConversion result = convertDictdToStarDict(
        dir.file("tiny.index").c_str(), dir.file("tiny.dict.dz").c_str(), dir.file("out").c_str());
    ASSERT_TRUE(result.ok) << result.error;
    // Eleven lines go in: the five written entries and the six counted below, so each line ends up
    // in exactly one of the counters.
    EXPECT_EQ(result.wordCount, 5);
    EXPECT_EQ(result.metaEntries, 2);
    EXPECT_EQ(result.emptyHeadwords, 1);
    EXPECT_EQ(result.repeats, 1);
    EXPECT_EQ(result.pastData, 1);
    EXPECT_EQ(result.unparsable, 1);
    EXPECT_EQ(result.folder, dir.file("out/tiny").string());

    const std::string idx = readFile(dir.file("out/tiny/tiny.idx"));
    // Records come sorted by headword, not in the order of the index lines. Both "cat" records
    // stay, since they differ in size, 9 and 10.
    const std::vector<WrittenRecord> records = readIdx(idx);
    const std::vector<std::pair<std::string, std::string>> expected = { { "Apple", "apple entry" },
        { "banana", "banana" }, { "cat", "Cat entry" }, { "cat", "Cat entry\n" },
        { "pomme", "apple entry" } };
    const std::string converted = inflated(dir.file("out/tiny/tiny.dict.dz"));
    // Each text once, in the order of the index; the meta entries' texts are gone.
    EXPECT_EQ(converted, "apple entrybananaCat entryCat entry\n");
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].headword, expected[i].first);
        EXPECT_EQ(converted.substr(records[i].offset, records[i].size), expected[i].second)
            << records[i].headword;
    }
    expectTextsInRecordOrder(records, converted.size());

    // The whole file is compared, so an added, missing or moved line fails too. The name is the
    // short description without its heading line and surrounding spaces. The index size is that of
    // the .idx just read: 22 headword bytes plus 5 * 9 is 67.
    EXPECT_EQ(readFile(dir.file("out/tiny/tiny.ifo")),
        "StarDict's dict ifo file\nversion=2.4.2\nbookname=Tiny test dictionary\nwordcount=5\n"
        "idxfilesize="
            + std::to_string(idx.size()) + "\nsametypesequence=m\ndataorder=index\n");
    // The reader has to recognise the mark that the converter wrote; the two are otherwise tested
    // apart.
    EXPECT_TRUE(readStarDictIfo(dir.file("out/tiny/tiny.ifo").c_str()).dataInIndexOrder);
    // Nothing but the dictionary is left: no temporary folder, no inflated or plain copy.
    EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out")), std::vector<std::string> { "tiny" });
    EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out/tiny")),
        (std::vector<std::string> { "tiny.dict.dz", "tiny.idx", "tiny.ifo" }));
}

// Key and value match without regard to case but must match in full: neither a longer value nor a
// longer key counts. The book name is checked each time to show that the other lines are still
// read, whatever the last one holds.
TEST(DictdToStarDict, TheOrderMarkIsReadOnlyAsItsWholeLine)
{
    const struct {
        const char* ifo;
        bool inIndexOrder;
    } cases[] = { { "dataorder=index\n", true }, { "DataOrder=Index\n", true },
        { "dataorder=indexes\n", false }, { "dataorder=\n", false }, { "", false },
        { "xdataorder=index\n", false } };
    TempDir dir;
    for (const auto& c : cases) {
        writeFile(dir.file("d.ifo"),
            std::string("StarDict's dict ifo file\nversion=2.4.2\nbookname=d\n") + c.ifo);
        const StarDictInfo info = readStarDictIfo(dir.file("d.ifo").c_str());
        EXPECT_EQ(info.dataInIndexOrder, c.inIndexOrder) << c.ifo;
        EXPECT_EQ(info.bookName, "d");
    }
}

TEST(DictdToStarDict, ReplacesAnOlderConversionWhole)
{
    TempDir dir;
    writeFile(dir.file("d.dict.dz"), makeDictzip("one\ntwo\n"));
    writeFile(dir.file("d.index"), "one\tA\tE\n");
    std::filesystem::create_directories(dir.file("out/d"));
    // A file that the conversion doesn't write itself. It is gone afterwards only if the old
    // folder is replaced as a whole, not written into.
    writeFile(dir.file("out/d/d.ctl"), "stale catalog");

    const DictdConversion result = convertDictdToStarDict(
        dir.file("d.index").c_str(), dir.file("d.dict.dz").c_str(), dir.file("out").c_str());
    ASSERT_TRUE(result.ok) << result.error;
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
    // In turn: data that is not gzip, missing data, a missing index, an index with nothing but
    // meta entries and empty headwords, and a compressed file given as the index.
    const struct {
        std::string index, data;
    } cases[] = { { "good.index", "plain.dict.dz" }, { "good.index", "missing.dict.dz" },
        { "missing.index", "good.dict.dz" }, { "empty.index", "good.dict.dz" },
        { "good.dict.dz", "good.dict.dz" } };
    // The output folder exists beforehand, so the empty listing at the end shows that none of the
    // refusals left a folder or temporary file in it.
    std::filesystem::create_directories(dir.file("out"));
    for (const auto& c : cases) {
        const DictdConversion result = convertDictdToStarDict(
            dir.file(c.index).c_str(), dir.file(c.data).c_str(), dir.file("out").c_str());
        EXPECT_FALSE(result.ok) << c.index << " " << c.data;
        EXPECT_FALSE(result.error.empty());
        // The error has to stay on a single line.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(yomira::test::folderEntryNames(dir.file("out")).empty());
}

TEST(DictdToStarDict, AWriteThatFailsKeepsTheEarlierConversionAndLeavesNoTemporary)
{
    // Texts that do not compress, so that the compressed copy is the largest file written.
    std::string data;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits, so each run gets
    // the same 4000 bytes. Each byte is taken from bits 16 to 23.
    for (uint32_t value = 1; data.size() < 4000; value = value * 1103515245 + 12345)
        data.push_back(static_cast<char>(value >> 16));
    TempDir dir;
    writeFile(dir.file("d.dict.dz"), makeDictzip(data));
    writeFile(dir.file("d.index"), "one\tA\tfQ\ntwo\tfQ\tfQ\n"); // 0, 2000 and 2000, 2000
    const DictdConversion earlier = convertDictdToStarDict(
        dir.file("d.index").c_str(), dir.file("d.dict.dz").c_str(), dir.file("out").c_str());
    ASSERT_TRUE(earlier.ok) << earlier.error;
    ASSERT_EQ(earlier.wordCount, 2);
    // The earlier output is kept in memory, to be compared byte for byte after each failed
    // attempt.
    const std::string earlierIdx = readFile(dir.file("out/d/d.idx"));
    const std::string earlierData = readFile(dir.file("out/d/d.dict.dz"));

    // Half the data fails the inflated copy; the whole size fails the compressed one.
    for (const rlim_t limit : { rlim_t { 2000 }, rlim_t { 4000 } }) {
        DictdConversion result;
        {
            // The limit lives only as long as this block, so the checks below run after it has
            // been destroyed.
            const yomira::test::FileSizeLimit full(limit);
            result = convertDictdToStarDict(dir.file("d.index").c_str(),
                dir.file("d.dict.dz").c_str(), dir.file("out").c_str());
        }
        EXPECT_FALSE(result.ok) << limit;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        EXPECT_EQ(yomira::test::folderEntryNames(dir.file("out")), std::vector<std::string> { "d" });
        EXPECT_EQ(readFile(dir.file("out/d/d.idx")), earlierIdx) << limit;
        EXPECT_EQ(readFile(dir.file("out/d/d.dict.dz")), earlierData) << limit;
    }
}

TEST(DictdToStarDictRealData, FreedictJapaneseConvertsWithEveryDistinctEntry)
{
    const struct {
        const char* name;
        int64_t wordCount;
    } cases[] = { { "freedict-jpn-eng", 364427 }, { "freedict-jpn-rus", 15403 } };
    for (const auto& c : cases) {
        const std::string name = c.name;
        YOMIRA_REQUIRE_REAL_DATA(index, name + ".index");
        YOMIRA_REQUIRE_REAL_DATA(data, name + ".dict.dz");
        TempDir dir;
        const DictdConversion result
            = convertDictdToStarDict(index.c_str(), data.c_str(), dir.path().c_str());
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.wordCount, c.wordCount) << name;
        // Every line must parse and lie inside the data, so the comparison below can't pass by way
        // of dropped lines.
        EXPECT_EQ(result.pastData + result.unparsable, 0) << name;
        const std::filesystem::path folder = dir.path() / name;
        const std::string ifo = readFile(folder / (name + ".ifo"));
        EXPECT_NE(ifo.find("\nwordcount=" + std::to_string(c.wordCount) + "\n"), std::string::npos);
        EXPECT_NE(ifo.find("\nbookname=Japanese-"), std::string::npos) << ifo;
        EXPECT_NE(ifo.find("\ndataorder=index\n"), std::string::npos) << ifo;

        // Every entry of the dictd index finds its own text under its headword.
        const std::vector<WrittenRecord> records = readIdx(readFile(folder / (name + ".idx")));
        ASSERT_EQ(records.size(), static_cast<size_t>(c.wordCount)) << name;
        const std::string converted = inflated(folder / (name + ".dict.dz"));
        expectTextsInRecordOrder(records, converted.size());
        std::vector<std::pair<std::string_view, std::string_view>> entries;
        // Iterates by reference because the pairs hold views into the records and the inflated
        // data; a view of a copied record would dangle after its round.
        for (const WrittenRecord& record : records)
            entries.emplace_back(record.headword,
                std::string_view(converted).substr(record.offset, record.size));
        // Sorted by headword and then text, the order that binary_search below compares by. The
        // order of the .idx says nothing about the texts under equal headwords.
        std::sort(entries.begin(), entries.end());
        const std::string original = inflated(data);
        const std::string dictdIndex = readFile(index);
        size_t missing = 0;
        for (std::string_view rest = dictdIndex; !rest.empty();) {
            // Without a final newline, find gives npos and the minimum takes the rest as the last
            // line. The second minimum keeps remove_prefix within the view: for a last line "ab",
            // end is 2 and 2 bytes go, not 3.
            const size_t end = std::min(rest.find('\n'), rest.size());
            const auto line = parseDictdIndexLine(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
            // Skips what the converter leaves out by design. The view has already moved on, so
            // continue can't loop forever.
            if (!line || line->headword.empty() || isDictdMetaHeadword(line->headword))
                continue;
            const std::pair<std::string_view, std::string_view> entry { line->headword,
                std::string_view(original).substr(line->offset, line->size) };
            // Adds 1 for an entry not found. A repeated line finds the one record kept for it, so
            // repeats need no special case.
            missing += !std::binary_search(entries.begin(), entries.end(), entry);
        }
        EXPECT_EQ(missing, 0u) << name;
    }
}

} // namespace
