/*
 * Tests the table of line starts that CFileBlock builds for a text or dictionary file, the .idxl
 * file that caches it, and the reading and searching of lines through it. The usual order is to
 * write a file, call setPath, then calcOffsets, and then look at the offsets and at source(),
 * which tells whether the table was scanned, read from the cache or taken from a dictionary.
 * Dictionary data comes from a fake service keyed by path, into which a build can write its line
 * count. Each test works in its own temporary folder, where the presence, size and bytes of the
 * index file show what was stored.
 */
#include "engine/dict/CFileBlock.h"
#include "engine/dict/ZDict.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QStringEncoder>

#include <gtest/gtest.h>

#include "DictzipFixture.h"
#include "support/TestSupport.h"

namespace {

using yomira::test::eucJp;
using yomira::test::readFile;
using yomira::test::sjis;
using yomira::test::TempDir;
using yomira::test::writeFile;
namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace Qt::StringLiterals;

std::vector<uint32_t> tableOf(const CFileBlock& block)
{
    std::vector<uint32_t> offsets;
    for (int64_t i = 0; i < block.lineCount(); ++i)
        offsets.push_back(block.lineOffset(i));
    return offsets;
}

// The index file is nothing but the offsets in the machine's own byte order, four bytes each with
// no header, so its size divided by 4 is the line count: ten lines make 40 bytes.
std::string idxlBytes(const std::vector<uint32_t>& offsets)
{
    return std::string(reinterpret_cast<const char*>(offsets.data()), offsets.size() * 4);
}

// The buffer is made as large as the limit and then cut to the number of bytes getLine reports. An
// index outside the table reports 0 and so gives an empty string.
std::string lineOf(CFileBlock& block, int64_t index, int64_t maxLength = 65536)
{
    std::string bytes(static_cast<size_t>(maxLength), '\0');
    bytes.resize(static_cast<size_t>(block.getLine(index, bytes.data(), maxLength)));
    return bytes;
}

// Writes the file and builds its table with no dictionaries.
void writeAndIndex(CFileBlock& block, const fs::path& file, std::string_view content,
    CFStringEncoding encoding = Encoding::UTF8)
{
    // The file has to exist before calcOffsets reads it, and setPath has to come before
    // calcOffsets. The two nulls mean no owner to notify and no dictionary service.
    writeFile(file, content);
    block.setPath(file.string(), encoding);
    block.calcOffsets(nullptr, nullptr);
}

// Makes the file's modification time that many seconds before now.
void ageFile(const fs::path& path, int seconds)
{
    // A negative number puts the time in the future: -10 makes the file ten seconds newer than
    // now. Setting the time spares the tests from sleeping between two writes.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

// A dictionary service that knows the dictionaries it is given, by path.
class FakeDictionaries : public LineIndexDictionaries {
public:
    // Hands out a copy, so a later change to the map does not reach a LineIndexDict already
    // returned.
    std::optional<LineIndexDict> dictAtPath(const std::string& path) const override
    {
        const auto found = dicts.find(path);
        if (found == dicts.end())
            return std::nullopt;
        return found->second;
    }
    void setDictLineCount(const std::string& path, int64_t count) override
    {
        // The index operator creates an entry for a path not yet known, so a count reported for a
        // stray file would show up in the map.
        dicts[path].lineCount = count;
    }

    std::map<std::string, LineIndexDict> dicts;
};

LineIndexDict dictOf(
    DictKindCode kind, std::string name, int64_t lines, CFStringEncoding encoding = Encoding::UTF8)
{
    LineIndexDict dict;
    dict.kind = kind;
    dict.name = std::move(name);
    dict.lineCount = lines;
    dict.encoding = encoding;
    return dict;
}

// Cancels from inside the loading callback, that is, while calcOffsets is still running on the
// same block. It keeps a reference only, so the block has to outlive it.
class CancelAtFirstLines : public LineIndexOwner {
public:
    explicit CancelAtFirstLines(CFileBlock& block)
        : mBlock(block)
    {
    }
    void fileIsLoading() override
    {
        ++calls;
        mBlock.cancel();
    }
    int calls = 0;

private:
    CFileBlock& mBlock;
};

TEST(CFileBlockCapacity, SmallFilesStartAndGrowByWholeSteps)
{
    struct Case {
        int64_t fileSize;
        int64_t capacity;
    };
    // Below 57 bytes a size-based estimate is 0; growth by half of that would never grow.
    for (const Case& c : std::vector<Case> {
             { 0, 1024 }, { 1, 1024 }, { 56, 1024 }, { 57, 1024 }, { 80'000'000, 1'400'000 } })
        EXPECT_EQ(initialLineTableCapacity(c.fileSize), c.capacity) << c.fileSize;
    // Growth adds half the capacity, but at least 1024: 1 becomes 1025 and 1024 becomes 2048,
    // since half of each is under the step, while 10,000 gains 5,000. The minimum keeps a table of
    // 0 or 1 entries growing.
    EXPECT_EQ(grownLineTableCapacity(0), 1024);
    EXPECT_EQ(grownLineTableCapacity(1), 1025);
    EXPECT_EQ(grownLineTableCapacity(1024), 2048);
    EXPECT_EQ(grownLineTableCapacity(10'000), 15'000);
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// 0, 2, 4, ...: the starts of that many two-byte lines.
std::vector<uint32_t> everyOther(uint32_t count)
{
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < count; ++i)
        offsets.push_back(i * 2);
    return offsets;
}

TEST(CFileBlockScan, LinesOfPlainFiles)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<uint32_t> offsets;
    };
    const std::string tenLines = "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
    // A run of line ends closes one line, and the next starts at the first byte that is no line
    // end. In "a\r\n\r\n\nbc\r\nd" bytes 1 to 5 are breaks, so b starts a line at 6; c, CR and LF
    // take 7 to 9 and d starts at 10. Breaks at the head of a file belong to no line, so a file of
    // nothing else has an empty table.
    const std::vector<Case> cases {
        { "ten LF lines", tenLines, { 0, 2, 4, 6, 8, 10, 12, 14, 16, 18 } },
        { "blank lines and CR LF", "a\r\n\r\n\nbc\r\nd", { 0, 6, 10 } },
        { "CR and NUL end lines", "ab\rcd\0ef"s, { 0, 3, 6 } },
        { "leading breaks", "\n\n\nx", { 3 } },
        { "empty", "", {} },
        { "one byte", "x", { 0 } },
        { "only breaks", "\r\n\r\n", {} },
        { "40 bytes", std::string(39, 'a') + "\n", { 0 } },
        { "56 bytes", std::string(55, 'b') + "\n", { 0 } },
        { "56 bytes of short lines", repeated("x\n", 28), everyOther(28) },
        // More lines than the first table holds: the table grows.
        { "3000 lines", repeated("y\n", 3000), everyOther(3000) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, because all of them use the same file name and an index left
        // by the last one could be read back instead of scanning.
        TempDir dir;
        const fs::path file = dir.file("notes.txt");
        CFileBlock block;
        writeAndIndex(block, file, c.content);
        EXPECT_EQ(tableOf(block), c.offsets);
        EXPECT_EQ(block.source(), CFileBlock::Source::Scanned);
        // An empty table is no index: nothing is written for it.
        const fs::path index = dir.file("notes.txt.idxl");
        EXPECT_EQ(fs::exists(index), !c.offsets.empty());
        if (!c.offsets.empty()) {
            EXPECT_EQ(readFile(index), idxlBytes(c.offsets));
        }
    }
}

TEST(CFileBlockScan, XdxfRecordsEndWithTheirTag)
{
    TempDir dir;
    CFileBlock block;
    writeAndIndex(block, dir.file("words.xdxf"), "<ar>one\nline</ar><ar>two</ar>\n");
    // Offsets point behind the opening tag: the first <ar> takes bytes 0 to 3, so its text starts
    // at 4. The line feed at 7 ends nothing, </ar> fills 12 to 16, and the second record's text
    // starts at 21. The closing line feed adds no record.
    EXPECT_EQ(tableOf(block), (std::vector<uint32_t> { 4, 21 }));
}

TEST(CFileBlockScan, Utf16FilesStepInWholeUnits)
{
    TempDir dir;
    CFileBlock block;
    // a CR LF CR LF bc LF d, and an odd last byte that is no character.
    writeAndIndex(block, dir.file("wide.txt"),
        yomira::test::utf16Bytes("a\r\n\r\nbc\nd", false) + "\x41", Encoding::Unicode);
    // Two bytes a unit: a, CR, LF, CR, LF fill bytes 0 to 9, b starts at 10, and d at 16 after c
    // and the line feed. The single byte at 18 starts no line.
    EXPECT_EQ(tableOf(block), (std::vector<uint32_t> { 0, 10, 16 }));
    EXPECT_EQ(lineOf(block, 1), yomira::test::utf16Bytes("bc\n", false));
}

TEST(CFileBlockCache, SecondLoadReadsTheIndex)
{
    TempDir dir;
    const fs::path file = dir.file("notes.txt");
    CFileBlock block;
    writeAndIndex(block, file, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    ASSERT_EQ(fs::file_size(dir.file("notes.txt.idxl")), 40u);
    // Makes the index clearly newer than its file. Both were written a moment ago, and times that
    // close would leave the comparison to the file system's clock.
    ageFile(file, 10);

    // A second object, so the table can only come from the disk and not from the first one's
    // memory.
    CFileBlock again;
    again.setPath(file.string(), Encoding::UTF8);
    again.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(again.source(), CFileBlock::Source::Cached);
    EXPECT_EQ(tableOf(again), tableOf(block));
}

TEST(CFileBlockCache, PlainFileIndexIsRebuiltWhenItNoLongerFits)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> cached;
        int fileAge; // seconds the file is older than now; the index is written now
        CFileBlock::Source source;
    };
    // The file is 6 bytes long with lines at 0, 2 and 4. The first index is wrong in content but
    // recent and within the file, so it is taken as it stands; the second is older than the file;
    // the third ends at 40, beyond the 6 bytes.
    const std::vector<Case> cases {
        { "fresh index, whatever its entries", { 0, 1 }, 10, CFileBlock::Source::Cached },
        { "file edited after the index", { 0, 2 }, -10, CFileBlock::Source::Scanned },
        { "last offset past the file", { 0, 2, 40 }, 10, CFileBlock::Source::Scanned },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.file("notes.txt");
        writeFile(file, "a\nb\nc\n");
        writeFile(dir.file("notes.txt.idxl"), idxlBytes(c.cached));
        // Comes after both writes, since writing the file again would reset its time.
        ageFile(file, c.fileAge);
        CFileBlock block;
        block.setPath(file.string(), Encoding::UTF8);
        block.calcOffsets(nullptr, nullptr);
        EXPECT_EQ(block.source(), c.source);
        const std::vector<uint32_t> scanned { 0, 2, 4 };
        EXPECT_EQ(tableOf(block), c.source == CFileBlock::Source::Cached ? c.cached : scanned);
    }
}

TEST(CFileBlockCache, CancelledBuildLeavesNoIndex)
{
    TempDir dir;
    const fs::path file = dir.file("long.txt");
    writeFile(file, repeated("line\n", 5000));
    CFileBlock block;
    CancelAtFirstLines owner(block);
    block.setPath(file.string(), Encoding::UTF8);
    // The callback cancels the build that called it. It must come once only, and the build must
    // stop before it has all 5000 lines.
    block.calcOffsets(&owner, nullptr);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_LT(block.lineCount(), 5000);
    // A partial index would be recent and within the file, so the next load would accept it and
    // lose the remaining lines for good.
    EXPECT_FALSE(fs::exists(dir.file("long.txt.idxl")));

    // The cancel is lifted before the same block builds again; the full table then takes 5000
    // times 4 bytes.
    block.clearCancel();
    block.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(block.lineCount(), 5000);
    EXPECT_EQ(fs::file_size(dir.file("long.txt.idxl")), 20000u);
}

TEST(CFileBlockCache, SystemDataFoldersKeepTheTableInMemory)
{
    TempDir dir;
    const fs::path file = dir.file("edict");
    // The variable is a colon-separated list, and the folder stands second in it, so a check of
    // the first entry alone would not be enough. It has to be set before the table is built.
    yomira::test::ScopedEnvironmentVariable xdg("XDG_DATA_DIRS", "/nowhere:" + dir.path().string());
    CFileBlock block;
    writeAndIndex(block, file, "a\nb\n", Encoding::EUCJP);
    EXPECT_EQ(block.lineCount(), 2);
    EXPECT_FALSE(fs::exists(dir.file("edict.idxl")));
}

TEST(CFileBlockDictionaries, CachedIndexAgainstTheDictionarysCount)
{
    struct Case {
        int64_t extraEntries;
        CFileBlock::Source source;
    };
    // The cached count may differ from the dictionary's by up to 10 either way: against 20 lines,
    // 25 and 10 entries are accepted, while 31 and 9 lead to a rebuild.
    for (const Case& c : std::vector<Case> { { 0, CFileBlock::Source::Cached },
             { 5, CFileBlock::Source::Cached }, { -10, CFileBlock::Source::Cached },
             { 11, CFileBlock::Source::Dictionary }, { -11, CFileBlock::Source::Dictionary } }) {
        SCOPED_TRACE(c.extraEntries);
        TempDir dir;
        const fs::path file = dir.file("words.utf8.txt");
        writeFile(file, repeated("word\n", 20));
        FakeDictionaries dictionaries;
        dictionaries.dicts[file.string()] = dictOf(DictKind::Universal, "words", 20);
        // All entries are zero, which is no true table for this file. Only the number of entries
        // decides here, and an accepted index keeps them unchanged.
        std::vector<uint32_t> cached(static_cast<size_t>(20 + c.extraEntries), 0);
        writeFile(dir.file("words.idxl"), idxlBytes(cached));

        CFileBlock block;
        block.setPath(file.string(), Encoding::UTF8);
        block.calcOffsets(nullptr, &dictionaries);
        EXPECT_EQ(block.source(), c.source);
        EXPECT_EQ(
            block.lineCount(), c.source == CFileBlock::Source::Cached ? 20 + c.extraEntries : 20);
        // Holds in both branches: an accepted index stays as long as it was, and a refused one is
        // written over with the 20 lines found, 80 bytes.
        EXPECT_EQ(
            fs::file_size(dir.file("words.idxl")), static_cast<uintmax_t>(block.lineCount() * 4));
    }
}

TEST(CFileBlockDictionaries, IndexPlaceAndKindsWithoutIndexFile)
{
    TempDir dir;
    FakeDictionaries dictionaries;
    const std::string folder = dir.path().string() + "/";
    dictionaries.dicts[folder + "edict.dic.dz"] = dictOf(DictKind::Edict, "edict", 3);
    // A known dictionary's index is named after the dictionary, without the file's endings. A file
    // the service does not know, or one asked for without a service, keeps its full name and gets
    // .idxl added.
    EXPECT_EQ(lineIndexPath(folder + "edict.dic.dz", &dictionaries), folder + "edict.idxl");
    EXPECT_EQ(lineIndexPath(folder + "notes.txt", &dictionaries), folder + "notes.txt.idxl");
    EXPECT_EQ(lineIndexPath("notes.txt", nullptr), "notes.txt.idxl");

    // A StarDict dictionary is asked by entry number: zeros, no file.
    const fs::path star = dir.file("jpn-eng.dict.dz");
    writeFile(star, "whatever");
    dictionaries.dicts[star.string()] = dictOf(DictKind::StarDict, "jpn-eng", 7);
    CFileBlock block;
    block.setPath(star.string(), Encoding::UTF8);
    block.calcOffsets(nullptr, &dictionaries);
    // The seven entries come from the dictionary's own count; the file's content is a single word
    // and plays no part.
    EXPECT_EQ(tableOf(block), std::vector<uint32_t>(7, 0));
    EXPECT_EQ(block.source(), CFileBlock::Source::StarDict);

    // An EPWING subbook's lines are its headword list's records.
    const fs::path honmon = dir.file("HONMON");
    writeFile(honmon, "book text");
    const fs::path list = dir.file("sub.ldx");
    // The length is given because the bytes contain NULs, at which a plain C string would end. Two
    // records come out of it, and the odd byte at the end makes no third.
    writeFile(list, std::string("\x01\x00\x00\x00\x10\x00\x02\x01\x00\x00\xFE\x07\x09", 13));
    LineIndexDict epwing = dictOf(DictKind::Epwing, "sub", 0);
    epwing.headwordListPath = list.string();
    dictionaries.dicts[honmon.string()] = epwing;
    // The same block goes on to another file, so the seven StarDict zeros must give way completely
    // to the new table.
    block.setPath(honmon.string(), Encoding::UTF8);
    block.calcOffsets(nullptr, &dictionaries);
    ASSERT_EQ(block.lineCount(), 2);
    EXPECT_EQ(block.entryOffsets()[0].page, 1);
    EXPECT_EQ(block.entryOffsets()[0].offset, 16);
    EXPECT_EQ(block.entryOffsets()[1].page, 0x102);
    EXPECT_EQ(block.entryOffsets()[1].offset, 0x7FE);
    EXPECT_EQ(block.source(), CFileBlock::Source::HeadwordList);

    // Lists the whole folder, so an index file under any name would be noticed.
    EXPECT_EQ(yomira::test::folderEntryNames(dir.path()),
        (std::vector<std::string> { "HONMON", "jpn-eng.dict.dz", "sub.ldx" }));
}

TEST(CFileBlockDictionaries, DictdRecordsOfACompressedDictionary)
{
    TempDir dir;
    const fs::path file = dir.file("jmdict.dic.dz");
    // Offsets count in the uncompressed text. The header, its line feed and a NUL fill bytes 0 to
    // 7, so "first" starts at 8; two NULs follow at 13 and 14, "second" starts at 15, and "third"
    // at 22 after one more. The pair of NULs makes no empty record. The explicit 27 keeps the text
    // from ending at the first NUL.
    const std::string content = std::string("header\n\0first\0\0second\0third", 27);
    writeFile(file, yomira::test::makeDictzip(content));
    FakeDictionaries dictionaries;
    LineIndexDict dictd = dictOf(DictKind::Dictd, "jmdict", 0, Encoding::EUCJP);
    dictd.firstRecordOffset = 8;
    dictionaries.dicts[file.string()] = dictd;

    CFileBlock block;
    block.setPath(file.string(), Encoding::UTF8);
    block.calcOffsets(nullptr, &dictionaries);
    EXPECT_EQ(tableOf(block), (std::vector<uint32_t> { 8, 15, 22 }));
    // The dictionary's encoding replaces the UTF-8 passed to setPath.
    EXPECT_EQ(block.encoding(), Encoding::EUCJP);
    // The count was 0 when the dictionary was registered, so the 3 can only have been reported
    // back by the build.
    EXPECT_EQ(dictionaries.dicts[file.string()].lineCount, 3);
    EXPECT_EQ(fs::file_size(dir.file("jmdict.idxl")), 12u);

    // A file of that name that is no dictd-form dictionary builds nothing and writes nothing.
    const fs::path other = dir.file("other.dic.dz");
    writeFile(other, yomira::test::makeDictzip("a\nb\n"));
    block.setPath(other.string(), Encoding::UTF8);
    block.calcOffsets(nullptr, &dictionaries);
    EXPECT_EQ(block.lineCount(), 0);
    EXPECT_FALSE(fs::exists(dir.file("other.dic.dz.idxl")));
}

TEST(CFileBlockDictionaries, ReindexingDropsTheViewersIndex)
{
    TempDir dir;
    const fs::path file = dir.file("words.dic.dz");
    writeFile(file, "x");
    CZDict dict(file.string().c_str());
    // The two names an index can have for this file: after the dictionary, and after the whole
    // file name.
    for (const char* name : { "words.idxl", "words.dic.dz.idxl" })
        writeFile(dir.file(name), "1234");
    dict.RemoveIndexFiles();
    EXPECT_EQ(
        yomira::test::folderEntryNames(dir.path()), std::vector<std::string> { "words.dic.dz" });
}

TEST(CFileBlockRead, LinesAndStrings)
{
    TempDir dir;
    const fs::path file = dir.file("notes.txt");
    const std::string longLine(70000, 'L');
    CFileBlock block;
    writeAndIndex(block, file, "first\r\n\r\nsecond\nthird\n\n" + longLine + "\nlast");
    ASSERT_EQ(block.lineCount(), 5);
    // A line's bytes end with its terminator and the blank lines after it.
    EXPECT_EQ(lineOf(block, 0), "first\r\n\r\n");
    EXPECT_EQ(lineOf(block, 2), "third\n\n");
    EXPECT_EQ(lineOf(block, 4), "last");
    EXPECT_EQ(lineOf(block, 5), "");
    EXPECT_EQ(lineOf(block, -1), "");
    EXPECT_EQ(lineOf(block, 1, 3), "sec");
    // The line has 70,000 letters and a line feed, so the read stops at the limit of 65,536 bytes
    // instead of running past the buffer.
    EXPECT_EQ(lineOf(block, 3).size(), 65536u);

    char bytes[16];
    // getString takes a byte position, not a line number: from 2, five bytes are r, s, t, CR and
    // LF. Near the end it returns what is left, 2 of the 16 asked for, and at the end or before
    // the start it returns 0.
    EXPECT_EQ(block.getString(2, bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), "rst\r\n");
    const int64_t size = block.fileSize();
    EXPECT_EQ(block.getString(size - 2, bytes, 16), 2);
    EXPECT_EQ(std::string(bytes, 2), "st");
    EXPECT_EQ(block.getString(size, bytes, 16), 0);
    EXPECT_EQ(block.getString(-1, bytes, 16), 0);
}

TEST(CFileBlockRead, FindStringInLines)
{
    TempDir dir;
    const fs::path file = dir.file("notes.txt");
    CFileBlock block;
    writeAndIndex(block, file, "alpha beta\ngam\nma delta\nbeta again\n");
    struct Case {
        QString pattern;
        int64_t first;
        int64_t count;
        int64_t line;
        int64_t offset;
    };
    const int64_t none = CFileBlock::kNotFound;
    for (const Case& c : std::vector<Case> {
             { u"beta"_s, 0, 10, 0, 6 },
             { u"beta"_s, 1, 10, 3, 0 },
             { u"delta"_s, 0, 10, 2, 3 },
             { u"gamma"_s, 0, 10, none, 0 }, // only split across two lines
             { u"gam\nma"_s, 0, 10, none, 0 }, // nor with the line end in the pattern
             { u"again"_s, 0, 2, none, 0 }, // past the range
             { u"again"_s, 0, 3, 3, 5 }, // the range's last line counts
             { u"Beta"_s, 0, 10, none, 0 }, // case counts
             { QString(), 0, 10, none, 0 },
         }) {
        SCOPED_TRACE(c.pattern.toStdString());
        const CFileBlock::Match match = block.findString(c.pattern, c.first, c.count);
        EXPECT_EQ(match.line, c.line);
        if (match.line != none) {
            EXPECT_EQ(match.offsetInLine, c.offset);
        }
    }
}

// A line's text is read as the viewer shows it: a pattern matches a character whatever code
// the file gives it, and never the bytes of a character or a unit that only straddle others.
TEST(CFileBlockRead, FindStringMatchesTheCharactersShown)
{
    // With the mark on, the encoder puts a byte order mark before the first character, so the
    // file's first line begins with two bytes that are not text.
    const auto utf16 = [](QStringConverter::Encoding form, bool mark, const QString& text) {
        QStringEncoder encoder(
            form, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text)).toStdString();
    };
    const QString latinThenKanji = u"first line\r\nThen 髙橋 came.\r\n"_s;
    // 子供 is 50 5B 9B 4F in UTF-16LE: 5B 9B is the unit of 魛 only across two units.
    const QString straddled = u"魛"_s;
    const std::string euc = "\xA5\xA2\xA5\xA2\n"; // アア: A2 A5 is ▲ only across two
    const QString eucStraddled = u"▲"_s;
    struct Case {
        const char* name;
        CFStringEncoding encoding;
        std::string bytes;
        QString pattern;
        int64_t line;
        int64_t offset;
    };
    const int64_t none = CFileBlock::kNotFound;
    // Offsets count characters, not bytes. In the UTF-8 case à takes two bytes, so 髙 starts at
    // byte 4 of its line but has offset 3; in UTF-16 the 髙 after "Then " has offset 5, not 10. The
    // patterns that must fail occur in the bytes only across a character boundary or a line end.
    const std::vector<Case> cases {
        { "UTF-16LE with its mark", Encoding::UTF16LE,
            utf16(QStringConverter::Utf16LE, true, latinThenKanji), u"髙橋"_s, 1, 5 },
        { "UTF-16LE", Encoding::UTF16LE, utf16(QStringConverter::Utf16LE, false, latinThenKanji),
            u"came"_s, 1, 8 },
        { "UTF-16BE with its mark", Encoding::UTF16BE,
            utf16(QStringConverter::Utf16BE, true, latinThenKanji), u"髙橋"_s, 1, 5 },
        { "UTF-16BE", Encoding::UTF16BE, utf16(QStringConverter::Utf16BE, false, latinThenKanji),
            u"Then"_s, 1, 0 },
        { "UTF-16LE, a unit across two", Encoding::UTF16LE,
            utf16(QStringConverter::Utf16LE, false, u"x\r\n子供\r\n"_s), straddled, none, 0 },
        { "UTF-16LE, a line end", Encoding::UTF16LE,
            utf16(QStringConverter::Utf16LE, false, latinThenKanji), u"line\r\nThen"_s, none, 0 },
        { "UTF-8", Encoding::UTF8, "na\xC3\xAFve\nl\xC3\xA0 \xE9\xAB\x99\xE6\xA9\x8B\n", u"髙橋"_s,
            1, 3 },
        { "EUC-JP", Encoding::EUCJP, euc + eucJp("アイ\n"), u"イ"_s, 1, 1 },
        { "EUC-JP, a character across two", Encoding::EUCJP, "x\n" + euc, eucStraddled, none, 0 },
        // CP932 reads each of these pairs as one character: the NEC-selected and the IBM
        // kanji 髙 and 﨑, the NEC row 13 symbol and the JIS X 0208 or IBM one.
        { "CP932, NEC-selected 髙 and 﨑", Encoding::DOSJapanese,
            "\xFB\xFC\x8B\xB4\r\n\xEE\xE0\x8B\xB4\x82\xC6\x8E\x52\xED\x95\r\n", u"髙橋と山﨑"_s, 1,
            0 },
        { "CP932, IBM 髙 and 﨑", Encoding::DOSJapanese,
            "\xEE\xE0\x8B\xB4\r\n\xFB\xFC\x8B\xB4\x82\xC6\x8E\x52\xFA\xB1\r\n", u"髙橋と山﨑"_s, 1,
            0 },
        { "CP932, NEC row 13 symbols", Encoding::DOSJapanese, "x\n\x87\x90\x87\x54\x87\x9A\n",
            u"≒Ⅰ∵"_s, 1, 0 },
        { "CP932, their JIS X 0208 and IBM codes", Encoding::DOSJapanese,
            "x\n\x81\xE0\xFA\x4A\x81\xE6\n", u"≒Ⅰ∵"_s, 1, 0 },
        { "Mac Japanese reads as CP932", Encoding::MacJapanese, "x\n\xEE\xE0\n", u"髙"_s, 1, 0 },
        // ア is 83 41 in Shift-JIS: its second byte is 'A'.
        { "Shift_JIS X0213", Encoding::ShiftJISX0213, sjis("ア") + "\nxA\n", u"A"_s, 1, 1 },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileBlock block;
        // Each case's name serves as its file name, so the names must stay distinct and usable as
        // file names; the cases share one folder, and their indexes would otherwise collide.
        writeAndIndex(block, dir.file(c.name), c.bytes, c.encoding);
        ASSERT_EQ(block.lineCount(), 2);
        const CFileBlock::Match match = block.findString(c.pattern, 0, 10);
        EXPECT_EQ(match.line, c.line);
        if (match.line != none) {
            EXPECT_EQ(match.offsetInLine, c.offset);
        }
    }
}

TEST(CFileBlockFaults, RefusedPathsAndFiles)
{
    TempDir dir;
    CFileBlock block;
    // A path of 1025 characters is refused outright and leaves the block without a path, and
    // calcOffsets then has to cope with having none.
    EXPECT_FALSE(block.setPath("/" + std::string(1024, 'p'), Encoding::UTF8));
    EXPECT_TRUE(block.getPath().empty());
    block.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(block.lineCount(), 0);

    // setPath accepts a path without a file behind it; only the build finds out, and ends with no
    // lines and a size of 0.
    EXPECT_TRUE(block.setPath(dir.file("missing").string(), Encoding::UTF8));
    block.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(block.lineCount(), 0);
    EXPECT_EQ(block.fileSize(), 0);

    block.setPath(dir.path().string(), Encoding::UTF8);
    block.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(block.lineCount(), 0);

    // 32-bit offsets cannot reach past 4 GiB: a sparse file of that size is refused.
    const fs::path huge = dir.file("huge.txt");
    writeFile(huge, "x\n");
    // Sized exactly at the limit, so the limit itself is already refused. The extension is a hole
    // on file systems with sparse files, and the two bytes of text in front would otherwise have
    // given one line.
    fs::resize_file(huge, CFileBlock::kMaxFileSize);
    block.setPath(huge.string(), Encoding::UTF8);
    block.calcOffsets(nullptr, nullptr);
    EXPECT_EQ(block.lineCount(), 0);
    // Besides the empty table there is a reason to read, which tells a refused file from one that
    // simply has no lines.
    EXPECT_FALSE(block.failure().empty());
    EXPECT_FALSE(fs::exists(dir.file("huge.txt.idxl")));
}

} // namespace
