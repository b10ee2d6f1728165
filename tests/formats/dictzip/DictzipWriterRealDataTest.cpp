/*
 * Compresses a real dictionary with dictzipFile and checks the archive with several independent
 * readers. The original is unpacked into a temporary folder and written again, then the header is
 * read field by field. After that zcat, the dictzip program and DZFile each have to give back the
 * same bytes. The test is skipped when the data file or the dictzip program is not found.
 */
#include "formats/dictzip/DictzipWriter.h"

#include <filesystem>
#include <random>
#include <string>

#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>
#include <zlib.h>

#include "DictzipFixture.h"
#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include "util/files/DZFile.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace yomira::test;

// The program's standard output; empty when it could not run or failed.
QByteArray output(const QString& program, const QStringList& arguments)
{
    const ProgramRun run
        = runProgram(QStandardPaths::findExecutable(program), arguments, 120'000);
    return run.exitCode == 0 ? QByteArray::fromStdString(run.out) : QByteArray();
}

// Debian's freedict-jpn-eng data, uncompressed and written again through the writer.
TEST(DictzipWriterRealData, DebianToolsReadWhatItWrites)
{
    const auto source = realDataFile("freedict-jpn-eng.dict.dz");
    if (!source)
        GTEST_SKIP() << "real data file \"freedict-jpn-eng.dict.dz\" is missing: run "
                        "scripts/setup.sh to install it";
    if (QStandardPaths::findExecutable(QStringLiteral("dictzip")).isEmpty())
        GTEST_SKIP() << "the program \"dictzip\" is missing: run scripts/setup.sh to install it";
    TempDir dir;
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer around the deflate
    // data.
    const std::string content = inflateBytes(readFile(*source), 16 + MAX_WBITS);
    const std::string input = dir.file("freedict-jpn-eng.dict").string();
    writeFile(input, content);
    ASSERT_EQ(dictzipFile(input.c_str()), 0);
    const std::string dz = readFile(input + ".dz");

    struct stat info { };
    // The modification time is taken after compressing, so this also needs the input to be still
    // there with its time unchanged.
    ASSERT_EQ(::stat(input.c_str(), &info), 0);
    EXPECT_EQ(getLittleEndian16(dz, 4) | (getLittleEndian16(dz, 6) << 16),
        static_cast<uint32_t>(info.st_mtime));
    EXPECT_EQ(getLittleEndian16(dz, kDictzipChunkLengthAt), 58315u);
    const unsigned chunks = getLittleEndian16(dz, kDictzipChunkCountAt);
    // Rounds up: 58315 bytes make one chunk, 58316 make two.
    EXPECT_EQ(chunks, (content.size() + 58314) / 58315);
    // The size table takes two bytes per chunk and the stored name follows it directly. The 22
    // bytes are the 21 characters of the name and its closing NUL.
    EXPECT_EQ(
        dz.substr(kDictzipChunkSizesAt + 2 * chunks, 22), std::string("freedict-jpn-eng.dict", 22));

    // zcat, dictzip -l and dictzip -d on a copy.
    EXPECT_TRUE(output(QStringLiteral("zcat"), { QString::fromStdString(input + ".dz") })
        == QByteArray::fromStdString(content));
    // Takes the second line of the listing, below the column titles, and drops the padding between
    // columns. value() gives an empty string for a missing line or field, so a failed run ends in
    // a mismatch, not an access out of range.
    const QStringList listing
        = QString::fromUtf8(output(QStringLiteral("dictzip"),
                                { QStringLiteral("-l"), QString::fromStdString(input + ".dz") }))
              .split(u'\n')
              .value(1)
              .split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(listing.value(6), QString::number(chunks)) << listing.join(u' ').toStdString();
    std::filesystem::create_directories(dir.file("copy"));
    // Unpacked in a folder of its own, so that dictzip -d works beside the copy and leaves alone
    // the .dz that DZFile opens below.
    const std::string copy = dir.file("copy/freedict-jpn-eng.dict.dz").string();
    std::filesystem::copy_file(input + ".dz", copy);
    output(QStringLiteral("dictzip"), { QStringLiteral("-d"), QString::fromStdString(copy) });
    EXPECT_TRUE(readFile(dir.file("copy/freedict-jpn-eng.dict")) == content);

    // DZFile reads 200 random ranges as the input holds them.
    DZFile file(true);
    ASSERT_GE(file.Open((input + ".dz").c_str(), O_RDONLY), 0);
    // A fixed seed gives the same ranges on every run.
    std::mt19937 random(43);
    for (int i = 0; i < 200; ++i) {
        // The offset lies inside the content, but offset plus length may pass its end. A length of
        // up to 100000 can touch three chunks.
        const size_t offset = random() % content.size();
        const size_t length = 1 + random() % 100'000;
        std::string range(length, '\0');
        const int64_t got
            = file.dread(static_cast<int64_t>(offset), range.data(), static_cast<int64_t>(length));
        ASSERT_GE(got, 0);
        // Near the end the read comes back short, and substr cuts the expected text at the same
        // place.
        EXPECT_TRUE(range.substr(0, static_cast<size_t>(got)) == content.substr(offset, length))
            << offset << "+" << length;
    }
}

} // namespace
