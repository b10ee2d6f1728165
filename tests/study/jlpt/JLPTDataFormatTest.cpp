/*
 * Takes the data file apart in memory and through its readers. The first tests build a file from
 * known lines, exchange its head, read the trailer and inflate the stream with it, then damage one
 * part at a time and expect a refusal. The later ones write files to a folder and go through
 * JLPTFile and JLPT, checking that reading leaves the file alone and that a bad file gives an
 * empty dictionary. Both halves rest on the same 300 test lines and their level counts.
 */
#include "study/jlpt/JLPTDataFormat.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "study/jlpt/JLPT.h"
#include "study/jlpt/JLPTFile.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

#include "JLPTTestData.h"

using namespace Qt::StringLiterals;
using yomira::test::jlptFolderOf;
using yomira::test::jlptTestLines;
using yomira::test::kJLPTTestCounts;
using yomira::test::readFile;
using yomira::test::TempDir;
using yomira::test::writeFile;
using yomira::test::writeJLPTTestFiles;

namespace {

// The span does not own the bytes: the array must outlive it and stay unchanged while it is in
// use.
std::span<const char> spanOf(const QByteArray& bytes)
{
    return { bytes.constData(), static_cast<size_t>(bytes.size()) };
}

// Built with the head not exchanged, so that tests can change bytes of the trailer and read it at
// once. If the writer refused the lines, value() would throw and fail the test.
QByteArray plainTestFile()
{
    return buildDataFile(jlptTestLines(), kJLPTTestCounts, DataFileHead::Plain).value();
}

// Offset of the word count from the end of the file.
constexpr qsizetype kWordCountFromEnd = 4 + 1 + 4;

// Writes the low byte first, over four bytes that must already exist: 301 becomes 2D 01 00 00.
void putLittleEndian32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

TEST(JLPTDataFormat, PermutationExchangesTheHalvesOfTheHeadAndUndoesItself)
{
    QByteArray bytes(600, '\0');
    // With a period of 251 and not 256, the two halves of the head differ: byte 0 is 0 and byte
    // 256 is 5. Equal halves would hide a missing exchange.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    const QByteArray original = bytes;
    permuteHead(bytes);
    EXPECT_EQ(bytes[0], original[256]);
    EXPECT_EQ(bytes[256], original[0]);
    EXPECT_EQ(bytes[255], original[511]);
    EXPECT_EQ(bytes.mid(512), original.mid(512)); // beyond the head: untouched
    permuteHead(bytes);
    EXPECT_EQ(bytes, original);

    // A file shorter than the head exchanges only the pairs it holds.
    QByteArray shortFile("abcdefgh");
    // Byte i changes places with byte i + 256, so eight bytes hold no pair and stay as they are.
    permuteHead(shortFile);
    EXPECT_EQ(shortFile, QByteArray("abcdefgh"));
}

TEST(JLPTDataFormat, WrittenFileReadsBackItsLinesAndCounts)
{
    const QByteArray permuted
        = buildDataFile(jlptTestLines(), kJLPTTestCounts, DataFileHead::Permuted).value();
    QByteArray plain = permuted;
    permuteHead(plain);
    // Exchanging the head is the sole difference between the two forms of the file.
    EXPECT_EQ(plain, plainTestFile());
    EXPECT_NE(permuted.left(512), plain.left(512)); // the shipped head is not a gzip header

    const std::optional<JLPTTrailer> trailer = readTrailer(spanOf(plain));
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->wordCount, 300);
    EXPECT_EQ(trailer->levelCounts, kJLPTTestCounts);
    ASSERT_EQ(trailer->lineLengths.size(), 300u);
    const std::optional<QByteArray> lines = inflateDataStream(spanOf(plain), *trailer);
    ASSERT_TRUE(lines);
    QByteArray expected;
    uint8_t greatest = 0;
    for (const QByteArray& line : jlptTestLines()) {
        expected += line + '\r';
        // A stored length counts the CR after the line, hence the 1 added here and below.
        greatest = std::max<uint8_t>(greatest, static_cast<uint8_t>(line.size() + 1));
    }
    EXPECT_EQ(*lines, expected);
    EXPECT_EQ(trailer->greatestLength, greatest);
    EXPECT_EQ(trailer->lineLengths[0], jlptTestLines()[0].size() + 1);

    // The lines run from the last level index to the first: index 3 starts at 0, index 2 at 90,
    // index 1 at 170 and index 0 at 240 of 300.
    EXPECT_EQ(levelStartsOf(kJLPTTestCounts), (JLPTData::LevelCounts { 240, 170, 90, 0 }));
}

TEST(JLPTDataFormat, WriterRefusesLinesItCannotStore)
{
    const std::vector<QByteArray> one { "a\tb\tc" };
    struct Case {
        const char* what;
        std::vector<QByteArray> lines;
        JLPTData::LevelCounts counts;
    };
    // The negative count is paired with a 2 so that the sum is 1, the number of lines; adding up
    // alone would let it pass.
    const Case cases[] = {
        { "counts short of the lines", one, { 0, 0, 0, 0 } },
        { "counts past the lines", one, { 1, 0, 0, 1 } },
        { "a negative count", one, { -1, 0, 0, 2 } },
        { "an empty line", { QByteArray() }, { 0, 0, 0, 1 } },
        { "a CR inside", { "a\rb" }, { 0, 0, 0, 1 } },
        { "a line over 126 bytes", { QByteArray(127, 'x') }, { 0, 0, 0, 1 } },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(buildDataFile(c.lines, c.counts, DataFileHead::Plain)) << c.what;
    // The longest line allowed: 126 bytes, or 127 with its CR.
    const std::vector<QByteArray> longest { QByteArray(126, 'x') };
    EXPECT_TRUE(buildDataFile(longest, { 0, 0, 0, 1 }, DataFileHead::Plain));
}

TEST(JLPTDataFormat, MalformedTrailersAreRefused)
{
    const QByteArray good = plainTestFile();
    // The word count is followed by five more bytes, and the four level counts take the 16 bytes
    // before it.
    const qsizetype wordCountAt = good.size() - kWordCountFromEnd;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QByteArray countsDoNotAddUp = good;
    // The level counts still add up to 300.
    putLittleEndian32(countsDoNotAddUp, wordCountAt, 301);
    QByteArray runsPastTheFile = good;
    // Level index 0 gets the same million and the others 0, so the counts agree and the size of
    // the file is what gives the trailer away.
    putLittleEndian32(runsPastTheFile, wordCountAt, 1000000);
    putLittleEndian32(runsPastTheFile, wordCountAt - 16, 1000000); // level index 0 agrees
    putLittleEndian32(runsPastTheFile, wordCountAt - 16 + 12, 0);
    putLittleEndian32(runsPastTheFile, wordCountAt - 16 + 8, 0);
    putLittleEndian32(runsPastTheFile, wordCountAt - 16 + 4, 0);
    QByteArray overflowingCounts = good;
    // Four times 0x40000000 is 2 to the power of 32, which is 0 in 32 bits and would match the
    // word count of 0 set below.
    for (int level = 0; level < 4; ++level)
        putLittleEndian32(overflowingCounts, wordCountAt - 16 + 4 * level, 0x40000000);
    putLittleEndian32(overflowingCounts, wordCountAt, 0);
    QByteArray noTag = good;
    noTag[noTag.size() - 1] = 'X';
    const Case cases[] = {
        { "counts that do not add up", countsDoNotAddUp },
        { "a trailer running past the file", runsPastTheFile },
        { "counts adding up only by overflow", overflowingCounts },
        { "no tag", noTag },
        { "cut in the trailer", good.left(good.size() - 3) },
        { "only a trailer's tail", good.right(JLPTData::kTrailerTailBytes) },
        { "empty", QByteArray() },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(readTrailer(spanOf(c.bytes))) << c.what;

    // A stream cut short does not inflate.
    const std::optional<JLPTTrailer> trailer = readTrailer(spanOf(good));
    ASSERT_TRUE(trailer);
    // A copy of a good trailer with half the stream size, so the compressed data ends too early.
    JLPTTrailer cut = *trailer;
    cut.streamBytes /= 2;
    EXPECT_FALSE(inflateDataStream(spanOf(good), cut));
    // Nor does one that holds more than its line lengths say: a few bytes of stream could
    // otherwise inflate to gigabytes.
    JLPTTrailer shortLines = *trailer;
    // Without the last length the stream holds one line more than the trailer accounts for.
    shortLines.lineLengths.pop_back();
    EXPECT_FALSE(inflateDataStream(spanOf(good), shortLines));
    // The unchanged trailer works on the same bytes, so the two refusals above come from the
    // changes made to it.
    EXPECT_TRUE(inflateDataStream(spanOf(good), *trailer));
}

// The data file was rewritten on every open and close: a crash left it plain, and a read-only
// install could not be read at all. It is now read in memory only.
TEST(JLPTDataFile, ReadsNeverChangeTheFileAndWorkFromAReadOnlyFolder)
{
    const TempDir dir;
    const std::filesystem::path folder = dir.path() / "share";
    const std::filesystem::path data = writeJLPTTestFiles(folder);
    const std::string before = readFile(data);
    // Write permission goes after the files are in place; from here on nothing can be created or
    // replaced in the folder.
    std::filesystem::permissions(folder,
        std::filesystem::perms::owner_write | std::filesystem::perms::group_write
            | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove);
    std::filesystem::permissions(
        data, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);

    JLPTFile file(data.string());
    // Exchanging the head twice undoes it, so an exchange left over from one read would spoil the
    // next one.
    for (int read = 0; read < 1000; ++read) {
        const QByteArray* lines = file.open();
        ASSERT_NE(lines, nullptr) << "read " << read;
        ASSERT_TRUE(lines->startsWith(jlptTestLines()[0] + '\r'));
        file.close();
    }
    JLPT jlpt(jlptFolderOf(folder));
    EXPECT_EQ(jlpt.WordCount(), 300);
    EXPECT_EQ(jlpt.getJLPTWordString(0, 59), yomira::test::jlptTestLine(299));
    EXPECT_EQ(readFile(data), before);

    // Removing the files needs write permission on their folder, so it is given back before the
    // temporary folder goes.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

TEST(JLPTDataFile, OpenAndCloseOutOfTurnAreLoggedAndHarmless)
{
    const TempDir dir;
    JLPTFile file(writeJLPTTestFiles(dir.path()).string());
    const MessageCapture messages;
    const QByteArray* first = file.open();
    ASSERT_NE(first, nullptr);
    // The second open is logged but still answers with the lines already held.
    EXPECT_EQ(file.open(), first);
    file.close();
    // Opens are not counted: the first close ended the reading despite two opens, so this one
    // finds the file closed and is logged.
    file.close();
    EXPECT_EQ(messages.lines(),
        QStringList({ u"JLPTFile::open () Error: File was  open"_s,
            u"JLPTFile::close () Error: File was not open"_s }));
    EXPECT_FALSE(file.isOpen());
}

// Bad data files: the dictionary has no words, every read answers nothing, and one log line
// names the file.
TEST(JLPTDataFile, AMalformedFileLeavesTheDictionaryEmpty)
{
    const TempDir dir;
    const std::filesystem::path data = writeJLPTTestFiles(dir.path());
    QByteArray bytes = plainTestFile();
    // One less than the 300 words of the level counts, which makes the trailer contradict itself.
    putLittleEndian32(bytes, bytes.size() - kWordCountFromEnd, 299);
    // The file is stored with its head exchanged, so the fault must be in the count alone.
    permuteHead(bytes);
    writeFile(data, bytes.toStdString());

    // The capture starts before the dictionary is made, since its constructor is what reads the
    // file and logs.
    const MessageCapture messages;
    JLPT jlpt(jlptFolderOf(dir.path()));
    EXPECT_EQ(messages.lines().filter(QString::fromStdString(data.string())).size(), 1)
        << messages.lines().join(u'\n').toStdString();
    // The path is empty because no file is in use, while HasDataFilePath() still answers true.
    EXPECT_TRUE(jlpt.DataFilePath().empty());
    EXPECT_TRUE(jlpt.HasDataFilePath());
    EXPECT_EQ(jlpt.WordCount(), 0);
    QByteArray word, rest;
    EXPECT_EQ(jlpt.getJLPTWord(3, 0, word, rest), -1);
    EXPECT_FALSE(jlpt.getJLPTWordString(3, 0));
    EXPECT_FALSE(jlpt.WordString(0));
    EXPECT_EQ(jlpt.FindWord(u"食べる"_s), -1);
    EXPECT_FALSE(jlpt.FindEntries(u"食べる"_s, nullptr, nullptr).hasRows());
    // Filled beforehand, so that the empty string below shows that the call wrote the terminator
    // even with no lines to give.
    char buffer[64] = "x";
    EXPECT_EQ(jlpt.ReadWordLines(0, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(jlpt.FilterWords(JLPTFilter { 1, 1, 1, 0, 0, 0, 1, 1, 1, 1 }), 0);
    EXPECT_FALSE(jlpt.FetchWords(JLPTFilter { 1, 1, 1, 0, 0, 0, 1, 1, 1, 1 }, 3));
}
