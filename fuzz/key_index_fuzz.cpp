// Feeds arbitrary bytes to the EDICT key index reader as the ".idxn" file of a small fixed
// dictionary: the header check, the section scans and a search over whatever sections the
// header claims must reject or read them without touching memory they do not own.

#include "MemoryFile.h"
#include "engine/index/DictIndex.h"
#include "engine/index/IndexPart.h"
#include "engine/styled/StyleTextHandler.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Shift-JIS: 犬 [いぬ] /dog/(P)/ and 猫 [ねこ] /cat/
constexpr char kDictionary[] = "\x8C\xA2 [\x82\xA2\x82\xCA] /dog/(P)/\n"
                               "\x94\x4C [\x82\xCB\x82\xB1] /cat/\n";

// The dictionary and its index, side by side as CDictIndex expects them.
struct Files {
    Files()
    {
        if (!dictionary.write(kDictionary, sizeof kDictionary - 1))
            std::abort();
    }
    MemoryFile dictionary { "edict" };
    MemoryFile index { "edict.idxn" };
};

Files& files()
{
    static Files files;
    return files;
}

void scanWholeFile(int mode, int64_t size)
{
    CPart part;
    part.OpenIndex(files().index.path().c_str(), mode);
    const unsigned char queries[][5] = { { 3, 14, 25, 17 }, { 2, 0x8C, 0xA2 }, { 1, 11 } };
    for (const auto* query : queries) {
        COffsetArray result;
        unsigned char best[256];
        part.FindWord(query, 256, size, best, result, SearchMode::AnyMatch);
        part.FindWord(query, 0, size + 16, nullptr, result, SearchMode::WholeWord);
        part.SetSection(256, size);
        int16_t length = 0;
        part.FindString(query, &length, nullptr, SearchMode::AnyMatch);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!files().index.write(data, size))
        return 0;
    scanWholeFile(CPart::kLoadNever, static_cast<int64_t>(size));
    scanWholeFile(CPart::kLoadAlways, static_cast<int64_t>(size));

    // The dictionary as a search would meet it: the header checked, then sections as it says.
    // An input whose header does not describe the dictionary would only be replaced by an
    // index built from the text (edict_index_build's part), at a build's cost per input.
    CDictIndex dictionary(files().dictionary.path().c_str());
    if (!dictionary.CheckIndexHeader())
        return 0;
    dictionary.LoadIndex(nullptr);
    CStyleTextHandler handler(8192, 200);
    for (const char* query : { "\x03"
                               "dog",
             "\x02\x8C\xA2",
             "\x07"
             "dog cat" }) {
        int16_t fit = 255;
        int64_t total = 0;
        try {
            dictionary.Search(
                reinterpret_cast<const unsigned char*>(query), handler, nullptr, &fit, &total);
        } catch (const DictReadError&) {
            // An entry the index lists past the text fails the search: a clear outcome.
        }
    }
    COffsetArray offsets;
    dictionary.FindWordOffsets(QStringLiteral("dog"), offsets);
    return 0;
}
