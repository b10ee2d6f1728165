#include "formats/udict/BjrdConversion.h"

#include "engine/dict/TextFileConversion.h"
#include "formats/udict/MjrdMarkup.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace BjrdConversion;

constexpr int64_t kReadBufferSize = 32000;
constexpr int64_t kSampleSize = 1024;
constexpr int64_t kUtf16ZeroBytes = 300;
constexpr int64_t kSeparatorProbeSize = 2000;
constexpr int64_t kRecordSize = 32000;
constexpr int64_t kLinesSize = kRecordSize * 2;
constexpr std::string_view kBlockStart = "[m1][c navy]";

bool isUtf16Sample(CZFile& source)
{
    std::vector<char> sample(static_cast<size_t>(kSampleSize));
    const int64_t got = std::max<int64_t>(source.ReadBlock(sample.data(), kSampleSize), 0);
    return std::count(sample.begin(), sample.begin() + got, '\0') > kUtf16ZeroBytes;
}

// The blank line between records in the first 2000 bytes: "\n\n", else "\r\n\r\n", else
// "\r\r".
const char* recordSeparator(CZFile& source)
{
    std::vector<char> probe(static_cast<size_t>(kSeparatorProbeSize));
    source.Seek(0);
    const int64_t got = std::max<int64_t>(source.ReadBlock(probe.data(), kSeparatorProbeSize), 0);
    source.Seek(0);
    const std::string_view text(probe.data(), static_cast<size_t>(got));
    for (const char* separator : { "\n\n", "\r\n\r\n" }) {
        if (text.find(separator) != std::string_view::npos)
            return separator;
    }
    return "\r\r";
}

// The next record, read in pieces of the record size until its separator or the end, so
// that a record longer than one piece is never cut: false at the end.
bool readRecord(CZFile& source, const char* separator, std::vector<char>& piece, std::string& record)
{
    record.clear();
    const auto size = static_cast<int64_t>(piece.size());
    for (;;) {
        const int64_t length = source.ReadToString(piece.data(), size, separator);
        if (length < 0)
            return !record.empty();
        record.append(piece.data(), static_cast<size_t>(length));
        // A full piece was cut short, not ended by the separator.
        if (length < size - 1)
            return true;
    }
}

// The MJRD lines of every record into the output file: kOK or kCannotOpen.
int writeLines(CZFile& source, const std::string& outputPath)
{
    CZFile output(outputPath.c_str());
    if (output.Create(kReadBufferSize) < 0)
        return kCannotOpen;
    const char* separator = recordSeparator(source);
    std::vector<char> piece(static_cast<size_t>(kRecordSize));
    std::string record;
    std::vector<char> lines;
    int status = kOK;
    while (readRecord(source, separator, piece, record)) {
        const std::string_view text(record);
        const size_t blockStart = text.find(kBlockStart);
        if (blockStart == std::string_view::npos)
            continue;
        const auto length = static_cast<int64_t>(text.size() - blockStart);
        // A record's lines grow by a blank after some punctuation: room for twice as much.
        lines.resize(std::max<size_t>(static_cast<size_t>(kLinesSize), 2 * record.size()));
        const int64_t written = refineBJRDLine(text.data() + blockStart, length, lines.data(),
            static_cast<int64_t>(lines.size()));
        if (written > 0 && output.WriteString(lines.data(), written) != written) {
            status = kCannotOpen;
            break;
        }
    }
    if (output.FlushAndClose() != 0)
        status = kCannotOpen;
    return status;
}

} // namespace

int convertBjrdFile(const char* sourcePath, const char* outputPath)
{
    if (!sourcePath || !outputPath)
        return kCannotOpen;
    CZFile source(sourcePath);
    if (source.OpenRead(kReadBufferSize) < 0)
        return kCannotOpen;

    // The UTF-8 copy of a UTF-16 source is a temporary of a unique name beside the output,
    // never committed: no file of the user's is written over, and it goes on every way out.
    std::optional<ReplacementFile> utf8Copy;
    if (isUtf16Sample(source)) {
        source.Close();
        utf8Copy.emplace(outputPath);
        if (!utf8Copy->IsValid())
            return kCannotOpen;
        const int32_t status = convertTextFile(
            sourcePath, Encoding::Unicode, utf8Copy->TemporaryPath().c_str(), Encoding::UTF8);
        if (status != TextFileConversion::kOK)
            return status;
        source.SetPath(utf8Copy->TemporaryPath().c_str());
        if (source.OpenRead(kReadBufferSize) < 0)
            return kCannotOpen;
    }

    ReplacementFile output(outputPath);
    if (!output.IsValid())
        return kCannotOpen;
    int status = writeLines(source, output.TemporaryPath());
    source.Close();
    if (status == kOK && !output.Commit())
        status = kCannotOpen;
    return status;
}
