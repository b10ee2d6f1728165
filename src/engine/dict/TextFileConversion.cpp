/*
 * Converts a text file by way of UTF-16, in a loop that decodes, encodes and writes chunks of up
 * to 1024000 bytes. The loop advances by the bytes the decoder took, not by the bytes read, so a
 * character may lie across two chunks. Output goes to the temporary path of a ReplacementFile,
 * which is committed only when the run ends with kOK. One status variable carries a failure out of
 * the loop to the closing steps, where both files are closed before the commit.
 */
#include "engine/dict/TextFileConversion.h"

#include "japanese/TextConverter.h"
#include "util/files/ByteOrder.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace TextFileConversion;

// An even number, so that a full chunk holds whole UTF-16 units for the byte swap: 512000 of them.
constexpr int64_t kChunkSize = 1024000;
// No encoding we convert takes more than four output bytes for one UTF-16 unit.
constexpr int64_t kBytesPerUnit = 4;

// Plain Unicode with a big-endian mark: the mark is skipped and every unit swapped to host order.
bool startsBigEndian(CZFile& source)
{
    // A source shorter than two bytes has no mark and counts as not big-endian.
    unsigned char mark[2] = {};
    const int64_t got = source.ReadBlock(mark, 2);
    source.Seek(0);
    return got == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
}

} // namespace

int32_t convertTextFile(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* destinationPath, CFStringEncoding destinationEncoding, CProgressT* progress)
{
    if (sourceEncoding == destinationEncoding)
        return kSameEncoding;
    if (!sourcePath)
        return kNoSource;
    const std::unique_ptr<TextDecoder> decoder = TextDecoder::create(sourceEncoding);
    const std::unique_ptr<TextEncoder> encoder = TextEncoder::create(destinationEncoding);
    if (!decoder || !encoder)
        return kTextUnsupportedEncodingErr;

    CZFile source(sourcePath);
    if (source.OpenRead(0) < 0)
        return kCannotOpenSource;
    const bool swapUnits = sourceEncoding == Encoding::Unicode && startsBigEndian(source);
    int64_t position = swapUnits ? 2 : 0;

    // Made only after the encodings and the source proved usable, so those failures return before
    // any output file is touched.
    ReplacementFile destination(
        destinationPath ? std::string(destinationPath) : std::string(sourcePath) + ".t");
    if (!destination.IsValid())
        return kCannotCreate;
    CZFile output(destination.TemporaryPath().c_str());
    if (output.Create(0) < 0)
        return kCannotWrite;

    // Sized for the largest chunk: one UTF-16 unit for each source byte, then four bytes for each
    // unit, 4096000 in all.
    std::vector<char> chunk;
    std::vector<char16_t> units;
    std::vector<char> converted;
    try {
        chunk.resize(kChunkSize);
        units.resize(kChunkSize);
        converted.resize(kChunkSize * kBytesPerUnit);
    } catch (const std::bad_alloc&) {
        return kCannotWrite;
    }

    int32_t status = kOK;
    const int64_t size = source.knownLength();
    if (progress)
        progress->Start(static_cast<float>(size), nullptr, nullptr);
    while (position < size) {
        if (isJobCancelled()) {
            status = kCancelled;
            break;
        }
        // The last read may have gone past what was decoded: if 1023999 of the first 1024000 bytes
        // were taken, this read starts at byte 1023999.
        if (source.Seek(position) != 0)
            break;
        const int64_t got = source.ReadBlock(chunk.data(), kChunkSize);
        if (got <= 0)
            break;
        if (swapUnits)
            swapInt16Buffer(reinterpret_cast<uint16_t*>(chunk.data()), got / 2);
        const ConversionResult decoded = decoder->decode(
            chunk.data(), got, units.data(), static_cast<int64_t>(units.size()), position == 0);
        status = decoded.status;
        // A cut character does not stop the loop, because the next chunk's decoding overwrites
        // this status. After the last chunk nothing overwrites it, so it reaches the end and
        // prevents the commit.
        if (status != kOK && status != kTECPartialCharErr)
            break;
        // Nothing taken from what is left: a character cut off at the end of the file.
        if (decoded.consumed == 0) {
            status = status != kOK ? status : kTextMalformedInputErr;
            break;
        }
        const ConversionResult encoded = encoder->encode(units.data(), decoded.produced,
            converted.data(), static_cast<int64_t>(converted.size()));
        if (encoded.status != kOK) {
            status = encoded.status;
            break;
        }
        if (output.WriteRaw(converted.data(), encoded.produced) != encoded.produced) {
            status = kCannotWrite;
            break;
        }
        // A character cut at the chunk's end is read again with the next chunk.
        position += decoded.consumed;
        if (progress)
            progress->Update(0, static_cast<float>(position));
        if (got < kChunkSize)
            break;
    }
    source.Close();
    // Closing can still report a failed write, but a status set earlier is kept as the cause.
    if (output.Close() != 0 && status == kOK)
        status = kCannotWrite;
    if (status == kOK && !destination.Commit())
        status = kCannotWrite;
    return status;
}
