#pragma once

// The keys of a key index's sections and their pair lists (SectionKeys), filed once in a file
// beside the index ("<index>-keys") and mapped read-only: a section's first search then reads
// the few lists and keys it needs instead of scanning every record and judging every key.
//
// The file carries a version and the size and modification time of the index it was made
// from, and is written whole beside and renamed over. One that is missing, of another
// version or stamp, cut, or whose table of sections does not add up is not used (the owner
// files it again); a section's lists are checked when it is first searched
// (SectionKeys::Adopt).
//
//   SectionKeysFile filed;
//   if (!filed.open(keysPath, stamp)) {
//       ReplacementFile out(keysPath);       // made before the sections are gathered
//       SectionKeysFile::write(out, stamp, sections);
//       filed.open(keysPath, stamp);
//   }
//   if (const SectionKeysFile::Section* section = filed.find(first, last))
//       keys.Adopt(section->lists, blockSize);

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/index/SectionKeys.h"
#include "util/files/MappedFile.h"

class ReplacementFile;
struct IndexedFileStamp;

class SectionKeysFile {
public:
    static constexpr uint32_t kVersion = 1;

    // One section: the index's bytes it covers, how the scan that gathered its keys ended (the
    // index's own code for it) and its lists.
    struct Section {
        int64_t first = 0;
        int64_t last = 0;
        uint32_t scanEnd = 0;
        SectionKeys::Lists lists;
    };

    // Writes the sections for the stamped index into the replacement and commits it: false
    // (nothing written) when that fails. The replacement is made before the sections are
    // gathered, so that a folder that cannot take the file costs no gathering.
    static bool write(ReplacementFile& replacement, const IndexedFileStamp& stamp,
        std::span<const Section> sections);

    // Maps the file and reads its table of sections: false (nothing kept) when it is missing,
    // of another version or stamp, or its sizes do not add up.
    bool open(const std::string& path, const IndexedFileStamp& stamp);
    void close();
    bool isOpen() const { return mFile.isMapped(); }
    // The section filed for the bytes from first to last; null when none is.
    const Section* find(int64_t first, int64_t last) const;

private:
    MappedFile mFile;
    std::vector<Section> mSections; // views into the mapped bytes
};

// The path of the filed section keys beside an index file.
std::string sectionKeysPath(const std::string& indexPath);
