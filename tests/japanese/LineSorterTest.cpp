/*
 * Drives ExtSorter from added lines to the written file, then reads that file back. AddLine puts
 * each line into a bucket keyed by its first two bytes, and WriteFile emits the buckets in rising
 * order, closing each line with CR, either as the bytes given or as UTF-16. The small tests fix
 * exact output, failure results and what Clear drops; the last sorts a real dictionary and checks
 * it against a separate bucket calculation.
 */
#include "japanese/LineSorter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "japanese/TextConverter.h"
#include "support/TestSupport.h"

namespace {

using yomira::test::readFile;
using yomira::test::sjis;
using yomira::test::TempDir;

// Copies the units as raw memory, so the bytes have the order of the machine that runs the test.
std::string hostUnits(std::u16string_view units)
{
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

// The {} becomes a default directory_iterator, which is the end iterator; subfolders are not
// entered.
int64_t filesIn(const std::filesystem::path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

TEST(ExtSorter, BucketsByTheFirstTwoBytesLowered)
{
    ExtSorter sorter;
    // Indexes run from 0 to 65534, one fewer than two bytes can form, so FF FF shares the last
    // bucket with FF FE.
    EXPECT_EQ(sorter.BucketCount(), 65535);
    // Each row: a line, and the bucket it must fall into.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        { "ab", 0x6162 }, { "Ab", 0x6162 }, { "abc", 0x6162 }, { "\xFF\xFF", 65534 },
        { "\xFF\xFE", 65534 }, { "A", 0x6100 }, // a missing byte counts as 0
        { "", 0 }, { "\xC1\x41", 0xC161 }, // only ASCII capitals are lowered
    };
    for (const auto& [line, index] : cases) {
        // BucketFor must come first: it creates the bucket, while BucketAt only looks one up.
        // Equal pointers show that both reach the same object.
        LExtArray* bucket = &sorter.BucketFor(line.data(), static_cast<int64_t>(line.size()));
        EXPECT_EQ(bucket, sorter.BucketAt(index)) << index;
    }
    EXPECT_EQ(sorter.BucketAt(-1), nullptr);
    EXPECT_EQ(sorter.BucketAt(65535), nullptr);
    EXPECT_EQ(sorter.BucketAt(0x7A7A), nullptr); // made only on first use
}

// One input and the exact bytes of its output file, with a CR after every line, the last included.
struct SortCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

TEST(ExtSorter, WritesLinesBucketByBucketInComparatorOrder)
{
    const std::string longLine(200000, 'q'); // longer than the 128000-byte write buffer
    // In the second row three lines share bucket 0x616C ("al"), since bucketing ignores case;
    // inside it raw bytes decide, so "AL" comes before "Al" and "al". "beta" follows from 0x6265.
    // The Shift-JIS row is ordered by its first bytes 6B, 82 and 8A.
    const std::vector<SortCase> cases = {
        { "empty input", {}, "" },
        { "buckets, then bytes inside a bucket", { "beta", "Alpha", "alpha2", "ALPHA1" },
            "ALPHA1\rAlpha\ralpha2\rbeta\r" },
        { "equal lines are all kept", { "x", "y", "x" }, "x\rx\ry\r" },
        { "CR and LF inside a line are its bytes", { "b\r\n", "a\n", "c" }, "a\n\rb\r\n\rc\r" },
        { "an empty line", { "", "a" }, "\ra\r" },
        { "a line longer than the write buffer", { longLine, "a" }, "a\r" + longLine + "\r" },
        { "Shift-JIS lines", { sjis("漢字"), sjis("かな"), "kana" },
            "kana\r" + sjis("かな") + "\r" + sjis("漢字") + "\r" },
    };
    TempDir dir;
    for (const auto& row : cases) {
        ExtSorter sorter(std::make_unique<LComparator>());
        for (const auto& line : row.lines)
            sorter.AddLine(line.data(), static_cast<int64_t>(line.size()));
        EXPECT_EQ(sorter.GetAddedCount(), static_cast<int64_t>(row.lines.size())) << row.name;
        // The path is the same for each row, so from the second row on WriteFile replaces an
        // existing file. Empty input still produces a file, which is why the count below is 1
        // there too.
        const auto path = dir.file("sorted.txt");
        EXPECT_EQ(sorter.WriteFile(path.c_str(), false), static_cast<int64_t>(row.lines.size()))
            << row.name;
        EXPECT_EQ(readFile(path), row.expected) << row.name;
        EXPECT_EQ(filesIn(dir.path()), 1) << row.name << ": a temporary file was left behind";
    }
}

TEST(ExtSorter, WritesHostOrderUTF16WithoutByteOrderMark)
{
    std::u16string longKana(5000, u'\x3042'); // more units than a fixed 4096-unit buffer holds
    std::string longKanaSjis;
    for (size_t i = 0; i < longKana.size(); ++i)
        longKanaSjis += sjis("あ");

    // The expected order follows the buckets: 0 for the empty line, 0x6162 for "ab", 0x82A0 for あ
    // and 0x8ABF for 漢.
    ExtSorter sorter;
    for (const auto& line : { sjis("漢字"), std::string("ab"), longKanaSjis, std::string() })
        sorter.AddLine(line.data(), static_cast<int64_t>(line.size()));
    TempDir dir;
    const auto path = dir.file("sorted.utf16");
    EXPECT_EQ(sorter.WriteFile(path.c_str(), true), 4);
    EXPECT_EQ(readFile(path),
        hostUnits(u"\r") + hostUnits(u"ab\r") + hostUnits(longKana + u"\r") + hostUnits(u"漢字\r"));
}

TEST(ExtSorter, ReportsFilesItCannotWriteAndKeepsTheOldOne)
{
    ExtSorter sorter;
    // A length of 0 makes AddLine take the text up to its NUL: the file below holds "line\r".
    // Empty std::string lines elsewhere still come out empty, as their data is just the NUL.
    sorter.AddLine("line", 0);
    TempDir dir;
    // A null path gives 0 and a path in a folder that does not exist gives -1. Neither call loses
    // the line, which the same sorter writes further down.
    EXPECT_EQ(sorter.WriteFile(nullptr, false), 0);
    EXPECT_EQ(sorter.WriteFile(dir.file("missing/sorted.txt").c_str(), false), -1);
    EXPECT_EQ(filesIn(dir.path()), 0);

    const auto path = dir.file("sorted.txt");
    // The old text is longer than the new output, so overwriting only its beginning would leave a
    // tail that the comparison below would catch.
    yomira::test::writeFile(path, "an older and longer file");
    EXPECT_EQ(sorter.WriteFile(path.c_str(), false), 1);
    EXPECT_EQ(readFile(path), "line\r");
    EXPECT_EQ(filesIn(dir.path()), 1);
}

TEST(ExtSorter, ClearFreesTheBuckets)
{
    ExtSorter sorter;
    sorter.AddLine("alpha", 0);
    sorter.AddLine("beta", 4);
    EXPECT_NE(sorter.BucketAt(0x616C), nullptr);
    sorter.Clear();
    EXPECT_EQ(sorter.BucketAt(0x616C), nullptr);
    EXPECT_EQ(sorter.BucketAt(0x6265), nullptr);
    // The added count is a running total that Clear leaves alone, whereas WriteFile returns the
    // lines it wrote, here 0.
    EXPECT_EQ(sorter.GetAddedCount(), 2);

    TempDir dir;
    EXPECT_EQ(sorter.WriteFile(dir.file("sorted.txt").c_str(), false), 0);
    EXPECT_EQ(readFile(dir.file("sorted.txt")), "");
}

// Lines of the real EDICT in Shift-JIS: the sorter's buckets then hold thousands of lines that
// share a kana prefix, which the small cases above never reach.
std::vector<std::string> edictLinesInShiftJIS(const std::filesystem::path& edict)
{
    const auto fromEuc = TextDecoder::create(Encoding::EUCJP);
    const auto toSjis = TextEncoder::create(Encoding::DOSJapanese);
    std::ifstream in(edict, std::ios::binary);
    std::vector<std::string> lines;
    std::string euc;
    while (std::getline(in, euc)) {
        // One unit per EUC-JP byte, and below two Shift-JIS bytes per unit, is room enough for any
        // line, so a failed status means an unconvertible character and not a full buffer.
        std::u16string units(euc.size(), u'\0');
        const auto decoded = fromEuc->decode(euc.data(), static_cast<int64_t>(euc.size()),
            units.data(), static_cast<int64_t>(units.size()));
        std::string bytes(euc.size() * 2, '\0');
        const auto encoded = toSjis->encode(
            units.data(), decoded.produced, bytes.data(), static_cast<int64_t>(bytes.size()));
        // Lines with characters outside Shift-JIS are left out.
        if (decoded.status != kConversionOK || encoded.status != kConversionOK || euc.empty())
            continue;
        // Cuts off the unused end of the buffer, whose NULs would otherwise become part of the
        // line.
        bytes.resize(encoded.produced);
        lines.push_back(std::move(bytes));
    }
    return lines;
}

// Cuts at each CR and drops it: "a\rb\r" gives "a" and "b" and leaves start at 4, the size of the
// text. A tail without CR is reported, not returned.
std::vector<std::string> splitAtCR(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', start)) {
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
    }
    EXPECT_EQ(start, text.size()) << "the output does not end with CR";
    return lines;
}

// Recomputes the bucket index without the sorter, first byte high: "A" gives 0x61 * 256 + 0 =
// 0x6100. FF FF would be 65535 and is capped at 65534.
int bucketOf(const std::string& line)
{
    const auto lower = [&](size_t i) {
        // Where char is signed, a lead byte such as 0x82 would be negative without this conversion
        // and give a wrong index.
        const unsigned char byte = i < line.size() ? line[i] : 0;
        return (byte >= 'A' && byte <= 'Z') ? byte + 32 : byte;
    };
    return std::min(lower(0) * 256 + lower(1), 65534);
}

TEST(ExtSorterRealData, SortsAllOfEdictInBothOutputForms)
{
    YOMIRA_REQUIRE_REAL_DATA(edict, "edict");
    const auto input = edictLinesInShiftJIS(edict);
    // Keeps the test from passing on a nearly empty input, for instance when most lines failed to
    // convert.
    ASSERT_GT(input.size(), 100000u);

    ExtSorter sorter;
    for (const auto& line : input)
        sorter.AddLine(line.data(), static_cast<int64_t>(line.size()));
    TempDir dir;
    const auto bytePath = dir.file("edict.sorted");
    const auto unitPath = dir.file("edict.utf16");
    ASSERT_EQ(sorter.WriteFile(bytePath.c_str(), false), static_cast<int64_t>(input.size()));
    // Writing does not use up the lines: the second call must return the full count again.
    ASSERT_EQ(sorter.WriteFile(unitPath.c_str(), true), static_cast<int64_t>(input.size()));

    const auto output = splitAtCR(readFile(bytePath));
    auto expectedLines = input;
    auto outputLines = output;
    // Sorting copies of both sides compares their contents whatever the order, duplicates
    // included. The variable output keeps the file's order for the checks below.
    std::sort(expectedLines.begin(), expectedLines.end());
    std::sort(outputLines.begin(), outputLines.end());
    EXPECT_TRUE(outputLines == expectedLines) << "lines were lost, added or changed";

    const PartialComparator order;
    for (size_t i = 1; i < output.size(); ++i) {
        const auto& before = output[i - 1];
        const auto& after = output[i];
        ASSERT_LE(bucketOf(before), bucketOf(after)) << "line " << i;
        // The comparator's order is required only within a bucket; between buckets the index
        // decides. Equal neighbours are allowed.
        if (bucketOf(before) == bucketOf(after)) {
            ASSERT_LE(
                order.Compare(before.data(), after.data(), static_cast<uint32_t>(before.size()),
                    static_cast<uint32_t>(after.size())),
                0)
                << "line " << i;
        }
    }

    // The UTF-16 file holds the same lines in the same order.
    const auto fromSjis = TextDecoder::create(Encoding::DOSJapanese);
    const std::string units = readFile(unitPath);
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(units.data()), static_cast<qsizetype>(units.size() / 2));
    const QStringList unitLines = text.split(u'\r', Qt::KeepEmptyParts);
    // The text ends with CR, so the split adds an empty last part: n lines give n + 1 parts.
    // Keeping empty parts also keeps the indexes in step with output.
    ASSERT_EQ(unitLines.size(), static_cast<qsizetype>(output.size() + 1));
    for (size_t i = 0; i < output.size(); ++i) {
        std::u16string expected(output[i].size(), u'\0');
        const auto decoded
            = fromSjis->decode(output[i].data(), static_cast<int64_t>(output[i].size()),
                expected.data(), static_cast<int64_t>(expected.size()));
        expected.resize(decoded.produced);
        ASSERT_EQ(unitLines[static_cast<qsizetype>(i)], QString::fromStdU16String(expected))
            << "line " << i;
    }
}

} // namespace
