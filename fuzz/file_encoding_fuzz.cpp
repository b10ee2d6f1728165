// Feeds arbitrary bytes as a dictionary source file to the whole-file encoding detection and
// conversions: every guess must be a value, and every conversion must end with its output
// whole or the target as it was, never cut or left half-written.

#include "MemoryFile.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

std::optional<std::string> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile source("source.txt");
    if (!source.write(data, size))
        return 0;
    const std::string target = scratchFolder() + "/converted.txt";
    const CFStringEncoding guessed = detectDictFileEncoding(source.path().c_str());
    detectFileEncoding(source.path().c_str());
    detectBytesEncoding(reinterpret_cast<const char*>(data), static_cast<int64_t>(size));
    for (const CFStringEncoding from : { guessed, Encoding::EUCJP, Encoding::UTF8 }) {
        const std::optional<std::string> before = fileBytes(target);
        const int16_t status = convertFileEncoding(
            source.path().c_str(), from, target.c_str(), Encoding::ShiftJISX0213, nullptr, nullptr);
        // A failed conversion leaves the target as it was: an earlier output whole, or none.
        if (status != 0 && fileBytes(target) != before)
            std::abort();
    }
    convertUnicodeFile(
        source.path().c_str(), Encoding::Unicode, target.c_str(), Encoding::UTF8, nullptr, nullptr);
    std::error_code error;
    std::filesystem::remove(target, error);
    return 0;
}
