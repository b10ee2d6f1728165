// Feeds arbitrary bytes to the dictd line functions: the display form of an article line
// (read by length, written within the capacity, NUL after the returned length) and the key
// of a headword line (rewritten in place, never longer than the line). The first byte
// picks the language pair and a small output capacity; the rest is the line.

#include "FormatterInput.h"
#include "japanese/DictdLines.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr uint16_t kPairs[] = { languagePair('e', 'r'), languagePair('r', 'e'),
    languagePair('f', 'r'), languagePair('r', 'f'), languagePair('j', 'e'), languagePair('e', 'j'),
    languagePair('d', 'r'), languagePair('u', 'r') };

void formatLine(const SwitchedLine& input, int64_t capacity)
{
    const uint16_t pair = kPairs[input.switches % std::size(kPairs)];
    ExactOutput output(capacity);
    output.check(formatDictdLine(input.line, output.data(), input.length, pair, capacity));
}

void headwordKey(const SwitchedLine& input)
{
    std::vector<char> headword(input.line, input.line + input.length);
    headword.push_back('\0');
    const size_t before = std::strlen(headword.data());
    const int64_t key = dictdHeadwordKey(headword.data());
    if (key < 0 || static_cast<size_t>(key) > before || headword[static_cast<size_t>(key)] != '\0')
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = switchedLine(data, size);
    if (!input)
        return 0;
    // The smallest capacity allowed (3) and a little more, and room for the whole line.
    formatLine(*input, 3 + (input->switches >> 3));
    formatLine(*input, 2 * input->length + 8);
    headwordKey(*input);
    return 0;
}
