// Feeds arbitrary bytes to the dictzip reader as a ".dz" file: the header parser, the
// chunk table and the inflater must reject or read them without touching memory they
// do not own.

#include "engine/CZFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One temporary ".dz" file per process, rewritten for each input. A plain array, so
// that it outlives the exit handler that removes the file.
char gScratchPath[4096];

void removeScratch()
{
    ::unlink(gScratchPath);
}

const char* scratchPath()
{
    if (!gScratchPath[0]) {
        const char* folder = std::getenv("TMPDIR");
        std::snprintf(gScratchPath, sizeof gScratchPath, "%s/dictzip-fuzz-XXXXXX.dz",
            folder ? folder : "/tmp");
        const int descriptor = ::mkstemps(gScratchPath, 3);
        if (descriptor < 0) {
            std::perror("mkstemps");
            std::abort();
        }
        ::close(descriptor);
        std::atexit(removeScratch);
    }
    return gScratchPath;
}

bool writeInput(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(scratchPath(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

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
    if (!writeInput(data, size))
        return 0;
    for (const int64_t bufferSize : { 0, 4096 }) {
        CZFile file(scratchPath());
        if (file.OpenRead(bufferSize) >= 0)
            readSomeRanges(file);
    }
    DZFile raw(true);
    if (raw.Open(scratchPath(), O_RDONLY) >= 0) {
        char bytes[256];
        raw.dread(raw.Size() / 2, bytes, sizeof bytes);
    }
    return 0;
}
