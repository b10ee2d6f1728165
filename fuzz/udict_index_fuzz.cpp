// Feeds arbitrary bytes to a universal dictionary as its ".idxn" word index: the header check,
// the catalog, the read window and the searches over whatever records the file claims must
// reject them or read them without touching memory they do not own.

#include "MemoryFile.h"
#include "engine/dict/Results.h"
#include "formats/udict/UDict.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QString>

namespace {

// The seeds in fuzz/corpus/udict_index were built from this text: its size is in their headers.
constexpr char kDictionary[] = "black cat\n"
                               "white dog\n"
                               "theory of colours\n"
                               "猫 [ねこ] /cat/\n"
                               "bobcat\n";

struct Files {
    Files()
    {
        if (!dictionary.write(kDictionary, sizeof kDictionary - 1))
            std::abort();
    }
    MemoryFile dictionary { "words.txt" };
    MemoryFile index { "words.txt.idxn" };
};

Files& files()
{
    static Files files;
    return files;
}

UDict& dictionary()
{
    static UDict dict(files().dictionary.path().c_str(), DictKind::Universal);
    return dict;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!files().index.write(data, size))
        return 0;
    UDict& dict = dictionary();
    // The header may name another encoding; every input starts from the same one.
    dict.SetTextEncoding(Encoding::UTF8);
    dict.SetLanguages(DictLanguage::Japanese, DictLanguage::English);
    if (!dict.LoadIndex())
        return 0;
    for (const char* query : { "cat", "the black", "ねこ", "colour (x)", "bobcat dog" })
        dict.FindEntries(QString::fromUtf8(query), nullptr, nullptr);
    for (int16_t mode = 1; mode <= 5; ++mode) {
        WordSearchState state { searchModeFromNumber(mode), mode == 5 };
        QueryWords work;
        std::vector<int32_t> offsets;
        dict.FindQuery(u"cat dog", 7, work, nullptr, nullptr, offsets, state);
    }
    dict.LookupWordUTF16(u"white");
    dict.LookupWordUTF16(u"ネコ");
    return 0;
}
