// Feeds arbitrary bytes to a universal dictionary as its data file and reads every entry the
// way its kind reads them (markup records byte by byte, EIJIRO lines, bar-separated lines,
// bracketed keys), each into a buffer exactly as large as the reader is told, then shows it as
// the file viewer and the EDICT sense formatter would. The first byte picks the file (and so
// the kind) and a small buffer size; the rest is the file.

#include "MemoryFile.h"
#include "engine/styled/EdictSenseFormat.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/udict/UDict.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QString>

namespace {

struct KindFile {
    const char* name;
    DictKindCode kind;
};

// XDXF markup (entities, digits), its two entity modes, EIJIRO Shift-JIS lines, bars of the
// "Albion" files with "tuf" clean-ups, and keys shown as "[key]".
constexpr std::array<KindFile, 6> kFiles { {
    { "words.xdxf", DictKind::Xdxf },
    { "slovn.xdxf", DictKind::Xdxf },
    { "magus.xdxf", DictKind::Xdxf },
    { "EIJI-113.TXT", DictKind::Eiji },
    { "tuf-albion.txt", DictKind::Universal },
    { "yakus.txt", DictKind::Universal },
} };

MemoryFile& fileFor(size_t index)
{
    static std::vector<std::unique_ptr<MemoryFile>> files = [] {
        std::vector<std::unique_ptr<MemoryFile>> made;
        for (const KindFile& file : kFiles)
            made.push_back(std::make_unique<MemoryFile>(file.name));
        return made;
    }();
    return *files[index];
}

void checkTerminated(const std::vector<char>& buffer, int64_t length)
{
    if (length >= static_cast<int64_t>(buffer.size())
        || (length >= 0 && buffer[static_cast<size_t>(length)] != '\0'))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t which = (data[0] & 7) % kFiles.size();
    MemoryFile& file = fileFor(which);
    if (!file.write(data + 1, size - 1))
        std::abort();
    UDict dict(file.path().c_str(), kFiles[which].kind);
    const int64_t bufferSize = 3 + (data[0] >> 3);

    std::vector<int64_t> starts;
    std::vector<char> entry(static_cast<size_t>(bufferSize));
    if (dict.OpenRead(0) < 0)
        std::abort();
    int64_t length;
    for (int records = 0; records < 1000
         && (length = dict.ReadEntry(entry.data(), bufferSize, dict.RecordSeparator())) >= 0;
         ++records) {
        checkTerminated(entry, length);
        starts.push_back(dict.lineStart());
    }
    dict.Close();

    // One output for the run, emptied per input: a fresh one clears its whole buffer, which
    // costs more than a small input's reads.
    static CStyleTextHandler output(0x10000, 1000);
    output.Reset();
    std::vector<char> text(static_cast<size_t>(bufferSize));
    for (const int64_t start : starts) {
        length = dict.ReadTextAt(start, text.data(), bufferSize);
        checkTerminated(text, length);
        if (length < 0)
            continue;
        formatEdictGloss(text.data(), length, which == 3, "cat", output);
        formattedTranslation(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(length)), QStringLiteral("cat"));
    }
    return 0;
}
