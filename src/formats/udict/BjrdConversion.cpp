#include "formats/udict/BjrdConversion.h"

#include "engine/TextFileConversion.h"
#include "formats/udict/MjrdMarkup.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace BjrdConversion;

constexpr int64_t kReadBufferSize = 32000;
constexpr int64_t kSampleSize = 1024;
constexpr int64_t kUtf16ZeroBytes = 300;
constexpr int64_t kSeparatorProbeSize = 2000;
constexpr int64_t kRecordSize = 32000;
// A record's lines grow by a blank after some punctuation: room for half as much again.
constexpr int64_t kLinesSize = kRecordSize * 2;
constexpr std::string_view kBlockStart = "[m1][c navy]";

// Removes the UTF-8 copy of a UTF-16 source, once made, however the conversion ends.
class TemporaryCopy {
public:
    explicit TemporaryCopy(std::string path)
        : mPath(std::move(path))
    {
    }
    ~TemporaryCopy() { ::unlink(mPath.c_str()); }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

bool isUtf16Sample(CZFile& source)
{
    std::vector<char> sample(static_cast<size_t>(kSampleSize));
    const int64_t got = std::max<int64_t>(source.ReadBlock(sample.data(), kSampleSize), 0);
    return std::count(sample.begin(), sample.begin() + got, '\0') > kUtf16ZeroBytes;
}

// "\n\n", or "\r\r" when the first 2000 bytes hold no "\n\n".
const char* recordSeparator(CZFile& source)
{
    std::vector<char> probe(static_cast<size_t>(kSeparatorProbeSize));
    source.Seek(0);
    const int64_t got = source.ReadToString(probe.data(), kSeparatorProbeSize, "\n\n");
    source.Seek(0);
    return got < 0 || got >= kSeparatorProbeSize - 1 ? "\r\r" : "\n\n";
}

// The MJRD lines of every record into the output file: kOK or kCannotOpen.
int writeLines(CZFile& source, const std::string& outputPath)
{
    CZFile output(outputPath.c_str());
    if (output.Create(kReadBufferSize) < 0)
        return kCannotOpen;
    const char* separator = recordSeparator(source);
    std::vector<char> record(static_cast<size_t>(kRecordSize));
    std::vector<char> lines(static_cast<size_t>(kLinesSize));
    int status = kOK;
    for (;;) {
        const int64_t length = source.ReadToString(record.data(), kRecordSize, separator);
        if (length < 0)
            break;
        const std::string_view text(record.data(), static_cast<size_t>(length));
        const size_t blockStart = text.find(kBlockStart);
        if (blockStart == std::string_view::npos)
            continue;
        const int64_t written = refineBJRDLine(text.data() + blockStart,
            length - static_cast<int64_t>(blockStart), lines.data(), kLinesSize);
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

    std::optional<TemporaryCopy> utf8Copy;
    if (isUtf16Sample(source)) {
        source.Close();
        const std::string copyPath = std::string(sourcePath) + ".tmp";
        const int32_t status
            = convertTextFile(sourcePath, Encoding::Unicode, copyPath.c_str(), Encoding::UTF8);
        if (status != TextFileConversion::kOK)
            return status;
        utf8Copy.emplace(copyPath);
        source.SetPath(utf8Copy->Path().c_str());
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
