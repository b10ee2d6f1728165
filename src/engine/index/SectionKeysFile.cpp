/*
 * Turns the lists of a key index's sections into one flat file and back into views. Writing first
 * builds a table entry per section, adding up the total size, because the header that states that
 * size precedes everything else; the lists then go out in exactly the order the entries count
 * them. Opening maps the file, matches the header against the index's stamp and walks the table,
 * working out each list's address from the counts before it. The sections it yields point into the
 * mapping, so they last only until the next open or close.
 */
#include "engine/index/SectionKeysFile.h"

#include <cstring>

#include <QLoggingCategory>

#include "engine/index/GramIndex.h"
#include "util/files/ReplacementFile.h"

Q_LOGGING_CATEGORY(lcSectionKeys, "yomira.engine.sectionkeys")

namespace {

constexpr char kMagic[8] = { 'Y', 'M', 'K', 'E', 'Y', 'S', '\n', '\0' };
// Both list counts must agree with those SectionKeys::Adopt expects, or it turns the filed lists
// down.
constexpr size_t kPairCount = 65536;
constexpr size_t kEndListCount = 2 * 256;
// An index has a few sections (one per script); more means a garbled table.
constexpr uint32_t kMaxSections = 16;

// The header and each section's entry in its table, in this machine's byte order (another
// machine's file fails the version).
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t sectionCount;
    int64_t indexedSize;
    int64_t indexedModified;
    // The whole length, header included, so that open can tell a file that was cut short or has
    // grown.
    uint64_t fileSize;
};
// The struct is copied to and from the file as raw bytes, so its layout is the format: 8 + 4 + 4 +
// 8 + 8 + 8 leaves no hidden gaps.
static_assert(sizeof(FileHeader) == 40);

// The section's lists follow one another, each padded to four bytes: key offsets, pair
// starts, sparse pairs, pair keys, then, when filed, the key end starts and key ends.
struct SectionEntry {
    int64_t first;
    int64_t last;
    uint32_t scanEnd;
    uint32_t dense;
    uint64_t keyCount;
    uint64_t sparsePairCount;
    uint64_t pairKeyBytes;
    uint32_t hasEnds;
    // Written as zero. It fills the four bytes the compiler would otherwise leave before the
    // eight-byte count.
    uint32_t reserved;
    uint64_t endKeyBytes;
};
static_assert(sizeof(SectionEntry) == 64);

// Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
uint64_t padded(uint64_t bytes)
{
    return (bytes + 3) & ~uint64_t { 3 };
}

// One more than the number of lists, since the last start marks where the last list ends. A
// section with no pairs still has one start.
uint64_t pairStartCount(const SectionEntry& entry)
{
    return (entry.dense ? kPairCount : entry.sparsePairCount) + 1;
}

uint64_t endStartCount(const SectionEntry& entry)
{
    return entry.hasEnds ? kEndListCount + 1 : 0;
}

// The bytes of the section's lists; 0 when its counts could not be those of a file.
uint64_t listBytes(const SectionEntry& entry, uint64_t fileSize)
{
    // The counts are bounded before they are multiplied, so garbled ones cannot wrap the sum round
    // to a plausible length.
    if (entry.keyCount > fileSize || entry.sparsePairCount > kPairCount
        || entry.pairKeyBytes > fileSize || entry.dense > 1 || entry.hasEnds > 1
        || entry.endKeyBytes > fileSize || (!entry.hasEnds && entry.endKeyBytes > 0))
        return 0;
    // At least 4 for accepted counts, as there is always one pair start, which leaves 0 free to
    // mean refusal. A sparse section of 3 keys, 2 pairs and 5 pair key bytes takes 12 + 12 + 4 + 8
    // = 36.
    return 4 * entry.keyCount + 4 * pairStartCount(entry) + padded(2 * entry.sparsePairCount)
        + padded(entry.pairKeyBytes) + endStartCount(entry) * 4 + padded(entry.endKeyBytes);
}

template <typename T> std::string_view bytesOf(std::span<const T> items)
{
    return { reinterpret_cast<const char*>(items.data()), items.size_bytes() };
}

} // namespace

std::string sectionKeysPath(const std::string& indexPath)
{
    // The folder scans pass over extensions beginning with "id", as over the index itself.
    return indexPath + "-keys";
}

bool SectionKeysFile::write(
    ReplacementFile& replacement, const IndexedFileStamp& stamp, std::span<const Section> sections)
{
    if (stamp.size < 0 || sections.size() > kMaxSections)
        return false;
    std::vector<SectionEntry> entries;
    uint64_t size = sizeof(FileHeader) + sections.size() * sizeof(SectionEntry);
    for (const Section& section : sections) {
        const SectionKeys::Lists& lists = section.lists;
        entries.push_back({ section.first, section.last, section.scanEnd, lists.dense ? 1u : 0u,
            lists.keyOffsets.size(), lists.dense ? 0 : lists.sparsePairs.size(),
            lists.pairKeys.size(), lists.endStarts.empty() ? 0u : 1u, 0, lists.endKeys.size() });
        // The counts come from lists in memory, so no file size limits them here.
        size += listBytes(entries.back(), UINT64_MAX);
    }
    const FileHeader header { { kMagic[0], kMagic[1], kMagic[2], kMagic[3], kMagic[4], kMagic[5],
                                  kMagic[6], kMagic[7] },
        kVersion, static_cast<uint32_t>(sections.size()), stamp.size, stamp.modifiedNanoseconds,
        size };
    if (!replacement.IsValid())
        return false;
    const char padding[4] = {};
    // Adds zero to three zero bytes. Only lists of two-byte or one-byte items need it; the others
    // are multiples of four already.
    const auto writePadded = [&](std::string_view bytes) {
        return replacement.Write(bytes)
            && replacement.Write({ padding, padded(bytes.size()) - bytes.size() });
    };
    bool ok = replacement.Write({ reinterpret_cast<const char*>(&header), sizeof header })
        && replacement.Write(bytesOf(std::span<const SectionEntry>(entries)));
    // After a failed write the remaining ones are skipped, and Commit is not reached.
    for (const Section& section : sections) {
        const SectionKeys::Lists& lists = section.lists;
        ok = ok && replacement.Write(bytesOf(lists.keyOffsets))
            && replacement.Write(bytesOf(lists.pairStarts))
            && writePadded(bytesOf(lists.dense ? std::span<const uint16_t>() : lists.sparsePairs))
            && writePadded(bytesOf(lists.pairKeys)) && replacement.Write(bytesOf(lists.endStarts))
            && writePadded(bytesOf(lists.endKeys));
    }
    if (!ok || !replacement.Commit()) {
        qCWarning(lcSectionKeys) << "cannot write the section keys:"
                                 << replacement.ErrorText().c_str();
        return false;
    }
    return true;
}

bool SectionKeysFile::open(const std::string& path, const IndexedFileStamp& stamp)
{
    close();
    if (stamp.size < 0 || !mFile.map(path.c_str()))
        return false;
    const unsigned char* bytes = mFile.data();
    const auto fileSize = static_cast<uint64_t>(mFile.size());
    FileHeader header {};
    bool fits = fileSize >= sizeof header;
    if (fits) {
        std::memcpy(&header, bytes, sizeof header);
        fits = std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.version == kVersion
            && header.indexedSize == stamp.size
            && header.indexedModified == stamp.modifiedNanoseconds && header.fileSize == fileSize
            && header.sectionCount <= kMaxSections
            && fileSize >= sizeof header + header.sectionCount * sizeof(SectionEntry);
    }
    // Each section's lists where the one before ends, the last ending the file.
    uint64_t at = sizeof header + (fits ? header.sectionCount * sizeof(SectionEntry) : 0);
    // The offset never passes the file size, so the subtraction below cannot wrap: the header
    // check covers the table, and each length is held to what remains.
    for (uint32_t s = 0; fits && s < header.sectionCount; ++s) {
        SectionEntry entry {};
        std::memcpy(&entry, bytes + sizeof header + s * sizeof entry, sizeof entry);
        const uint64_t length = listBytes(entry, fileSize);
        fits = length > 0 && length <= fileSize - at;
        if (!fits)
            break;
        // Every list starts on a four-byte boundary of a mapping that starts on one.
        const auto* offsets = reinterpret_cast<const uint32_t*>(bytes + at);
        const uint32_t* starts = offsets + entry.keyCount;
        const auto* pairs = reinterpret_cast<const uint16_t*>(starts + pairStartCount(entry));
        const unsigned char* pairKeys
            = reinterpret_cast<const unsigned char*>(pairs) + padded(2 * entry.sparsePairCount);
        const auto* endStarts
            = reinterpret_cast<const uint32_t*>(pairKeys + padded(entry.pairKeyBytes));
        const auto* endKeys
            = reinterpret_cast<const unsigned char*>(endStarts + endStartCount(entry));
        Section section { entry.first, entry.last, entry.scanEnd, {} };
        section.lists.keyOffsets = { offsets, static_cast<size_t>(entry.keyCount) };
        section.lists.dense = entry.dense != 0;
        section.lists.pairStarts = { starts, static_cast<size_t>(pairStartCount(entry)) };
        section.lists.sparsePairs = { pairs, static_cast<size_t>(entry.sparsePairCount) };
        section.lists.pairKeys = { pairKeys, static_cast<size_t>(entry.pairKeyBytes) };
        section.lists.endStarts = { endStarts, static_cast<size_t>(endStartCount(entry)) };
        section.lists.endKeys = { endKeys, static_cast<size_t>(entry.endKeyBytes) };
        mSections.push_back(section);
        at += length;
    }
    // Bytes left over after the last section also refuse the file. With the 36-byte section above
    // as the only one, it must be 40 + 64 + 36 = 140 bytes long.
    if (!fits || at != fileSize) {
        close();
        return false;
    }
    return true;
}

void SectionKeysFile::close()
{
    // The sections view the mapped bytes, so they go before the mapping does.
    mSections.clear();
    mFile.unmap();
}

// Both bounds must match exactly; a section that merely covers the range is not returned. The
// pointer leads into the section vector and dies with the next open or close.
const SectionKeysFile::Section* SectionKeysFile::find(int64_t first, int64_t last) const
{
    for (const Section& section : mSections) {
        if (section.first == first && section.last == last)
            return &section;
    }
    return nullptr;
}
