#pragma once

// Reads the members of a resource pack ("res.pck"): one file of many small named files behind a
// sorted two-level index of their names. All integers are big-endian 32-bit.
//
//   header   64 bytes, 16 words: 0 the pack's size, 1 the directory's offset, 2 the name
//            index's offset (the directory's end), 4 the index's record count, 6 the largest
//            member a reader takes; the others are not read
//   directory  one record per member in strcmp order: data offset, NUL-terminated name; a
//            member runs up to the next record's offset, the last one to the end of the file
//   index    word 4 records of the same layout whose offsets count from the directory's start
//            and point at the record that begins a block of the directory
//
//   ResPackFile pack("/data/Dicts/sounds/res.pck");
//   if (std::unique_ptr<ResPackBuffer> member = pack.ReadFile("a.mp3")) play(member->bytes);
//
// Every offset and name comes from the file and is checked against its area before it is used:
// a pack that lies about itself gives no member, never a read outside the file.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <QByteArray>

#include "engine/prefs/ResPack.h"

// Where a member's bytes lie in the pack; length 0 when there is no such member.
struct ResPackMember {
    uint32_t offset = 0;
    uint32_t length = 0;
};

class ResPackFile {
public:
    // Members are read whole into memory; the pack's own limit (word 6) applies below this one.
    static constexpr uint32_t kMemberLengthLimit = 64 * 1024 * 1024;
    // A name with its NUL.
    static constexpr int kNameBufferSize = 1024;

    // The path in the file system's own bytes.
    explicit ResPackFile(QByteArray path);

    // The member's bytes; null when the pack or the member cannot be used, an empty buffer
    // when its bytes could not be allocated.
    std::unique_ptr<ResPackBuffer> ReadFile(const char* name);
    // Where the member lies: {0, 0} when it is not there or the pack cannot be used.
    ResPackMember Locate(const char* name);

    // The header words in host order, as the last open read them.
    const std::array<uint32_t, 16>& header() const { return mHeader; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using OpenFile = std::unique_ptr<std::FILE, FileCloser>;
    // The directory block that holds every name from `lower` up to (not including) `upper`,
    // as offsets from the directory's start.
    struct Block {
        uint32_t lower = 0;
        uint32_t upper = 0;
    };

    // The pack opened for reading with its header checked; null otherwise.
    OpenFile Open();
    bool ReadHeader(std::FILE* file);
    Block FindBlock(std::FILE* file, const char* name) const;

    QByteArray mPath;
    std::array<uint32_t, 16> mHeader {};
};

// The reader that the resource-pack seam hands its requests to, installed at start-up.
class ResPackFileReader : public ResPackReader {
public:
    std::unique_ptr<ResPackBuffer> readMember(
        const QString& packPath, const QByteArray& memberName) const override;
};
