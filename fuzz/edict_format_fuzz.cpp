// Feeds arbitrary bytes to the EDICT line formatters as one entry line: whatever the
// line holds, they must read only its bytes, write only the capacity they are given, and
// return a length with the NUL after it. The first byte picks the switches and a small
// output capacity; the rest is the line.

#include "FormatterInput.h"
#include "japanese/EdictFormat.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The program's own markings table, as the application loads it at start-up.
const EdictMarkings& markings()
{
    static const EdictMarkings table = [] {
        EdictMarkings loaded;
        loaded.Load();
        return loaded;
    }();
    return table;
}

void formatAll(const SwitchedLine& input, int64_t capacity)
{
    const auto [switches, line, length] = input;
    const bool stripCommon = switches & 1;
    const bool hideMarks = switches & 2;
    const bool romaji = switches & 4;
    const bool slashMode = switches & 8;
    int code = 0;

    ExactOutput entry(capacity);
    entry.check(formatEdictEntry(line, length, entry.data(), entry.capacity(), stripCommon,
        hideMarks, &code, romaji, markings()));

    ExactOutput old(capacity);
    old.check(formatEdictLine(line, length, old.data(), old.capacity(), stripCommon, hideMarks,
        slashMode, &code, romaji));

    ExactOutput selected(capacity);
    int64_t start = length / 3;
    int64_t end = length + 1;
    const int64_t written = formatEdictLineKeepSelection(line, length, selected.data(),
        selected.capacity(), &start, &end,
        (stripCommon ? kFormatStripCommonMark : 0) | (hideMarks ? kFormatHidePartOfSpeech : 0),
        romaji);
    selected.check(written);
    // Without room to format, the selection is left as it was.
    if (written > 0 && (start < 0 || end < 0 || start > written || end > written))
        std::abort();

    ExactOutput glosses(capacity);
    glosses.check(
        formatEdictGlosses(line, length, glosses.data(), glosses.capacity(), hideMarks, &code));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = switchedLine(data, size);
    if (!input)
        return 0;
    // A tight capacity near the formatters' 32-byte reserve, and room for the whole line.
    formatAll(*input, 30 + (input->switches >> 4));
    formatAll(*input, 4 * input->length + 64);
    return 0;
}
