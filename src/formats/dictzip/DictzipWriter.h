#pragma once

// Writes dictzip files: gzip files whose deflate stream is flushed every 58315 input bytes and
// whose "RA" extra field lists each chunk's compressed size, so that any range of the content
// can be read by inflating only the chunks that hold it (DZFile reads them).
//
//   dictzipFile("/data/foo/foo.dict");   // 0: "/data/foo/foo.dict.dz" now holds it

#include <cstdint>

inline constexpr uint32_t kDictzipChunkLength = 58315;
// XLEN (2 bytes per chunk + 10) and the chunk count are 16-bit: about 1.9 GB of input.
inline constexpr uint32_t kDictzipMaxChunks = 32762;

// Compresses the file at path into path + ".dz": 0, or -1 (logged) when it failed.
int dictzipFile(const char* path);

// Compresses inputPath into outputPath. The output is written beside it under a temporary name
// and renamed into place only when complete and on disk: on failure (-1, logged) no temporary
// stays and an earlier outputPath is left as it was. Inputs above kDictzipMaxChunks chunks are
// refused before anything is written. With printProgress, prints the compressor's progress lines
// to standard output.
int dict_data_zip(const char* inputPath, const char* outputPath, bool printProgress = true);
