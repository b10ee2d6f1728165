/*
 * Exercises a dictionary object against small files written to a temporary folder: its initial
 * values, the line index kept beside the data, size totals, binary key lookup, article text and
 * file date. Expected offsets and lengths are byte counts worked out from the literal file
 * contents, so changing a literal means recounting them. The index tests write an index through
 * one call and read it back raw or through the class, while the article tests override the entry
 * search so that just the selection and formatting of text is under test.
 */
#include "engine/dict/ZDict.h"

#include "engine/dict/Results.h"
#include "support/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "util/files/FilePaths.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using yomira::test::lineIndexEntries;
using yomira::test::TempDir;
using yomira::test::writeFile;

namespace {

std::string idxl(const std::filesystem::path& data)
{
    // The suffix is appended to the full name, so "data" gives "data.idxl" and an existing
    // extension would be kept.
    return data.string() + ".idxl";
}

// Writes the offsets as raw 32-bit integers in the machine's byte order with no header, so three
// entries make a 12-byte file.
void writeEntries(const std::string& path, const std::vector<int32_t>& entries)
{
    writeFile(path,
        std::string(
            reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(int32_t)));
}

// A sorted line file: "key00000 entry 0" ... of the given count.
std::string sortedLines(const char* prefix, int count)
{
    std::string text;
    char line[64];
    for (int i = 0; i < count; ++i) {
        // Zero padding to five digits makes text order equal number order, which a sorted file
        // needs; it holds for counts up to 100000.
        std::snprintf(line, sizeof line, "%s%05d entry %d\n", prefix, i, i);
        text += line;
    }
    return text;
}

} // namespace

TEST(CZDict, ConstructionFixesTheInterfaceValues)
{
    TempDir dir;
    const auto path = dir.file("wadoku.dic");
    writeFile(path, "0123456789");
    CZDict dict(path.c_str());
    EXPECT_EQ(dict.GetKindCode(), DictKind::Dictd); // 'cdic'
    EXPECT_EQ(dict.GetKind(), DictKind::Default); // 'dict'
    EXPECT_EQ(dict.GetSourceLanguage(), -1);
    EXPECT_EQ(dict.GetTargetLanguage(), -1);
    EXPECT_TRUE(dict.IsActive());
    EXPECT_FALSE(dict.IsIndexed());
    EXPECT_STREQ(dict.GetName(), "wadoku");
    EXPECT_EQ(dict.GetIndexLength(), 10);
    EXPECT_EQ(dict.GetDataSize(), 10);
    EXPECT_STREQ(dict.GetPath(), path.c_str());
    // The same path through the CDict view.
    const CDict& view = dict;
    EXPECT_STREQ(view.GetPath(), path.c_str());
    // Starts at a nonzero value so that the 0 below proves the call wrote it.
    int64_t length = 5;
    EXPECT_EQ(dict.GetText(length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(CZDict, LineIndexHoldsTheStartOfEveryNonEmptyLine)
{
    TempDir dir;
    const auto path = dir.file("data");
    writeFile(path, "a\n\nb");
    CZDict dict(path.c_str());
    ASSERT_EQ(dict.WriteLineIndex(), 0);
    // The empty line at offset 2 gets no entry, so "b" at 3 follows "a" at 0.
    EXPECT_EQ(lineIndexEntries(idxl(path)), (std::vector<int32_t> { 0, 3 }));

    // CR LF pairs and CRs end lines too; long lines are stepped over whole.
    writeFile(path, "one\r\ntwo\r" + std::string(600, 'x') + "\nlast");
    ASSERT_EQ(dict.WriteLineIndex(), 0);
    // "one" with CR LF takes 5 bytes, "two" with CR takes 4, and the 600 x's with their LF take
    // 601, giving 5, 9 and 610.
    EXPECT_EQ(lineIndexEntries(idxl(path)), (std::vector<int32_t> { 0, 5, 9, 610 }));

    std::vector<int32_t> offsets;
    ASSERT_TRUE(dict.ReadLineIndex(offsets));
    EXPECT_EQ(offsets, (std::vector<int32_t> { 0, 5, 9, 610 }));
}

TEST(CZDict, LineIndexArrayGrowsByHalfAndAtLeastOne)
{
    // Growth adds half the capacity rounded down, but at least 1: 9 becomes 9 + 4 = 13, and 0
    // becomes 1 instead of staying stuck at 0.
    const std::pair<int64_t, int64_t> rows[]
        = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 4, 6 }, { 6, 9 }, { 9, 13 } };
    for (const auto& [capacity, grown] : rows)
        EXPECT_EQ(grownLineIndexCapacity(capacity), grown) << capacity;

    // Files whose first capacity is 0 (under 100 bytes) or 1 (a count of 1), and one that grows
    // three times from a count of 4: every line still gets its entry.
    TempDir dir;
    const auto path = dir.file("data");
    for (const int32_t count : { 0, 1, 4 }) {
        writeFile(path, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
        CZDict dict(path.c_str());
        // The count sets the first capacity. From 4 it goes 4, 6, 9, 13 before the ten lines fit;
        // from 0 the 21-byte file is too small to yield an estimate above 0.
        dict.SetCount(count);
        ASSERT_EQ(dict.WriteLineIndex(), 0) << count;
        EXPECT_EQ(lineIndexEntries(idxl(path)),
            (std::vector<int32_t> { 0, 2, 4, 6, 8, 10, 12, 14, 16, 18 }))
            << count;
    }
}

TEST(CZDict, LineIndexFailuresAreReported)
{
    TempDir dir;
    CZDict missing(dir.file("none").c_str());
    EXPECT_EQ(missing.WriteLineIndex(), CZDict::kLineIndexCannotOpen);

    // A target that cannot be created is a failure, not a success without a file.
    const auto path = dir.file("data");
    writeFile(path, "a\nb\n");
    // A directory already holding the index's name makes creating the file fail.
    std::filesystem::create_directory(idxl(path));
    CZDict dict(path.c_str());
    EXPECT_EQ(dict.WriteLineIndex(), CZDict::kLineIndexCannotOpen);
}

TEST(CZDict, LineIndexOfALoadedFileLeavesItLoaded)
{
    TempDir dir;
    const auto path = dir.file("data");
    writeFile(path, "alpha\nbeta\n");
    CZDict dict(path.c_str());
    // Loading returns the byte count: 6 for "alpha" and its LF plus 5 for "beta" and its LF.
    ASSERT_EQ(dict.LoadAll(), 11);
    ASSERT_EQ(dict.WriteLineIndex(), 0);
    EXPECT_EQ(lineIndexEntries(idxl(path)), (std::vector<int32_t> { 0, 6 }));
    dict.Rewind();
    char line[16];
    EXPECT_EQ(dict.ReadLine(line, sizeof line), 5); // still served from memory
    EXPECT_STREQ(line, "alpha");
}

TEST(CZDict, LineIndexThatCannotBeTrustedMeansRebuild)
{
    TempDir dir;
    const auto path = dir.file("data");
    writeFile(path, "alpha\nbeta\ngamma\n");
    CZDict dict(path.c_str());
    // The leftover 99 shows that a failed read empties the vector, so a caller can't go on with
    // old offsets.
    std::vector<int32_t> offsets { 99 };
    EXPECT_FALSE(dict.ReadLineIndex(offsets)); // missing
    EXPECT_TRUE(offsets.empty());

    const std::string index = idxl(path);
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        { "truncated", std::string("\0\0\0\0\x06\0", 6) },
        { "past the data", std::string("\0\0\0\0\x64\0\0\0", 8) },
        { "not ascending", std::string("\x06\0\0\0\0\0\0\0", 8) },
        { "negative", std::string("\xFF\xFF\xFF\xFF", 4) },
    };
    for (const auto& row : rows) {
        writeFile(index, row.bytes);
        EXPECT_FALSE(dict.ReadLineIndex(offsets)) << row.what;
        EXPECT_TRUE(offsets.empty()) << row.what;
    }

    // These are the real starts of the three lines, so the index is accepted here and the refusal
    // below comes from the file times alone.
    writeEntries(index, { 0, 6, 11 });
    EXPECT_TRUE(dict.ReadLineIndex(offsets));
    // Data changed after the index was written.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(index) + std::chrono::seconds(5));
    EXPECT_FALSE(dict.ReadLineIndex(offsets));
}

TEST(CZDict, TotalSizeCountsIndexAndResources)
{
    TempDir dir;
    const auto path = dir.file("dict.txt");
    writeFile(path, std::string(100, 'd'));
    writeFile(dir.file("res.pck"), std::string(10, 'p'));
    std::filesystem::create_directories(dir.file("res/sub"));
    writeFile(dir.file("res/a.png"), std::string(5, 'a'));
    writeFile(dir.file("res/sub/b.png"), std::string(5, 'b'));
    CZDict dict(path.c_str());
    // 100 for the data, 10 for the resource archive and 5 for each of the two pictures, one of
    // them in a subfolder.
    EXPECT_EQ(dict.GetTotalSize(), 120);

    // Links inside the resources are not followed.
    writeFile(dir.file("big"), std::string(1000, 'x'));
    std::filesystem::create_symlink(dir.file("big"), dir.file("res/link"));
    // This link points back to the folder that contains it, so a walk that followed it would keep
    // coming round to the same files.
    std::filesystem::create_directory_symlink(dir.path(), dir.file("res/loop"));
    EXPECT_EQ(dict.GetTotalSize(), 120);
    EXPECT_EQ(folderSize(dir.file("absent").c_str()), 0);

    // A kind's index file counts too.
    class IndexedDict : public CZDict {
    public:
        using CZDict::CZDict;
        char* GetIndexFile(char* text, int64_t size) override
        {
            const std::string index = std::string(GetDataPath()) + ".idx";
            std::snprintf(text, static_cast<size_t>(size), "%s", index.c_str());
            return text;
        }
    } indexed(path.c_str());
    writeFile(path.string() + ".idx", std::string(7, 'i'));
    // The earlier 120 plus the 7 bytes of the index file named by the override.
    EXPECT_EQ(indexed.GetTotalSize(), 127);
}

TEST(CZDict, FindKeyLineFindsTheFirstLineStartingWithTheKey)
{
    TempDir dir;
    const auto path = dir.file("sorted");
    // The extra line keeps the file sorted, because the space after "key05999" sorts before "x",
    // and it gives that key two matching lines.
    writeFile(path, sortedLines("key", 6000) + "key05999x dup\n");
    CZDict dict(path.c_str());
    char text[64];
    // The result is the length of the copied line without its line end: 8 for the key, 5 for
    // "entry", 4 for the number and 2 spaces.
    EXPECT_EQ(dict.FindKeyLine("key05000", text, sizeof text), 19);
    EXPECT_STREQ(text, "key05000 entry 5000");
    // Looked up again with the samples of the first lookup, and before them.
    EXPECT_EQ(dict.FindKeyLine("key04999 ", text, sizeof text), 19);
    EXPECT_EQ(dict.FindKeyLine("key00001", text, sizeof text), 16);
    EXPECT_STREQ(text, "key00001 entry 1");
    EXPECT_EQ(dict.FindKeyLine("key05999", text, sizeof text), 19); // the first of two
    // A line sorting after the key, or the end, ends the search.
    EXPECT_EQ(dict.FindKeyLine("key00001z", text, sizeof text), 0);
    EXPECT_EQ(dict.FindKeyLine("zzz", text, sizeof text), 0);
    EXPECT_EQ(dict.FindKeyLine("", text, sizeof text), 0);
    // A buffer of 6 takes 5 characters and the terminator, and the result counts what was stored,
    // not the full line.
    EXPECT_EQ(dict.FindKeyLine("key00002", text, 6), 5);
    EXPECT_STREQ(text, "key00");
}

TEST(CZDict, FindKeyLineSamplesBelongToOneDictionary)
{
    TempDir dir;
    const auto large = dir.file("large");
    writeFile(large, sortedLines("k", 8000));
    const auto small = dir.file("small");
    writeFile(small, "k05000 first\nk05001 second\n");

    CZDict first(large.c_str());
    char text[64];
    // The matching line starts more than 100,000 bytes in, while the second file is 27 bytes long,
    // so offsets carried over from here would lie past its end.
    ASSERT_GT(first.FindKeyLine("k07999", text, sizeof text), 0); // samples far into the file
    // The second file's lookup must not start at the first file's offsets.
    CZDict second(small.c_str());
    EXPECT_EQ(second.FindKeyLine("k05001", text, sizeof text), 13);
    EXPECT_STREQ(text, "k05001 second");
}

TEST(CZDict, ArticleTextOfEntriesMatchingTheWholeQuery)
{
    // Returns preset rows in place of a real search, letting each case choose the entry offsets,
    // the fit of each row and the matched length by itself.
    class CannedDict : public CZDict {
    public:
        using CZDict::CZDict;
        SearchResult FindEntries(const QString&, CProgressT*, int16_t* matched,
            const SearchSettings& = currentSearchSettings()) override
        {
            // Callers may pass null when they don't need the matched length.
            if (matched)
                *matched = matchedLength;
            SearchResult found = SearchResult::emptyList();
            for (const auto& [offset, fit] : rows) {
                Result row {};
                row.offset = offset;
                row.fitLen = fit;
                row.root = true;
                found.rows->AddRow(row);
            }
            return found;
        }
        std::vector<std::pair<int32_t, int16_t>> rows;
        // Equals the length of "cat", so by default the whole query counts as matched.
        int16_t matchedLength = 3;
    };

    TempDir dir;
    const auto path = dir.file("cats");
    writeFile(path, "cat /feline/\ncatalog /list/\ncat (2) /tomcat/\n");
    CannedDict dict(path.c_str());
    // The offsets are the line starts: the first line takes 13 bytes with its LF and the second
    // 15, which puts the third at 28.
    dict.rows = { { 0, 3 }, { 13, 3 }, { 28, 3 } };
    const std::optional<QString> both = dict.GetArticleText("cat", 5);
    ASSERT_TRUE(both);
    // Articles are joined with CR. The numbered headword "cat (2)" still counts as "cat", while
    // the second argument caps how many entries are taken.
    EXPECT_EQ(*both, "cat /feline/\rcat (2) /tomcat/"); // "catalog" goes on past the match
    EXPECT_EQ(dict.GetArticleText("cat", 1), "cat /feline/");

    dict.matchedLength = 2; // only a prefix matched
    EXPECT_FALSE(dict.GetArticleText("cat", 5));
    dict.matchedLength = 3;
    dict.rows.clear();
    EXPECT_FALSE(dict.GetArticleText("cat", 5));
    EXPECT_FALSE(dict.GetArticleText(QString(), 5));

    // Rows that count no matched characters (no fit, or the whole key of kanji found by
    // themselves) name no entry whose headword ends with the match, however long the line.
    writeFile(path, "cat" + std::string(252, 'x') + " /long/\n");
    CannedDict uncounted(path.c_str());
    for (const int16_t fit : { Result::kWholeKeyFit, int16_t(-1) }) {
        uncounted.rows = { { 0, fit } };
        // Rows were found but none qualified, so the result holds an empty string; the cases above
        // with no rows or a partial match hold no value at all.
        EXPECT_EQ(uncounted.GetArticleText("cat", 5), QString()) << fit;
    }

    // StarDict articles come as plain text.
    writeFile(path, "cat<br>a <b>small</b> feline\n");
    CannedDict star(path.c_str());
    star.SetKind(DictKind::StarDict);
    star.rows = { { 0, 3 } };
    // The break tag turns into CR and the bold tags are dropped, leaving their text.
    EXPECT_EQ(star.GetArticleText("cat", 5), "cat\ra small feline");
}

TEST(CZDict, CreationDateIsTheFileDate)
{
    TempDir dir;
    const auto path = dir.file("dict");
    writeFile(path, "x");
    CZDict dict(path.c_str());
    char expected[32];
    // The expected text is taken from the same file at run time, so the test doesn't depend on the
    // day it runs.
    fileDateString(path.c_str(), expected);
    char text[32];
    EXPECT_TRUE(dict.GetCreationDate(text, sizeof text));
    EXPECT_STREQ(text, expected);
    CZDict missing(dir.file("none").c_str());
    EXPECT_FALSE(missing.GetCreationDate(text, sizeof text));
    // The buffer still held the date from the successful call, so an empty string shows that
    // failure clears it.
    EXPECT_STREQ(text, "");
}
