// Feeds arbitrary bytes to a catalogued dictionary as its whole ".dic" file and searches it.
// The catalog may claim any sizes, the samples any offsets: every read must stay within the
// file, and the searches, the buffer search, the best line, the viewer lines, the entry text and
// the entry count must come back.

#include "MemoryFile.h"
#include "engine/dict/Results.h"
#include "engine/styled/StyleTextHandler.h"
#include "formats/cdic/CDictionary.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile file("fz.dic");
    if (!file.write(data, size))
        return 0;
    CDictionary dict(file.path().c_str());
    if (!dict.IsValid())
        return 0;
    SearchSettings settings;
    settings.mode = SearchMode::Contains;
    CStyleTextHandler output(16384, 200);
    int16_t fit = 0;
    int64_t total = 0;
    static const unsigned char query[] = "\x03"
                                         "cat";
    dict.Search(query, output, nullptr, &fit, &total, settings);
    int16_t matched = 0;
    dict.FindEntries(QStringLiteral("ca"), nullptr, &matched, settings);
    char text[256];
    dict.GetEntryTextAt(dict.DataStart(), text, sizeof text);
    dict.ReadViewerLines(dict.DataStart(), 3, text, sizeof text);
    dict.SearchText("cat", text, sizeof text, 0, 0);
    int64_t best = 0;
    std::string tail;
    dict.FindBestLine("cat", &best, &tail);
    dict.GetEntryCount();
    return 0;
}
