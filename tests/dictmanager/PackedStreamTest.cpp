#include "dictmanager/install/PackedStream.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ArchiveTools.h"
#include "support/TestSupport.h"
#include "util/files/FileManagerUtils.h"

using namespace yomira::test;
namespace fs = std::filesystem;

namespace {

struct Packer {
    const char* tool;
    const char* extension;
    StreamPacking packing;
};

constexpr Packer kPackers[] = {
    { "gzip", ".gz", StreamPacking::Gzip },
    { "bzip2", ".bz2", StreamPacking::Bzip2 },
    { "xz", ".xz", StreamPacking::Xz },
};

// The bytes the tool packs the text into.
std::string packedBy(const Packer& packer, const std::string& text)
{
    TempDir work;
    writeFile(work.file("text"), text);
    EXPECT_TRUE(packFile(work.file("text"), QString::fromLatin1(packer.tool)));
    return readFile(work.file(std::string("text") + packer.extension));
}

} // namespace

// Each packing unpacks to the very bytes its tool packed, in one stream or in several one after
// another (as parallel packers write them), and its head is the text's beginning. A stream cut
// short or damaged unpacks to nothing, and an earlier file at the target stays as it was.
TEST(PackedStream, UnpacksWhatTheToolsPackedAndNothingOfADamagedStream)
{
    // Over 900 kB: more than one bzip2 block.
    std::string text;
    for (int line = 0; text.size() < 1200000; ++line)
        text += "word" + std::to_string(line) + "\tgloss " + std::to_string(line * 7919 % 10007)
            + "\n";
    TempDir work;
    const QString target = qpath(work.file("unpacked"));
    for (const Packer& packer : kPackers) {
        SCOPED_TRACE(packer.tool);
        const std::string packed = packedBy(packer, text);
        const fs::path source = work.file(std::string("text") + packer.extension);
        writeFile(source, packed);
        EXPECT_EQ(streamPackingOf(qpath(source)), packer.packing);
        EXPECT_EQ(streamPackingOfName(qpath(source)), packer.packing);
        EXPECT_EQ(unpackStream(qpath(source), packer.packing, target, INT64_MAX),
            UnpackOutcome::Unpacked);
        EXPECT_TRUE(readFile(work.file("unpacked")) == text);
        EXPECT_EQ(unpackedHead(qpath(source), packer.packing, 40),
            QByteArray::fromStdString(text.substr(0, 40)));

        writeFile(source, packed + packed);
        EXPECT_EQ(unpackStream(qpath(source), packer.packing, target, INT64_MAX),
            UnpackOutcome::Unpacked);
        EXPECT_TRUE(readFile(work.file("unpacked")) == text + text) << "both streams";

        std::string flipped = packed;
        flipped[flipped.size() / 2] = static_cast<char>(~flipped[flipped.size() / 2]);
        const struct {
            const char* what;
            std::string bytes;
        } damaged[] = {
            { "cut in half", packed.substr(0, packed.size() / 2) },
            { "its last byte missing", packed.substr(0, packed.size() - 1) },
            { "a byte changed", flipped },
        };
        for (const auto& d : damaged) {
            writeFile(work.file("unpacked"), "earlier");
            writeFile(source, d.bytes);
            EXPECT_EQ(unpackStream(qpath(source), packer.packing, target, INT64_MAX),
                UnpackOutcome::Damaged)
                << d.what;
            EXPECT_EQ(readFile(work.file("unpacked")), "earlier") << d.what;
        }
        fs::remove(source);
    }
    EXPECT_EQ(folderEntryNames(work.path()), std::vector<std::string> { "unpacked" });
    EXPECT_EQ(streamPackingOf(target), std::nullopt) << "plain text";
}

// A stream that unpacks to more than the limit, as a decompression bomb does, stops there and
// leaves nothing; one that unpacks to the limit exactly is whole. The limit of a folder leaves
// half its room free.
TEST(PackedStream, NoMoreThanTheLimitIsUnpacked)
{
    const std::string zeros(4 << 20, '\0');
    TempDir work;
    const QString target = qpath(work.file("unpacked"));
    for (const Packer& packer : kPackers) {
        SCOPED_TRACE(packer.tool);
        const fs::path source = work.file(std::string("zeros") + packer.extension);
        writeFile(source, packedBy(packer, zeros));
        const auto size = static_cast<qint64>(zeros.size());
        EXPECT_EQ(
            unpackStream(qpath(source), packer.packing, target, size - 1), UnpackOutcome::TooLarge);
        EXPECT_FALSE(fs::exists(work.file("unpacked")));
        EXPECT_EQ(
            unpackStream(qpath(source), packer.packing, target, size), UnpackOutcome::Unpacked);
        EXPECT_EQ(fs::file_size(work.file("unpacked")), zeros.size());
        fs::remove(work.file("unpacked"));
        fs::remove(source);
    }
    EXPECT_TRUE(folderEntryNames(work.path()).empty());
    const qint64 limit = FileManagerAdditions::unpackingRoom(qpath(work.path()));
    EXPECT_GT(limit, 0);
    EXPECT_LE(limit, qint64(16) << 30);
}

// What cannot be read or written is told apart from a damaged stream; a pipe is never opened.
TEST(PackedStream, SourcesAndTargetsThatFail)
{
    TempDir work;
    writeFile(work.file("words.xz"), packedBy(kPackers[2], "cat\tkoshka\n"));
    ASSERT_TRUE(runTool(QStringLiteral("mkfifo"), { qpath(work.file("pipe.bz2")) }));
    const QString target = qpath(work.file("unpacked"));
    EXPECT_EQ(unpackStream(qpath(work.file("missing.xz")), StreamPacking::Xz, target, INT64_MAX),
        UnpackOutcome::CannotOpenSource);
    EXPECT_EQ(unpackStream(qpath(work.file("pipe.bz2")), StreamPacking::Bzip2, target, INT64_MAX),
        UnpackOutcome::CannotOpenSource);
    EXPECT_EQ(streamPackingOf(qpath(work.file("pipe.bz2"))), std::nullopt);
    EXPECT_EQ(unpackStream(qpath(work.file("words.xz")), StreamPacking::Xz,
                  qpath(work.file("no-folder/unpacked")), INT64_MAX),
        UnpackOutcome::CannotCreateTarget);
    EXPECT_EQ(unpackStream(qpath(work.file("words.xz")), StreamPacking::Bzip2, target, INT64_MAX),
        UnpackOutcome::Damaged)
        << "no stream of that packing";
    EXPECT_FALSE(fs::exists(work.file("unpacked")));
}
