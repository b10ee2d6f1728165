/*
 * Unpacks bzip2 data to files and to a fixed buffer and checks the content and the result codes.
 * sampleText supplies most of the input, which is packed by compressBzip2 or by the installed
 * bzip2 program, and readAll fetches what was written. The file unpackers return 4 for a complete
 * stream, a negative code for damaged data or an unusable target, and 0 when the archive itself is
 * missing; bzip2DecompressBlock returns a byte count instead.
 */
#include "util/files/Bzip2Data.h"

#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QByteArray readAll(const fs::path& path)
{
    QFile file(qpath(path));
    // An unreadable file and an empty one both give an empty array, so tests of empty output must
    // check existence and size separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text of several output chunks, varied enough not to pack to almost nothing.
QByteArray sampleText()
{
    QByteArray text;
    // Multiplying by 7919 modulo 100003 scatters the numbers: i = 1 gives 7919, i = 13 gives 2944.
    // The loop stops after the first line that reaches 100000 bytes, so the text ends on a whole
    // line.
    for (int i = 0; text.size() < 100000; ++i)
        text += "line " + QByteArray::number(i * 7919 % 100003) + "\tかな漢字 entry\n";
    return text;
}

TEST(Bzip2Data, ArchiveFromTheBzip2ToolUnpacksByteIdenticalIntoNewFolders)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("bzip2"));
    if (tool.isEmpty())
        GTEST_SKIP() << "the bzip2 program is not installed";
    yomira::test::TempDir dir;
    const QByteArray original = sampleText();
    yomira::test::writeFile(dir.file("dict.txt"), original.toStdString());
    ASSERT_EQ(
        yomira::test::runProgram(tool, { QStringLiteral("-k"), qpath(dir.file("dict.txt")) }).exitCode,
        0);

    // Neither folder exists yet; the unpacker has to create both before it can open the target.
    const fs::path target = dir.file("new/deeper/dict.txt");
    EXPECT_EQ(BZIP::decompressBzip2File(qpath(dir.file("dict.txt.bz2")), qpath(target)), 4);
    EXPECT_EQ(readAll(target), original);
}

TEST(Bzip2Data, PackedDataRoundTripsAndEmptyDataStaysEmpty)
{
    yomira::test::TempDir dir;
    const QByteArray original = sampleText();
    const std::optional<QByteArray> packed = BZIP::compressBzip2(original);
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->startsWith("BZh5")); // block size 5
    EXPECT_EQ(BZIP::decompressBzip2ToPath(*packed, qpath(dir.file("out.txt"))), 4);
    EXPECT_EQ(readAll(dir.file("out.txt")), original);

    const std::optional<QByteArray> empty = BZIP::compressBzip2({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(BZIP::decompressBzip2ToPath(*empty, qpath(dir.file("empty.txt"))), 4);
    EXPECT_TRUE(fs::exists(dir.file("empty.txt")));
    EXPECT_EQ(fs::file_size(dir.file("empty.txt")), 0u);
}

TEST(Bzip2Data, DamagedInputEndsWithANegativeResult)
{
    yomira::test::TempDir dir;
    const QByteArray packed = *BZIP::compressBzip2(sampleText());

    // A download cut short: the unpacker waits for input that never comes.
    EXPECT_EQ(
        BZIP::decompressBzip2ToPath(packed.left(packed.size() / 2), qpath(dir.file("cut"))), -7);
    EXPECT_EQ(
        BZIP::decompressBzip2ToPath(packed.left(packed.size() - 1), qpath(dir.file("cut1"))), -7);
    EXPECT_EQ(BZIP::decompressBzip2ToPath({}, qpath(dir.file("nothing"))), -7);

    EXPECT_LT(BZIP::decompressBzip2ToPath("plain text, not bzip2", qpath(dir.file("plain"))), 0);
    // The target is created before the data proves bad, so a failed call can leave an empty file
    // behind.
    EXPECT_EQ(fs::file_size(dir.file("plain")), 0u);

    QByteArray corrupt = packed;
    // Flipping bits keeps the length, so this failure comes from the content and not from missing
    // input.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
    EXPECT_LT(BZIP::decompressBzip2ToPath(corrupt, qpath(dir.file("corrupt"))), 0);
}

TEST(Bzip2Data, PathFailuresGiveIoError)
{
    yomira::test::TempDir dir;
    const QByteArray packed = *BZIP::compressBzip2("x");
    yomira::test::writeFile(dir.file("file"), "");
    EXPECT_EQ(BZIP::decompressBzip2ToPath(packed, qpath(dir.file("file/sub/out"))), -6);
    EXPECT_FALSE(fs::exists(dir.file("file/sub")));
    EXPECT_EQ(BZIP::decompressBzip2ToPath(packed, QString()), -6);
    EXPECT_EQ(BZIP::decompressBzip2ToPath(packed, qpath(dir.path())), -6); // a folder
    // A missing archive gives 0, not a negative code, so callers must compare with 4 to detect
    // success.
    EXPECT_EQ(BZIP::decompressBzip2File(qpath(dir.file("missing.bz2")), qpath(dir.file("o"))), 0);
}

TEST(Bzip2Data, PreviewUnpacksTheBeginningIntoTheCallersBuffer)
{
    yomira::test::TempDir dir;
    const QByteArray original = sampleText().left(3000); // its whole block fits in 4096 bytes
    yomira::test::writeFile(dir.file("d.bz2"), BZIP::compressBzip2(original)->toStdString());
    const std::string path = dir.file("d.bz2").string();

    char buffer[300];
    const int length = bzip2DecompressBlock(path.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(sizeof buffer));
    EXPECT_EQ(QByteArray(buffer, length), original.left(length));

    // A block larger than 4096 packed bytes cannot be unpacked from its beginning.
    yomira::test::writeFile(dir.file("big.bz2"), BZIP::compressBzip2(sampleText())->toStdString());
    // compressBzip2 uses blocks of up to 500,000 bytes, so this text of about 100,000 bytes forms
    // a single block, and the start of the file holds no complete one.
    EXPECT_LT(bzip2DecompressBlock(dir.file("big.bz2").c_str(), buffer, sizeof buffer), 2);

    EXPECT_EQ(bzip2DecompressBlock(dir.file("missing").c_str(), buffer, sizeof buffer), 0);
    yomira::test::writeFile(dir.file("plain"), "not compressed");
    EXPECT_LT(bzip2DecompressBlock(dir.file("plain").c_str(), buffer, sizeof buffer), 2);
    EXPECT_EQ(bzip2DecompressBlock(path.c_str(), buffer, 0), 0);
}

} // namespace
