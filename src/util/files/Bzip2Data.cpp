/*
 * Unpacks bzip2 data into a file chunk by chunk, packs a byte array in one call, and unpacks a
 * preview from the head of a file. Both unpacking functions hand their stream to DecompressGuard
 * once libbz2 has set it up, so the returns after that point release the unpacker. In the file
 * loop the status decides: BZ_OK asks for another round, and any other value ends it.
 */
#include "util/files/Bzip2Data.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <bzlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcBzip, "yomira.util.bzip2")

constexpr int kChunkSize = 10240;
constexpr qint64 kPreviewInputSize = 4096;
constexpr int kBlockSize100k = 5;

// Ends the unpacker however the function leaves.
struct DecompressGuard {
    bz_stream& stream;
    ~DecompressGuard() { BZ2_bzDecompressEnd(&stream); }
};

} // namespace

namespace BZIP {

int decompressBzip2File(const QString& sourcePath, const QString& targetPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    // The whole compressed file is held in memory while it is unpacked.
    return decompressBzip2ToPath(source.readAll(), targetPath);
}

int decompressBzip2ToPath(const QByteArray& data, const QString& targetPath)
{
    if (targetPath.isEmpty())
        return BZ_IO_ERROR;
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(QFileInfo(targetPath).path()))
        return BZ_IO_ERROR;
    QFile target(targetPath);
    // The target is emptied before the data is looked at, so input that is no bzip2 stream still
    // leaves an empty file.
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return BZ_IO_ERROR;

    bz_stream stream {};
    int status = BZ2_bzDecompressInit(&stream, 0, 0);
    if (status != BZ_OK)
        return status;
    const DecompressGuard guard { stream };

    std::vector<char> chunk(kChunkSize);
    const char* input = data.constData();
    qsizetype inputLeft = data.size();
    while (status == BZ_OK) {
        // New input is handed over only when the last slice is used up; moving next_in earlier
        // would skip unread bytes.
        if (stream.avail_in == 0 && inputLeft > 0) {
            // avail_in is 32 bits: larger inputs go in slices.
            const auto slice = static_cast<unsigned>(std::min<qsizetype>(inputLeft, UINT_MAX));
            // libbz2 declares the pointer non-const but only reads through it.
            stream.next_in = const_cast<char*>(input);
            stream.avail_in = slice;
            input += slice;
            inputLeft -= slice;
        }
        stream.next_out = chunk.data();
        stream.avail_out = kChunkSize;
        status = BZ2_bzDecompress(&stream);
        if (status != BZ_OK && status != BZ_STREAM_END)
            break;
        // The room left tells the yield: avail_out 240 means that 10000 of the 10240 bytes were
        // filled.
        const qint64 produced = kChunkSize - stream.avail_out;
        const qint64 written = target.write(chunk.data(), produced);
        if (written == 0)
            qCWarning(lcBzip, "Wrote zero bytes");
        // A failed write answers -1, which differs from produced as well.
        if (written != produced)
            return BZ_IO_ERROR;
        // libbz2 answers BZ_OK without progress for ever once a cut stream has no input left.
        if (status == BZ_OK && produced == 0 && stream.avail_in == 0 && inputLeft == 0)
            status = BZ_UNEXPECTED_EOF;
    }
    // QFile buffers its writes, so a full disk may show up only at this flush.
    if (status == BZ_STREAM_END && !target.flush())
        return BZ_IO_ERROR;
    return status;
}

std::optional<QByteArray> compressBzip2(const QByteArray& data)
{
    // The allowance of 1% plus 600 bytes keeps data that does not shrink from overrunning the
    // output: 1000000 bytes get room for 1010600.
    const double bound = static_cast<double>(data.size()) * 1.01 + 600;
    // libbz2 takes 32-bit sizes. The input is smaller than the bound, so this one test covers
    // both.
    if (bound > UINT_MAX) {
        qCWarning(lcBzip, "-[NSData decompressBzip2]: error %d returned", BZ_PARAM_ERROR);
        return std::nullopt;
    }
    auto outputSize = static_cast<unsigned>(bound);
    QByteArray packed(static_cast<qsizetype>(outputSize), Qt::Uninitialized);
    // outputSize goes in as the capacity and comes back as the packed length, to which the array
    // is then cut.
    const int status
        = BZ2_bzBuffToBuffCompress(packed.data(), &outputSize, const_cast<char*>(data.constData()),
            static_cast<unsigned>(data.size()), kBlockSize100k, 0, 0);
    if (status != BZ_OK) {
        qCWarning(lcBzip, "-[NSData decompressBzip2]: error %d returned", status);
        return std::nullopt;
    }
    packed.truncate(static_cast<qsizetype>(outputSize));
    return packed;
}

} // namespace BZIP

int bzip2DecompressBlock(const char* path, char* buffer, int capacity)
{
    if (!path || !buffer || capacity <= 0)
        return 0;
    bz_stream stream {};
    const int status = BZ2_bzDecompressInit(&stream, 0, 0);
    if (status != BZ_OK)
        return status;
    const DecompressGuard guard { stream };

    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray input = file.read(kPreviewInputSize);
    stream.next_in = input.data();
    stream.avail_in = static_cast<unsigned>(input.size());
    stream.next_out = buffer;
    stream.avail_out = static_cast<unsigned>(capacity);
    // The status is not needed: a full buffer and used-up input are both ordinary ends here, and
    // avail_out tells how much was written.
    BZ2_bzDecompress(&stream);
    return capacity - static_cast<int>(stream.avail_out);
}
