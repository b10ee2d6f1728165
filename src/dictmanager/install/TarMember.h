#pragma once

// A reader of the one "dict.xdxf" member of an XDXF repository archive, without the tar tool:
// the member's 512-byte POSIX header holds its size (offset 124) and modification time (offset
// 136) as octal ASCII. The name comes from the member's folder: "eng-rus/dict.xdxf" gives
// "eng-rus.xdxf". The scan looks at the first 32000 bytes only.
//
//   const XdxfTarMember member = findXdxfTarMember(tarFile);   // {1024, "eng-rus.xdxf"}
//   extractTarMember(tarFile, dictsFolder + member.name, member.dataOffset);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

class QIODevice;

inline constexpr int kTarHeaderSize = 512;
// The scan gives up once more bytes than this were read.
inline constexpr int64_t kXdxfMemberScanLimit = 32000;

// Octal digits read one by one; anything outside '0'..'7' is skipped: " 0002322\0" -> 1234.
// Saturates instead of overflowing.
int64_t readTarOctal(std::string_view field);

struct TarMemberHeader {
    int64_t size = 0;
    int64_t modificationTime = 0;
};
// The fields of a header of at least 512 bytes; nothing for a shorter one.
std::optional<TarMemberHeader> parseTarHeader(std::string_view header);

// A tar member's header begins the block: its checksum field (offset 148, octal) matches the
// block's bytes, that field counted as spaces, summed unsigned or signed as tar tools do. Older
// archives without the "ustar" mark count; text, binary data and an all-zero block do not.
bool isTarHeader(std::string_view block);

// The file name an XDXF member's folder gives: "eng-rus" -> "eng-rus.xdxf". Nothing unless the
// folder is one plain file-name component (no '/', '\\', control bytes, "." or "..").
std::optional<std::string> xdxfFileNameOfFolder(std::string_view folder);

struct XdxfTarMember {
    int64_t dataOffset = 0; // 0: not found
    std::string name;
};
// Reads the tar in 256-byte blocks: the block holding "/dict.xdxf" (any case) names the
// member, a later block holding "<?xml" starts its data. Not found when a block comes short,
// more than 32000 bytes were read, or the folder name is refused.
XdxfTarMember findXdxfTarMember(QIODevice& tar);
XdxfTarMember findXdxfTarMember(const QString& tarPath);

// Copies the member whose data starts at the offset (its header just before) into the output,
// exactly its size in bytes; its header. Nothing when the header is out of reach or the tar
// ends early.
std::optional<TarMemberHeader> extractTarMember(
    QIODevice& tar, QIODevice& output, int64_t dataOffset);
// The same into a file that replaces the output path only when the copy is whole; the file
// then carries the member's modification time (access time too). An existing file at the path
// stays as it was on failure.
bool extractTarMember(const QString& tarPath, const QString& outputPath, int64_t dataOffset);
