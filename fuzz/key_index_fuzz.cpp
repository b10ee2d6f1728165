// Feeds arbitrary bytes to the EDICT key index reader as the ".idxn" file of a small fixed
// dictionary: the header check, the section scans and a search over whatever sections the
// header claims must reject or read them without touching memory they do not own. The same
// bytes then serve as the file of section keys filed beside another dictionary's valid index,
// behind the start of a header that fits that index: the file's table and lists must be
// refused or read as safely.

#include "MemoryFile.h"
#include "engine/index/DictIndex.h"
#include "engine/index/IndexPart.h"
#include "engine/index/SectionKeysFile.h"
#include "engine/styled/StyleTextHandler.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

// The bytes of a header of section keys up to its file size: magic, version, section count
// and the stamp of the index it was filed for.
constexpr size_t kFiledKeysStampEnd = 32;

// A dictionary indexed once, with its section keys filed: each input replaces their file
// after the start of its header.
struct FiledKeys {
    FiledKeys()
    {
        if (!dictionary.write(kDictionary, sizeof kDictionary - 1))
            std::abort();
        CDictIndex indexed(dictionary.path().c_str());
        if (!indexed.LoadIndex(nullptr))
            std::abort();
        std::ifstream filed(sectionKeysPath(indexed.GetIndexPathString()), std::ios::binary);
        stampStart.assign(std::istreambuf_iterator<char>(filed), {});
        if (stampStart.size() < kFiledKeysStampEnd)
            std::abort();
        stampStart.resize(kFiledKeysStampEnd);
    }
    MemoryFile dictionary { "kdict" };
    MemoryFile keys { "kdict.idxn-keys" };
    std::string stampStart;
};

void searchFiledKeys(const uint8_t* data, size_t size)
{
    static FiledKeys filed;
    std::string bytes = filed.stampStart;
    bytes.append(reinterpret_cast<const char*>(data), size);
    if (!filed.keys.write(bytes.data(), bytes.size()))
        return;
    CDictIndex dictionary(filed.dictionary.path().c_str());
    dictionary.LoadIndex(nullptr);
    for (const char* word : { "dog", "do", "g", "犬", "い" }) {
        for (const SearchMode mode : { SearchMode::AnyMatch, SearchMode::BeginsWith,
                 SearchMode::EndsWith, SearchMode::Contains }) {
            COffsetArray offsets;
            dictionary.FindWordOffsets(QString::fromUtf8(word), offsets, mode);
        }
    }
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
    searchFiledKeys(data, size);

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
