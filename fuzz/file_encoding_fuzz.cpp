// Feeds arbitrary bytes as a dictionary source file to the whole-file encoding detection and
// conversions: every guess must be a value, and every conversion must end with its output
// whole or removed, never cut or left half-written.

#include "MemoryFile.h"
#include "japanese/EncodingDetection.h"
#include "japanese/FileEncodingConversion.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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
        const int16_t status = convertFileEncoding(
            source.path().c_str(), from, target.c_str(), Encoding::ShiftJISX0213, nullptr, nullptr);
        // A failed conversion leaves no output behind.
        std::error_code error;
        if (status != 0 && std::filesystem::exists(target, error))
            std::abort();
    }
    convertUnicodeFile(
        source.path().c_str(), Encoding::Unicode, target.c_str(), Encoding::UTF8, nullptr, nullptr);
    std::error_code error;
    std::filesystem::remove(target, error);
    return 0;
}
