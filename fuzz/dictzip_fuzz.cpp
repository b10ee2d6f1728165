// Feeds arbitrary bytes to the dictzip reader as a ".dz" file: the header parser, the
// chunk table and the inflater must reject or read them without touching memory they
// do not own.

#include "MemoryFile.h"
#include "util/files/CZFile.h"

#include <cstdint>

#include <fcntl.h>

namespace {

void readSomeRanges(CZFile& file)
{
    const int64_t size = file.Size();
    char bytes[512];
    for (const int64_t offset : { int64_t(0), size / 3, size / 2, size - 1, size }) {
        int64_t count = sizeof bytes;
        file.GetChars(bytes, count, offset);
        file.GetCharAt(offset);
        file.ReadAt(bytes, 100, offset);
    }
    file.Rewind();
    char line[128];
    for (int i = 0; i < 8 && file.ReadLine(line, sizeof line) >= 0; ++i) { }
    file.ReadWideLine(line, sizeof line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile input("input.dz");
    if (!input.write(data, size))
        return 0;
    for (const int64_t bufferSize : { 0, 4096 }) {
        CZFile file(input.path().c_str());
        if (file.OpenRead(bufferSize) >= 0)
            readSomeRanges(file);
    }
    DZFile raw(true);
    if (raw.Open(input.path().c_str(), O_RDONLY) >= 0) {
        char bytes[256];
        raw.dread(raw.Size() / 2, bytes, sizeof bytes);
    }
    return 0;
}
