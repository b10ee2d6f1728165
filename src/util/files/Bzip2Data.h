#pragma once

// bzip2 packing and unpacking over libbz2: downloaded ".tar.bz2" archives are unpacked into a
// file, and the first bytes of a compressed dictionary are unpacked for a preview. Results are
// libbz2's codes: 4 (BZ_STREAM_END) for a complete unpacking, negative for errors, -6
// (BZ_IO_ERROR) also for path, folder and file failures.

#include <optional>

#include <QByteArray>
#include <QString>

namespace BZIP {

// decompressBzip2ToPath of the whole source file; 0 when the source cannot be read.
int decompressBzip2File(const QString& sourcePath, const QString& targetPath);
// Unpacks the data into the target file, creating its missing folders; 4 on success. A stream
// cut short gives -7 (BZ_UNEXPECTED_EOF); the partial file is left for the caller to remove.
int decompressBzip2ToPath(const QByteArray& data, const QString& targetPath);
// The bzip2 form of the data (block size 5); nothing when packing fails.
std::optional<QByteArray> compressBzip2(const QByteArray& data);

} // namespace BZIP

// Unpacks what one step makes of the first 4096 bytes of the file into the buffer (not
// NUL-terminated) and returns the number of bytes written; 0 when the file cannot be read, a
// negative code when the unpacker cannot start. Callers show nothing below 2.
int bzip2DecompressBlock(const char* path, char* buffer, int capacity);
