#pragma once

// The one place that knows the layout of the JLPT data file ("jlpt_dtc"; "jlpt_dat" is the same
// file with a plain head). The file is a gzip stream of the data lines followed by a trailer:
//
//   | gzip stream        | the data lines in word order, each "word TAB reading TAB meaning CR"
//   | line lengths       | one byte per word: its line's length, CR included (1..127)
//   | level counts       | four little-endian uint32, level index 0 (JLPT 1) .. 3 (JLPT 4)
//   | word count         | little-endian uint32; equals the sum of the level counts
//   | greatest length    | one byte: the longest line's length
//   | tag                | the four bytes "JLPT"
//
// Words are stored from the easiest level to the hardest: level index 3 first, level index 0
// last. In "jlpt_dtc" the first 512 bytes are stored permuted (byte i of the first 256
// exchanged with byte i of the second 256); reading puts them back in memory, never on disk.
//
//   std::vector<QByteArray> lines { "食べる\tたべる\tto eat" };   // Shift_JIS X0213, no CR
//   auto file = buildDataFile(lines, {0, 0, 0, 1}, DataFileHead::Permuted);
//   permuteHead(*file);                            // the plain file
//   auto trailer = readTrailer(*file);             // wordCount 1, levelCounts {0, 0, 0, 1}

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>

namespace JLPTData {

inline constexpr int kLevelCount = 4;
// A line's length, CR included, is stored as a signed byte.
inline constexpr int kMaxLineBytes = 127;
inline constexpr int kHeadBytes = 512;
// The fixed end of the trailer after the line lengths: level counts, word count, greatest
// length and tag.
inline constexpr int64_t kTrailerTailBytes = 4 * kLevelCount + 4 + 1 + 4;
inline constexpr char kTag[] = "JLPT";

using LevelCounts = std::array<int32_t, kLevelCount>; // by level index 0..3

} // namespace JLPTData

enum class DataFileHead { Plain, Permuted };

// Exchanges byte i with byte 256 + i for every i below 256 whose partner lies inside the bytes
// (a file shorter than 512 bytes keeps its tail beyond the pairs). Applied twice it gives the
// bytes back; the writer and the reader call it alike.
void permuteHead(std::span<char> bytes);
inline void permuteHead(QByteArray& bytes)
{
    permuteHead(std::span<char>(bytes.data(), static_cast<size_t>(bytes.size())));
}

struct JLPTTrailer {
    JLPTData::LevelCounts levelCounts {};
    int32_t wordCount = 0;
    uint8_t greatestLength = 0;
    std::vector<uint8_t> lineLengths; // one per word, in word order
    int64_t streamBytes = 0; // the gzip stream: the bytes before the trailer
};

// The trailer of a whole data file whose head is plain. Nothing when the tag is missing, a
// level count is negative, the level counts do not add up to the word count, or the trailer
// would run past the start of the file.
std::optional<JLPTTrailer> readTrailer(std::span<const char> plainFile);

// The data lines of a plain data file: its gzip stream (the trailer's streamBytes) inflated from
// memory. Nothing when the stream is damaged, does not end before the trailer, or inflates to
// more than the trailer's line lengths add up to (a small stream must not fill the memory).
std::optional<QByteArray> inflateDataStream(
    std::span<const char> plainFile, const JLPTTrailer& trailer);

// A whole data file from its lines (each without its CR) and the level counts: the lines
// ordered from level index 3 to level index 0, as many as the counts add up to. Nothing when
// they do not, when a count is negative, or when a line is empty, holds a CR or LF, or is
// longer than kMaxLineBytes - 1 bytes (callers cut long lines at a character boundary first).
std::optional<QByteArray> buildDataFile(
    std::span<const QByteArray> lines, const JLPTData::LevelCounts& levelCounts, DataFileHead head);

// Where each level index begins among the word numbers: level index 3 at 0, then 2, 1 and 0.
// Counts {1, 2, 3, 4} give starts {9, 7, 4, 0}.
JLPTData::LevelCounts levelStartsOf(const JLPTData::LevelCounts& levelCounts);
