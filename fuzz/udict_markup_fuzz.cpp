// Feeds arbitrary bytes to the markup converters of the universal text dictionary (DSL tags,
// MJRD codes, JMdict and XDXF records, style codes, trailing entities): each must read only
// the bytes it is given and write only inside the capacity it is given, whatever the markup.

#include "formats/udict/DslMarkup.h"
#include "formats/udict/JmdictMarkup.h"
#include "formats/udict/MjrdMarkup.h"
#include "formats/udict/RecordMarkup.h"
#include "formats/udict/StyleCodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The converter's result must lie inside the output and end at a NUL.
void check(int64_t length, const char* output, int64_t capacity)
{
    if (length < 0 || length >= capacity || output[length] != '\0')
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the output's capacity, the second the query's length.
    const int64_t capacity = data[0] < 200 ? data[0] + 1 : 32000;
    const size_t queryLength = std::min<size_t>(data[1] % 5, size - 2);
    const std::string query(reinterpret_cast<const char*>(data + 2), queryLength);
    const size_t length = size - 2 - queryLength;
    // Exactly sized copies: a read or write past either end is caught by the sanitizer.
    const auto input = std::make_unique<char[]>(length);
    std::memcpy(input.get(), data + 2 + queryLength, length);
    const auto output = std::make_unique<char[]>(static_cast<size_t>(capacity));
    const char* text = input.get();
    const auto n = static_cast<int64_t>(length);
    char* out = output.get();

    check(dslToHtml(text, n, out, capacity, query.c_str()), out, capacity);
    check(replaceTags(text, n, out, capacity), out, capacity);
    check(refineBJRDLine(text, n, out, capacity), out, capacity);
    check(expandMjrdCodes(text, n, out, capacity, query.c_str(), false), out, capacity);
    check(expandMjrdCodes(text, n, out, capacity, query.c_str(), true), out, capacity);
    check(convertJMDIC(text, n, out, capacity, query.c_str()), out, capacity);
    check(styleCodesToHtml(text, n, out, capacity, false), out, capacity);
    check(styleCodesToHtml(text, n, out, capacity, true), out, capacity);

    std::string record(text, length);
    char key[kRecordKeySize] = "untouched";
    if (stripRecordMarkup(record.data(), n, key) > n || std::strlen(key) >= kRecordKeySize)
        std::abort();
    record.assign(text, length);
    if (stripRecordMarkup(record.data(), n, nullptr) > n)
        std::abort();
    for (const int mode : { 1, 2, 4, 8, 16 }) {
        record.assign(text, length);
        if (decodeTrailingEntity(record.data(), n, mode) > n)
            std::abort();
    }
    return 0;
}
