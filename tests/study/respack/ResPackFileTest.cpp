/*
 * Builds resource packs in memory, writes them to a temporary folder and checks what ResPackFile
 * gives back for a name: the exact bytes, or no buffer. Expected bytes are generated again by name
 * instead of being stored. The table of broken packs changes header words, directory offsets or an
 * index record before the pack reaches the disk, and where a row names a log line, the captured
 * log must hold it. The last two tests probe the limits on name length and member length from both
 * sides.
 */
#include "study/respack/ResPackFile.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "study/respack/ResPackBuilder.h"
#include "support/MessageCapture.h"
#include "support/TestSupport.h"

using namespace yomira::test;

namespace {

// A dozen members whose bytes tell them apart, NULs and high bytes included; byte-wise they
// sort "Bell.wav" < "a.mp3" < ... < "z.mp3" < "é.mp3".
std::vector<PackMember> dozenMembers()
{
    std::vector<PackMember> members;
    const char* names[] = { "a.mp3", "b.mp3", "Bell.wav", "bell.wav", "c.mp3", "d.ogg", "e.mp3",
        "f.mp3", "g.mp3", "h.mp3", "z.mp3", "\xC3\xA9.mp3" };
    int number = 0;
    for (const char* name : names) {
        // Sizes run from 50 bytes to 50 + 37 * 11 = 457, no two alike, so a wrong length shows as
        // well as a wrong start.
        std::string bytes(50 + 37 * number, '\0');
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<char>((number * 31 + k * 7) % 256);
        members.push_back({ name, bytes });
        ++number;
    }
    return members;
}

// Index records at the 5th and 9th member ("c.mp3", "g.mp3"): four names sort before the first
// record and four from the last one to the directory's end.
std::string dozenPack()
{
    // Word 6 is far above the largest member's 457 bytes, so it refuses nothing until a row lowers
    // it.
    return buildResPack(dozenMembers(), { 4, 8 }, 1 << 20);
}

// The position of the member's directory record (its offset word).
size_t directoryRecord(const std::string& pack, const std::string& name)
{
    // The directory comes before the name index, so the first hit behind the 64-byte header is the
    // directory's entry even for c.mp3, which has an index record too. The NUL keeps a name from
    // matching the beginning of a longer one. The name must be in the pack, as a failed find is
    // not checked.
    return pack.find(name + '\0', 64) - 4;
}

std::string memberBytes(const std::string& name)
{
    for (const PackMember& member : dozenMembers())
        if (member.name == name)
            return member.bytes;
    return {};
}

std::string readMember(const std::filesystem::path& pack, const std::string& name)
{
    const std::unique_ptr<ResPackBuffer> buffer
        = ResPackFile(QByteArray::fromStdString(pack.string())).ReadFile(name.c_str());
    return buffer ? buffer->bytes.toStdString() : std::string("<none>");
}

TEST(ResPackFile, EveryMemberReadsByteIdenticalAlsoThroughTheSoundLinksPack)
{
    const TempDir folder;
    const std::string pack = dozenPack();
    writeFile(folder.file("res.pck"), pack);
    const ResPackReader::Installed reader(std::make_shared<const ResPackFileReader>());
    const ResPack seam(QString::fromStdString(folder.file("res.pck").string()));
    for (const PackMember& member : dozenMembers()) {
        SCOPED_TRACE(member.name);
        EXPECT_EQ(readMember(folder.file("res.pck"), member.name), member.bytes);
        const std::unique_ptr<ResPackBuffer> viaSeam
            = seam.ReadFile(QByteArray::fromStdString(member.name));
        ASSERT_TRUE(viaSeam);
        EXPECT_EQ(viaSeam->bytes.toStdString(), member.bytes);
    }
    // The last member runs to the end of the file.
    ResPackFile file(QByteArray::fromStdString(folder.file("res.pck").string()));
    // A directory record holds an offset and a name but no length, so a member's end must come
    // from the next one's start; this one has no next record.
    const ResPackMember last = file.Locate("\xC3\xA9.mp3");
    EXPECT_EQ(last.offset + last.length, pack.size());
}

struct PackCase {
    const char* what;
    // Null leaves the pack as built.
    std::function<void(std::string&)> damage;
    const char* name;
    bool found;
    // With null the log is not looked at; it need not be empty.
    const char* logged; // a line the reader logs, or null
};

TEST(ResPackFile, PacksThatCannotGiveTheMember)
{
    // Word n lies big-endian at byte 4 * n, so word 6 is at byte 24. The change receives the old
    // value, which lets a row shift a word relative to it.
    const auto word = [](size_t number, std::function<uint32_t(uint32_t)> change) {
        return [number, change](std::string& pack) {
            putWord(pack, 4 * number, change(readBigEndian32(pack.data() + 4 * number)));
        };
    };
    const auto set = [](uint32_t value) { return [value](uint32_t) { return value; }; };
    const auto recordOffset
        = [](const char* name, std::function<uint32_t(const std::string&)> value) {
              return [name, value](std::string& pack) {
                  putWord(pack, directoryRecord(pack, name), value(pack));
              };
          };
    // c.mp3 is number 4 and has 50 + 37 * 4 = 198 bytes, so a word 6 of 197 is one too few for it,
    // while b.mp3 with 87 still fits.
    const PackCase cases[] = {
        { "a name not in the pack", nullptr, "x.mp3", false, "fileLen==0 x.mp3" },
        { "names compare case-sensitively", nullptr, "BELL.wav", false, "fileLen==0 BELL.wav" },
        { "both cases are members", nullptr, "Bell.wav", true, nullptr },
        { "word 0 one byte short of the size", word(0, [](uint32_t w) { return w - 1; }), "a.mp3",
            false, "fileLen==0 a.mp3" },
        { "a member longer than word 6", word(6, set(50 + 37 * 4 - 1)), "c.mp3", false,
            "fileLen > maxFileLength in file c.mp3" },
        { "shorter members within word 6", word(6, set(50 + 37 * 4 - 1)), "b.mp3", true, nullptr },
        { "an empty name index", word(4, set(0)), "a.mp3", false, "fileLen==0 a.mp3" },
        { "an offset past the file",
            recordOffset(
                "e.mp3", [](const std::string& pack) { return uint32_t(pack.size() + 100); }),
            "e.mp3", false, "file e.mp3 lies outside the pack" },
        { "a member ending before it starts",
            recordOffset("d.ogg",
                [](const std::string& pack) {
                    // e.mp3 follows d.ogg in the directory, so this start leaves d.ogg a length of
                    // -1.
                    return readBigEndian32(pack.data() + directoryRecord(pack, "e.mp3")) + 1;
                }),
            "d.ogg", false, "fileLen==0 d.ogg" },
        { "a directory after the name index", word(1, [](uint32_t) { return 0x7fffffff; }), "a.mp3",
            false, "fileLen==0 a.mp3" },
        { "a directory inside the header", word(1, set(8)), "a.mp3", false, nullptr },
        { "a name index past the file", word(2, set(0x7fffffff)), "a.mp3", false, nullptr },
        // The search keeps the bounds it had: the whole directory, scanned safely.
        { "an index record outside the directory",
            [](std::string& pack) { putWord(pack, readBigEndian32(pack.data() + 8), 0xfffffff0); },
            "h.mp3", true, "index record 0 points outside its block" },
        { "more index records than the file holds", word(4, set(0xffffffff)), "z.mp3", true,
            nullptr },
    };
    const TempDir folder;
    for (const PackCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row gets a new pack, so no damage carries over to the next.
        std::string pack = dozenPack();
        if (row.damage)
            row.damage(pack);
        writeFile(folder.file("res.pck"), pack);
        const MessageCapture log;
        const std::string read = readMember(folder.file("res.pck"), row.name);
        EXPECT_EQ(read, row.found ? memberBytes(row.name) : "<none>");
        if (row.logged) {
            EXPECT_TRUE(log.lines().contains(QString::fromUtf8(row.logged)))
                << log.lines().join(u'|').toStdString();
        }
    }
}

// A name reads whole up to 1023 bytes; a longer one ends the lookup in its block instead of
// leaving the reader inside it.
TEST(ResPackFile, NamesOfUpTo1023Bytes)
{
    const TempDir folder;
    std::vector<PackMember> members = dozenMembers();
    // This name has 1023 bytes and the next 1024. Both sort behind g.mp3, so positions 4 and 8
    // still index c.mp3 and g.mp3.
    members.push_back({ "m" + std::string(1022, 'x'), "longest" });
    members.push_back({ "n" + std::string(1023, 'x'), "too long" });
    writeFile(folder.file("res.pck"), buildResPack(members, { 4, 8 }, 1 << 20));
    const MessageCapture log;
    EXPECT_EQ(readMember(folder.file("res.pck"), "m" + std::string(1022, 'x')), "longest");
    EXPECT_EQ(readMember(folder.file("res.pck"), "h.mp3"), memberBytes("h.mp3"));
    // z.mp3 sorts behind the 1024-byte name in the same block, so the scan ends before reaching
    // it; h.mp3 lies in front and is found.
    EXPECT_EQ(readMember(folder.file("res.pck"), "z.mp3"), "<none>");
    EXPECT_TRUE(log.lines().contains(QStringLiteral("fgets (fileName) == 0 ")));
}

// Word 6 may allow anything; the reader still takes no member over 64 MB into memory. The pack
// is a sparse file: its last member runs to the end.
TEST(ResPackFile, MembersOver64MegabytesAreRefused)
{
    const TempDir folder;
    std::string pack = buildResPack({ { "a.mp3", "small" }, { "big.mp3", "" } }, { 0 }, 0xffffffff);
    // big.mp3 is empty and last, so its offset equals pack.size(). A file of this size gives it
    // the limit plus one byte.
    const uint64_t size = ResPackFile::kMemberLengthLimit + uint64_t(pack.size()) + 1;
    // Word 0 must follow the new size, or a.mp3 would be refused as well.
    putWord(pack, 0, uint32_t(size));
    writeFile(folder.file("res.pck"), pack);
    // The file can grow only after writeFile has put down the built bytes.
    std::filesystem::resize_file(folder.file("res.pck"), size);
    const MessageCapture log;
    EXPECT_EQ(readMember(folder.file("res.pck"), "a.mp3"), "small");
    EXPECT_EQ(readMember(folder.file("res.pck"), "big.mp3"), "<none>");
    EXPECT_TRUE(log.lines().contains(QStringLiteral("fileLen > maxFileLength in file big.mp3")));
}

} // namespace
