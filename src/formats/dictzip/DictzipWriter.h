#pragma once

// Writes dictzip files: gzip files whose deflate stream is flushed every 58315 input bytes and
// whose "RA" extra field lists each chunk's compressed size, so that any range of the content
// can be read by inflating only the chunks that hold it (DZFile reads them).
//
//   dictzipFile("/data/foo/foo.dict");   // 0: "/data/foo/foo.dict.dz" now holds it
//
//   DictzipWriter writer;                 // for many files: one compressor set up once
//   for (const auto& path : paths)
//       writer.write(path.c_str(), (path + ".dz").c_str(), false);

#include <cstdint>
#include <memory>

inline constexpr uint32_t kDictzipChunkLength = 58315;
// XLEN (2 bytes per chunk + 10) and the chunk count are 16-bit: about 1.9 GB of input.
inline constexpr uint32_t kDictzipMaxChunks = 32762;

// Compresses the file at path into path + ".dz": 0, or -1 (logged) when it failed.
int dictzipFile(const char* path);

// Compresses inputPath into outputPath with a writer of its own (see DictzipWriter::write).
int dict_data_zip(const char* inputPath, const char* outputPath, bool printProgress = true);

// A compressor kept from file to file: level 9's state (about 400 KB) is set up on the first
// write and reset for each further one, which gives the bytes a fresh one gives.
class DictzipWriter {
public:
    DictzipWriter();
    ~DictzipWriter();
    DictzipWriter(const DictzipWriter&) = delete;
    DictzipWriter& operator=(const DictzipWriter&) = delete;

    // Compresses inputPath into outputPath. The output is written beside it under a temporary
    // name and renamed into place only when complete and on disk: on failure (-1, logged) no
    // temporary stays and an earlier outputPath is left as it was. Inputs above
    // kDictzipMaxChunks chunks are refused before anything is written. With printProgress,
    // prints the compressor's progress lines to standard output.
    int write(const char* inputPath, const char* outputPath, bool printProgress = true);

private:
    struct Deflater;
    std::unique_ptr<Deflater> mDeflater;
};
