// Feeds arbitrary bytes to the database build as its samples file. Every kanji code counts as
// a kanji here, numbered up to 7299, so that lines beyond the image's 7200 records are tried
// too: no line may reach past its end or touch a record it should not.

#include "MemoryFile.h"

#include "engine/KanjiHooks.h"
#include "handwriting/SampleDatabaseBuild.h"

#include <cstdint>
#include <cstdlib>

namespace {

int anyKanji(uint16_t code)
{
    return (code - 0x889F) % 7300;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile samples("handwriting-ja.txt");
    if (!samples.write(data, size))
        return 0;
    setKanjiIndexLookup(&anyKanji);
    SampleStatistics stats;
    SampleBuildReport report;
    buildDatabaseFromSamples(stats, samples.path(), &report);
    if (stats.bins != 40 || report.records > report.lines || gFullKanjiDB.recordCount < 0)
        std::abort();
    for (const KanjiData& record : gFullKanjiDB.records) {
        if (record.compact.strokeCount > kMaxStrokes
            || record.compact.pointEntries > kMaxPointEntries)
            std::abort();
    }
    return 0;
}
