// Feeds arbitrary bytes to the EDICT key index reader as the ".idxn" file of a small fixed
// dictionary: the header check, the section scans and a search over whatever sections the
// header claims must reject or read them without touching memory they do not own.

#include "engine/DictIndex.h"
#include "engine/IndexPart.h"
#include "engine/StyleTextHandler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Shift-JIS: 犬 [いぬ] /dog/(P)/ and 猫 [ねこ] /cat/
constexpr char kDictionary[] = "\x8C\xA2 [\x82\xA2\x82\xCA] /dog/(P)/\n"
                               "\x94\x4C [\x82\xCB\x82\xB1] /cat/\n";

// The scratch folder; a plain array, so that it outlives the exit handler that removes it.
char gFolder[4096];

void removeFolder()
{
    std::filesystem::remove_all(gFolder);
}

const std::string& dictionaryPath()
{
    static const std::string path = [] {
        const char* temp = std::getenv("TMPDIR");
        std::snprintf(gFolder, sizeof gFolder, "%s/key-index-fuzz-XXXXXX", temp ? temp : "/tmp");
        if (!::mkdtemp(gFolder)) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit(removeFolder);
        const std::string dictionary = std::string(gFolder) + "/edict";
        FILE* out = std::fopen(dictionary.c_str(), "wb");
        if (!out
            || std::fwrite(kDictionary, 1, sizeof kDictionary - 1, out) != sizeof kDictionary - 1)
            std::abort();
        std::fclose(out);
        return dictionary;
    }();
    return path;
}

bool writeIndex(const uint8_t* data, size_t size)
{
    FILE* out = std::fopen((dictionaryPath() + ".idxn").c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

void scanWholeFile(int mode, int64_t size)
{
    const std::string index = dictionaryPath() + ".idxn";
    CPart part;
    part.OpenIndex(index.c_str(), mode);
    const unsigned char queries[][5] = { { 3, 14, 25, 17 }, { 2, 0x8C, 0xA2 }, { 1, 11 } };
    for (const auto* query : queries) {
        COffsetArray result;
        unsigned char best[256];
        part.FindWord(query, 256, size, best, result);
        part.FindWord(query, 0, size + 16, nullptr, result);
        part.SetSection(256, size);
        int16_t length = 0;
        part.FindString(query, &length, nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeIndex(data, size))
        return 0;
    scanWholeFile(CPart::kLoadNever, static_cast<int64_t>(size));
    scanWholeFile(CPart::kLoadAlways, static_cast<int64_t>(size));

    // The dictionary as a search would meet it: the header checked, then sections as it says.
    CDictIndex dictionary(dictionaryPath().c_str());
    dictionary.LoadIndex(nullptr);
    CStyleTextHandler handler(8192, 200);
    for (const char* query : { "\x03"
                               "dog",
             "\x02\x8C\xA2",
             "\x07"
             "dog cat" }) {
        int16_t fit = 255;
        int64_t total = 0;
        dictionary.Search(
            reinterpret_cast<const unsigned char*>(query), handler, nullptr, &fit, &total);
    }
    COffsetArray offsets;
    dictionary.FindWordOffsets(QStringLiteral("dog"), offsets);
    return 0;
}
