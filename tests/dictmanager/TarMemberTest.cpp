/*
 * Checks tar reading from single fields up to whole archives: header checksums, octal numbers, the
 * file name made from a folder, then finding a dictionary member and extracting it. The tar tool
 * packs real files, while RawTar supplies a header whose bytes can be altered. The search yields a
 * data offset and extraction starts from that offset, so the two run in this order on the same
 * archive.
 */
#include "dictmanager/install/TarMember.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "RawTar.h"
#include "support/TestSupport.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

// The text has exactly the given number of bytes, its last 8 being the closing tag and newline.
// For 1234 the loop runs to 1235 and the resize cuts that to 1226, through the last entry. A size
// below 8 would wrap around in the subtraction.
std::string xdxfOfSize(size_t size)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xdxf>";
    while (text.size() < size - 8)
        text += "<ar>x</ar>";
    text.resize(size - 8, ' ');
    return text + "</xdxf>\n";
}

} // namespace

// Headers of every format the tools write are told by their checksum; text, binary data and the
// closing zero blocks are not.
TEST(TarMember, HeadersAreToldByTheirChecksum)
{
    TempDir work;
    writeFile(work.file("words.txt"), "cat\tkoshka\n");
    const QStringList formats { "--format=ustar", "--format=gnu", "--format=v7", "--format=pax" };
    for (const QString& format : formats) {
        const fs::path tar = work.file("words-" + format.mid(9).toStdString() + ".tar");
        ASSERT_TRUE(makeTar(tar, work.path(), { "words.txt" }, { format }));
        EXPECT_TRUE(isTarHeader(readFile(tar))) << format.toStdString();
    }
    RawTar raw;
    raw.add("d/words.txt", "cat\tkoshka\n");
    std::string header = raw.bytes().substr(0, 512);
    EXPECT_TRUE(isTarHeader(header));
    header[0] = 'D';
    EXPECT_FALSE(isTarHeader(header)) << "a changed byte";
    std::string signedSum = raw.bytes().substr(0, 512);
    signedSum[100] = '\xE0'; // the signed sum is 512 lower than the unsigned one
    // The checksum is taken with its own field counted as eight spaces, so the field is blanked
    // before summing.
    signedSum.replace(148, 8, std::string(8, ' '));
    int64_t sum = 0;
    for (const char c : signedSum)
        sum += static_cast<signed char>(c);
    char field[8];
    std::snprintf(field, sizeof field, "%06llo", static_cast<long long>(sum));
    // Six octal digits and the zero from snprintf fill seven bytes; the eighth keeps its space.
    signedSum.replace(148, 7, std::string(field, 7));
    EXPECT_TRUE(isTarHeader(signedSum)) << "summed signed, as old tools did";

    // A zero block sums to 256, its checksum field counting as spaces, yet that field reads 0. The
    // third case is one byte short of a block.
    EXPECT_FALSE(isTarHeader(std::string(512, '\0')));
    EXPECT_FALSE(isTarHeader(std::string(512, ' ')));
    EXPECT_FALSE(isTarHeader(std::string(511, '0')));
    std::string text;
    while (text.size() < 512)
        text += "cat\tkoshka\ndog\tsobaka\n";
    EXPECT_FALSE(isTarHeader(text));
}

TEST(TarMember, OctalFieldsSkipEverythingButDigits)
{
    // The first field holds octal 2322, which is 1234. In "89" neither character is an octal
    // digit, so nothing is left to read, and thirty sevens need 90 bits, so the value stops at
    // INT64_MAX.
    const struct {
        std::string field;
        int64_t value;
    } cases[] = { { std::string(" 0002322\0", 9), 1234 }, { "00000000000", 0 }, { "", 0 },
        { "12 34x5\xFF", 012345 }, { "89", 0 }, { std::string(30, '7'), INT64_MAX } };
    for (const auto& c : cases)
        EXPECT_EQ(readTarOctal(c.field), c.value) << c.field;
    EXPECT_FALSE(parseTarHeader(std::string(511, '0')));
}

TEST(TarMember, TheFolderNameIsOnePlainFileName)
{
    // A null name means the folder is refused: empty, a dot name, one with either slash, or one
    // with a control character.
    const struct {
        const char* folder;
        const char* name;
    } cases[] = { { "eng-rus", "eng-rus.xdxf" }, { "comn_dictd04", "comn_dictd04.xdxf" },
        { "", nullptr }, { ".", nullptr }, { "..", nullptr }, { "../evil", nullptr },
        { "a/b", nullptr }, { "a\\b", nullptr }, { "tab\there", nullptr } };
    for (const auto& c : cases) {
        const std::optional<std::string> name = xdxfFileNameOfFolder(c.folder);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << c.folder;
        if (name && c.name) {
            EXPECT_EQ(*name, c.name);
        }
    }
}

TEST(TarMember, AMemberIsExtractedWholeWithItsTimeAndNoFurther)
{
    TempDir work;
    fs::create_directories(work.file("eng-rus"));
    const std::string xdxf = xdxfOfSize(1234);
    writeFile(work.file("eng-rus/dict.xdxf"), xdxf);
    writeFile(work.file("eng-rus/README"), "after the member\n");
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1'100'000'000);
    {
        // Opened for reading and writing, which keeps the content, because Qt sets the time on an
        // open file. The block closes it before tar reads it.
        QFile member(qpath(work.file("eng-rus/dict.xdxf")));
        ASSERT_TRUE(member.open(QIODevice::ReadWrite));
        ASSERT_TRUE(member.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const fs::path tar = work.file("eng-rus.tar");
    ASSERT_TRUE(makeTar(tar, work.path(), { "eng-rus/dict.xdxf", "eng-rus/README" }));

    const XdxfTarMember member = findXdxfTarMember(qpath(tar));
    EXPECT_EQ(member.name, "eng-rus.xdxf");
    // One header block comes before the data. Extraction gets no size or time from the caller, so
    // both must come from that header.
    EXPECT_EQ(member.dataOffset, 512);
    const fs::path out = work.file("Dicts-eng-rus.xdxf");
    ASSERT_TRUE(extractTarMember(qpath(tar), qpath(out), member.dataOffset));
    EXPECT_EQ(readFile(out), xdxf) << "exactly 1234 bytes, nothing of the next member";
    EXPECT_EQ(QFileInfo(qpath(out)).lastModified(), stamp);

    // Cut inside the member: no file, and one there before stays as it was.
    const std::string cut = readFile(tar).substr(0, 1024);
    // 1024 bytes leave the header and 512 of the member's 1234 bytes.
    writeFile(tar, cut);
    writeFile(out, "installed before");
    EXPECT_FALSE(extractTarMember(qpath(tar), qpath(out), member.dataOffset));
    EXPECT_EQ(readFile(out), "installed before");
    EXPECT_FALSE(extractTarMember(qpath(tar), qpath(out), 100)) << "no header before the data";
}

TEST(TarMember, TheScanStopsAfter32000BytesAndAtRefusedNames)
{
    TempDir work;
    fs::create_directories(work.file("eng-rus"));
    writeFile(work.file("eng-rus/dict.xdxf"), xdxfOfSize(600));
    // Headers and data fill whole 512-byte blocks. A filler of 30000 takes 30208 after its header,
    // so the dictionary's data starts at 31232, within the limit; one of 31500 takes 31744 and
    // moves it to 32768, past the limit.
    const struct {
        size_t fillerSize; // a member before the dictionary's
        bool found;
    } cases[] = { { 0, true }, { 30000, true }, { 31500, false }, { 40000, false } };
    for (const auto& c : cases) {
        std::vector<std::string> members;
        if (c.fillerSize > 0) {
            writeFile(work.file("filler"), std::string(c.fillerSize, 'f'));
            members.push_back("filler");
        }
        members.push_back("eng-rus/dict.xdxf");
        const fs::path tar = work.file("t" + std::to_string(c.fillerSize) + ".tar");
        ASSERT_TRUE(makeTar(tar, work.path(), members));
        const XdxfTarMember member = findXdxfTarMember(qpath(tar));
        // Offset 0 stands for "not found": a found member has at least its header before its data.
        EXPECT_EQ(member.dataOffset != 0, c.found) << c.fillerSize << " " << member.dataOffset;
        EXPECT_LE(member.dataOffset, kXdxfMemberScanLimit);
    }

    // The folder name leaves the Dicts folder: refused.
    std::string tar = readFile(work.file("t0.tar"));
    tar.replace(tar.find("eng-rus/dict.xdxf"), 17, "../evil/dict.xdxf");
    QByteArray bytes = QByteArray::fromStdString(tar);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(findXdxfTarMember(buffer).dataOffset, 0);
    EXPECT_EQ(findXdxfTarMember(QStringLiteral("/nonexistent/x.tar")).dataOffset, 0);
}
