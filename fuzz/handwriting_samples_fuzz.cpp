// Feeds arbitrary bytes to the database build as its samples file. Every kanji code counts as
// a kanji here, numbered up to 7299, so that lines beyond the image's 7200 records are tried
// too: no line may reach past its end or touch a record it should not.

#include "MemoryFile.h"

#include "engine/prefs/KanjiIndexService.h"
#include "handwriting/SampleDatabaseBuild.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class AnyKanji : public KanjiIndexService {
protected:
    int lookUpKanji(uint16_t code) const override { return (code - 0x889F) % 7300; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile samples("handwriting-ja.txt");
    if (!samples.write(data, size))
        return 0;
    static const auto anyKanji = std::make_shared<const AnyKanji>();
    KanjiIndexService::install(anyKanji);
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
