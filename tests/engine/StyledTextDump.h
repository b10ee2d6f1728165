#pragma once

// Readable views of a styled-text handler for tests: its runs as (start, font, face, size,
// colour) and a dump of each run's bytes beside its style.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/styled/StyleTextHandler.h"

namespace yomira::test {

struct RunView {
    int32_t start = 0;
    int16_t font = 0;
    uint8_t face = 0;
    int16_t size = 0;
    RGBColor color;

    friend bool operator==(const RunView&, const RunView&) = default;
};

inline std::vector<RunView> runsOf(const CStyleTextHandler& handler)
{
    std::vector<RunView> runs;
    for (int i = 0; i < handler.GetRunCount(); ++i) {
        const ScrpSTElement& run = handler.GetRun(i);
        runs.push_back(
            { run.scrpStartChar, run.scrpFont, run.scrpFace, run.scrpSize, run.scrpColor });
    }
    return runs;
}

// The bytes of run i (up to the next run's start, or the end of the text).
inline std::string runText(const CStyleTextHandler& handler, int i)
{
    const int64_t start = handler.GetRun(i).scrpStartChar;
    const int64_t end
        = i + 1 < handler.GetRunCount() ? handler.GetRun(i + 1).scrpStartChar : handler.GetLength();
    return std::string(handler.GetText() + start, static_cast<size_t>(end - start));
}

// One line per run: "start font face size rrrr,gggg,bbbb |bytes|", control bytes as \xNN.
inline std::string dumpStyledText(const CStyleTextHandler& handler)
{
    std::string dump;
    for (int i = 0; i < handler.GetRunCount(); ++i) {
        const ScrpSTElement& run = handler.GetRun(i);
        char head[96];
        std::snprintf(head, sizeof head, "%d %d %d %d %04X,%04X,%04X |", run.scrpStartChar,
            run.scrpFont, run.scrpFace, run.scrpSize, run.scrpColor.red, run.scrpColor.green,
            run.scrpColor.blue);
        dump += head;
        for (const char c : runText(handler, i)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                dump += escaped;
            } else {
                dump += c;
            }
        }
        dump += "|\n";
    }
    return dump;
}

} // namespace yomira::test
