// Feeds arbitrary bytes to a StarDict dictionary's ".ifo", ".idx" and ".ctl" and searches it.
// The input is split by two leading bytes: the ".ifo" length (times 4) and the ".ctl" length
// (0: no catalog file, 255: 3204 bytes); the rest is the index. Records may be cut, offsets
// and sizes may point anywhere, the catalog may disagree with the index: every read must stay
// within the files, for the searches and the viewer's entry lines alike.

#include "MemoryFile.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/stardict/StarDict.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr char kArticles[] = "<k>dog</k> a domestic <kref>animal</kref>\n<c c=\"red\">cat</c>";

struct Files {
    Files()
    {
        if (!data.write(kArticles, sizeof kArticles - 1))
            std::abort();
    }
    MemoryFile data { "fz.dict" };
    MemoryFile ifo { "fz.ifo" };
    MemoryFile idx { "fz.idx" };
    MemoryFile ctl { "fz.ctl" };
};

Files& files()
{
    static Files files;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t ifoLength = std::min<size_t>(data[0] * 4u, size - 2);
    size_t ctlLength = data[1] == 255 ? 3204 : data[1];
    const uint8_t* at = data + 2;
    size_t left = size - 2;
    ctlLength = std::min(ctlLength, left - ifoLength);
    if (!files().ifo.write(at, ifoLength) || !files().ctl.write(at + ifoLength, ctlLength)
        || !files().idx.write(at + ifoLength + ctlLength, left - ifoLength - ctlLength))
        return 0;
    StarDict dict(files().data.path().c_str());
    if (!dict.MakeIndex(nullptr))
        return 0;
    // One output for the run, emptied per input: a fresh one clears its whole buffer, which
    // costs more than a small input's searches.
    static CStyleTextHandler output(65536, 1000);
    output.Reset();
    static const unsigned char kQueries[][5] = { "\x03"
                                                 "dog",
        "\x01"
        "d",
        "\x03"
        "zzz" };
    for (const auto* query : kQueries) {
        for (const SearchMode mode : { SearchMode::WholeWord, SearchMode::Contains }) {
            SearchSettings settings;
            settings.mode = mode;
            try {
                dict.Search(query, output, nullptr, nullptr, nullptr, settings);
            } catch (const DictReadError&) {
                // An entry the data cannot give fails the search: a clear outcome.
            }
        }
    }
    dict.FindEntries(QStringLiteral("dog"), nullptr, nullptr);
    dict.ArticleForLink(QStringLiteral("dog"));
    dict.LookupWithReading(QStringLiteral("dog"), QStringLiteral("dog"));
    char line[256];
    for (const int32_t entry : { 0, 1, 250, dict.GetEntryCount() - 1 }) {
        dict.ReadEntryLine(entry, line, sizeof line);
        dict.ReadEntryLinePlain(entry, line, sizeof line);
        dict.ReadEntryLines(entry, 3, line, sizeof line, entry % 2 == 0);
    }
    return 0;
}
