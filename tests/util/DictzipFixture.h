#pragma once

// Writes dictzip files for tests: raw deflate cut into chunks by Z_FULL_FLUSH, the chunk
// table in the "RA" subfield of the gzip header, as the dictzip tool does.

#include <cstdint>
#include <string>
#include <string_view>

namespace yomira::test {

struct DictzipOptions {
    int chunkLength = 58315;
    std::string fileName; // FNAME when not empty
    std::string comment; // FCOMMENT when not empty
    bool headerCrc = false; // FHCRC
    int version = 1;
    bool randomAccessField = true; // false: only the subfields of extraAfter
    std::string extraAfter; // raw subfields after "RA" inside the extra field
};

// The dictzip bytes of the content.
std::string makeDictzip(std::string_view content, const DictzipOptions& options = {});

// Byte offsets inside a made header, for tests that damage it.
constexpr size_t kDictzipFlagsAt = 3;
constexpr size_t kDictzipExtraLengthAt = 10;
constexpr size_t kDictzipVersionAt = 16;
constexpr size_t kDictzipChunkLengthAt = 18;
constexpr size_t kDictzipChunkCountAt = 20;
constexpr size_t kDictzipChunkSizesAt = 22;

// Little-endian 16-bit field access for those tests.
void putLittleEndian16(std::string& bytes, size_t at, unsigned value);
unsigned getLittleEndian16(const std::string& bytes, size_t at);

// The bytes inflated from compressed: gzip with windowBits 16 + MAX_WBITS, raw deflate with
// -MAX_WBITS (a dictzip chunk alone). ended (may be null) tells whether the stream ended.
std::string inflateBytes(std::string_view compressed, int windowBits, bool* ended = nullptr);

// Text of the given length that compresses, with line breaks: "line 0 ...\n".
std::string sampleText(size_t length);

} // namespace yomira::test
