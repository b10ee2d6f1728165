#pragma once

// A small packer of resource packs for the tests: header, directory, name index, then the
// members' bytes in directory order. Nothing in the program writes packs.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/files/ByteOrder.h"

namespace yomira::test {

struct PackMember {
    std::string name;
    std::string bytes;
};

inline void putWord(std::string& pack, size_t at, uint32_t value)
{
    const uint32_t big = hostToBigEndian32(value);
    std::memcpy(pack.data() + at, &big, 4);
}

// The pack of the members (sorted here byte-wise), with a name-index record at each member
// position of `indexAt`; word 6, the largest member a reader takes, is `maxLength`.
inline std::string buildResPack(
    std::vector<PackMember> members, const std::vector<size_t>& indexAt, uint32_t maxLength)
{
    std::sort(members.begin(), members.end(), [](const PackMember& a, const PackMember& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    constexpr uint32_t kHeader = 64;
    std::vector<uint32_t> recordAt; // from the directory's start
    uint32_t directorySize = 0;
    for (const PackMember& member : members) {
        recordAt.push_back(directorySize);
        directorySize += 4 + member.name.size() + 1;
    }
    uint32_t indexSize = 0;
    for (size_t at : indexAt)
        indexSize += 4 + members[at].name.size() + 1;

    std::string pack(kHeader, '\0');
    uint32_t data = kHeader + directorySize + indexSize;
    std::string directory;
    for (const PackMember& member : members) {
        directory.append(4, '\0');
        putWord(directory, directory.size() - 4, data);
        directory += member.name;
        directory += '\0';
        data += member.bytes.size();
    }
    pack += directory;
    for (size_t at : indexAt) {
        pack.append(4, '\0');
        putWord(pack, pack.size() - 4, recordAt[at]);
        pack += members[at].name;
        pack += '\0';
    }
    for (const PackMember& member : members)
        pack += member.bytes;
    putWord(pack, 0, pack.size());
    putWord(pack, 4, kHeader);
    putWord(pack, 8, kHeader + directorySize);
    putWord(pack, 16, indexAt.size());
    putWord(pack, 24, maxLength);
    return pack;
}

} // namespace yomira::test
