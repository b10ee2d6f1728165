// Feeds arbitrary bytes as a resource pack and looks up names: those of the first directory
// records the input holds, else fixed ones. Each lookup gives a member's bytes or nothing; no
// offset, length or name from the input may lead a read outside the file.

#include "MemoryFile.h"
#include "study/respack/ResPackFile.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile pack("res.pck");
    if (!pack.write(data, size))
        return 0;
    ResPackFile file(QByteArray::fromStdString(pack.path()));
    std::string names[] = { "", "a.mp3", "m.wav", "\xff" };
    // The names of the directory's first records, when the header points at a directory.
    if (size >= 64) {
        const uint8_t* end = data + size;
        const uint32_t directory = (uint32_t(data[4]) << 24) | (uint32_t(data[5]) << 16)
            | (uint32_t(data[6]) << 8) | data[7];
        const uint8_t* record = directory < size ? data + directory : end;
        for (std::string& name : names) {
            if (end - record < 5)
                break;
            const uint8_t* nul
                = static_cast<const uint8_t*>(std::memchr(record + 4, 0, end - record - 4));
            if (!nul)
                break;
            name.assign(reinterpret_cast<const char*>(record + 4), nul - record - 4);
            record = nul + 1;
        }
    }
    for (const std::string& name : names)
        file.ReadFile(name.c_str());
    return 0;
}
