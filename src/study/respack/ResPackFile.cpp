/*
 * Finds a member by name in two steps and then reads its bytes: a scan of the name index narrows
 * the directory to one block, and a scan of that block yields the member's offset and length. Each
 * lookup and each read opens the pack afresh and closes it on return, so mHeader holds what the
 * latest open read, and offsets are checked against those words. ReadFile() therefore opens the
 * pack twice, once inside Locate() and once for the bytes.
 */
#include "study/respack/ResPackFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <QFile>
#include <QLoggingCategory>

#include "util/files/ByteOrder.h"
#include "util/files/FilePaths.h"
#include "util/process/Timing.h"

Q_LOGGING_CATEGORY(lcResPack, "yomira.study.respack")

namespace {

// Header words.
enum : int {
    kPackSize = 0,
    kDirectoryStart = 1,
    kIndexStart = 2,
    kIndexRecords = 4,
    kMaxMemberLength = 6,
};
constexpr int kHeaderBytes = 64;

// Reads one big-endian word that ends at or before `end`.
bool readWord(std::FILE* file, int64_t end, uint32_t& value)
{
    unsigned char bytes[4];
    // The position is checked before reading, so with `end` at 100 a word may start at 96 but not
    // at 97.
    if (ftello(file) + 4 > end || std::fread(bytes, 1, 4, file) != 4)
        return false;
    value = readBigEndian32(bytes);
    return true;
}

// Reads a NUL-terminated name that ends before `end`, byte by byte. False when the file or the
// area ends first, or when no NUL comes within the buffer: a longer name would leave the reader
// inside it.
bool readName(std::FILE* file, char (&name)[ResPackFile::kNameBufferSize], int64_t end)
{
    const int64_t start = ftello(file);
    // The NUL counts towards the buffer size, so the longest accepted name has 1023 bytes. On
    // success the file stands just behind the NUL, where the next record begins.
    for (int i = 0; i < ResPackFile::kNameBufferSize && start + i < end; ++i) {
        const int byte = std::getc(file);
        if (byte == EOF)
            return false;
        name[i] = static_cast<char>(byte);
        if (byte == 0)
            return true;
    }
    return false;
}

} // namespace

ResPackFile::ResPackFile(QByteArray path)
    : mPath(std::move(path))
{
}

ResPackFile::OpenFile ResPackFile::Open()
{
    OpenFile file(std::fopen(mPath.constData(), "rbe"));
    // The handle is closed here when the header check fails, so callers that get a handle can use
    // the header's offsets.
    if (file && !ReadHeader(file.get()))
        file.reset();
    return file;
}

bool ResPackFile::ReadHeader(std::FILE* file)
{
    unsigned char bytes[kHeaderBytes];
    if (std::fseek(file, 0, SEEK_SET) != 0
        || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    // The words are stored before they are checked, so a rejected pack leaves its words in mHeader
    // as well.
    for (size_t i = 0; i < mHeader.size(); ++i)
        mHeader[i] = readBigEndian32(bytes + 4 * i);
    // The directory lies after the header and before the name index, which lies in the file.
    return mHeader[kPackSize] == fileSize(mPath.constData())
        && mHeader[kDirectoryStart] >= kHeaderBytes
        && mHeader[kDirectoryStart] <= mHeader[kIndexStart]
        && mHeader[kIndexStart] <= mHeader[kPackSize];
}

ResPackFile::Block ResPackFile::FindBlock(std::FILE* file, const char* name) const
{
    // Starts as the whole directory; each index record at or before the name raises `lower`, and
    // the first one after it sets `upper`. With blocks that start with "a" at 0, "h" at 400 and
    // "p" at 900, the name "kana" gives {400, 900}.
    Block block { 0, mHeader[kIndexStart] - mHeader[kDirectoryStart] };
    if (mHeader[kIndexRecords] == 0 || fseeko(file, mHeader[kIndexStart], SEEK_SET) != 0)
        return {};
    for (long record = 0; record < static_cast<long>(mHeader[kIndexRecords]); ++record) {
        uint32_t offset = 0;
        // A bad index record ends the narrowing but not the lookup: the block found so far is
        // returned, and the directory scan covers more records.
        if (!readWord(file, mHeader[kPackSize], offset)) {
            qCInfo(lcResPack, "fread failed at line  =%ld", record);
            break;
        }
        char first[kNameBufferSize];
        if (!readName(file, first, mHeader[kPackSize])) {
            qCInfo(lcResPack, "fgets (fileName) == 0 index =%ld", record);
            break;
        }
        // The blocks follow each other inside the directory.
        if (offset < block.lower || offset > block.upper) {
            qCInfo(lcResPack, "index record %ld points outside its block", record);
            break;
        }
        // An equal name does not stop here but raises `lower`, so a member that begins a block is
        // looked up in the block it opens.
        if (std::strcmp(name, first) < 0) {
            block.upper = offset;
            break;
        }
        block.lower = offset;
    }
    return block;
}

ResPackMember ResPackFile::Locate(const char* name)
{
    const double start = currentTimeSeconds();
    const OpenFile file = Open();
    if (!file || mHeader[kIndexRecords] == 0)
        return {};
    const Block block = FindBlock(file.get(), name);
    // Reads are bounded by the directory's end and not by the block's, because the length of a
    // block's last member comes from the first word of the next block.
    const int64_t directoryEnd = mHeader[kIndexStart];
    const int64_t blockEnd = int64_t(mHeader[kDirectoryStart]) + block.upper;
    if (fseeko(file.get(), int64_t(mHeader[kDirectoryStart]) + block.lower, SEEK_SET) != 0)
        return {};
    char found[kNameBufferSize];
    while (ftello(file.get()) < blockEnd) {
        uint32_t offset = 0;
        if (!readWord(file.get(), directoryEnd, offset)) {
            qCInfo(lcResPack, "fread failed");
            return {};
        }
        if (!readName(file.get(), found, directoryEnd)) {
            qCInfo(lcResPack, "fgets (fileName) == 0 ");
            return {};
        }
        if (std::strcmp(found, name) != 0)
            continue;
        // The last record has no successor, so its member runs to the pack's end. A member at 5000
        // whose next record says 5600 has 600 bytes.
        uint32_t next = mHeader[kPackSize];
        if (ftello(file.get()) < directoryEnd && !readWord(file.get(), directoryEnd, next)) {
            qCInfo(lcResPack, "fread failed");
            return {};
        }
        // Keeps the unsigned subtraction below from wrapping to a huge length and the member's end
        // inside the pack.
        if (offset > next || next > mHeader[kPackSize]) {
            qCInfo(lcResPack, "file %s lies outside the pack", name);
            return {};
        }
        const ResPackMember member { offset, next - offset };
        qCDebug(lcResPack, " file %s (%ld bytes) found = at %ld t=%.3f", name, long(member.length),
            long(member.offset), currentTimeSeconds() - start);
        return member;
    }
    return {};
}

std::unique_ptr<ResPackBuffer> ResPackFile::ReadFile(const char* name)
{
    const ResPackMember member = Locate(name);
    // Locate() reports a missing member and one of zero bytes alike, so both give null.
    if (member.length == 0) {
        qCInfo(lcResPack, "fileLen==0 %s", name);
        return nullptr;
    }
    // Checked before the allocation, so an oversized length from the pack reserves no memory.
    if (member.length > std::min(mHeader[kMaxMemberLength], kMemberLengthLimit)) {
        qCInfo(lcResPack, "fileLen > maxFileLength in file %s", name);
        return nullptr;
    }
    auto buffer = std::make_unique<ResPackBuffer>();
    try {
        buffer->bytes.resize(member.length);
    } catch (const std::bad_alloc&) {
        buffer->bytes = QByteArray();
        return buffer;
    }
    // This open reads the header again, so the range check below uses the pack size as it is now.
    // That check adds in 64 bits, as the sum of two 32-bit values may not fit in 32.
    const OpenFile file = Open();
    if (!file) {
        qCInfo(lcResPack, "fp =NULL,  %s", name);
        return nullptr;
    }
    // The pack may have been replaced since the lookup.
    if (int64_t(member.offset) + member.length > mHeader[kPackSize]
        || fseeko(file.get(), member.offset, SEEK_SET) != 0
        || std::fread(buffer->bytes.data(), 1, member.length, file.get()) != member.length) {
        qCInfo(lcResPack, "file %s cannot be read", name);
        return nullptr;
    }
    return buffer;
}

std::unique_ptr<ResPackBuffer> ResPackFileReader::readMember(
    const QString& packPath, const QByteArray& memberName) const
{
    return ResPackFile(QFile::encodeName(packPath)).ReadFile(memberName.constData());
}
