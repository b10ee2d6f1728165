// Feeds arbitrary bytes as a dictd ".index" to its line reader: every line must parse into a
// headword inside the line and numbers that fit, or be refused.

#include "formats/stardict/DictdToStarDict.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view {} : rest.substr(end + 1);
        const auto parsed = parseDictdIndexLine(line);
        if (!parsed)
            continue;
        if (parsed->headword.data() < line.data()
            || parsed->headword.data() + parsed->headword.size() > line.data() + line.size()
            || parsed->offset < 0 || parsed->size < 0)
            std::abort();
        isDictdMetaHeadword(parsed->headword);
    }
    return 0;
}
