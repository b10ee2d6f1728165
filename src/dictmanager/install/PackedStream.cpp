#include "dictmanager/install/PackedStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "dictmanager/install/InstallLogging.h"
#include "util/process/CancelToken.h"

namespace {

constexpr qint64 kPieceSize = 64 * 1024;
// More than any of xz's presets asks for (-9e: 65 MiB): a header asking for more is refused
// rather than trusted with the memory.
constexpr uint64_t kXzMemoryLimit = uint64_t(512) << 20;
// The longest of the marks below.
constexpr qint64 kMarkSize = 10;

bool startsWith(const QByteArray& bytes, std::string_view mark)
{
    return bytes.startsWith(QByteArrayView(mark.data(), static_cast<qsizetype>(mark.size())));
}

// "BZh", the block size '1'..'9', then the mark of a first block.
bool isBzip2Stream(const QByteArray& head)
{
    return startsWith(head, "BZh") && head.size() >= kMarkSize && head[3] >= '1' && head[3] <= '9'
        && head.mid(4, 6) == QByteArrayView("\x31\x41\x59\x26\x53\x59");
}

// Unpacks a source piece by piece.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    // The count of the next bytes unpacked into the buffer; 0 once everything is out, -1 for a
    // damaged stream or a failed read.
    virtual qint64 read(char* buffer, qint64 capacity) = 0;
};

class GzipDecoder final : public StreamDecoder {
public:
    explicit GzipDecoder(const QString& path)
        : mStream(gzopen(QFile::encodeName(path).constData(), "rb"))
    {
    }
    ~GzipDecoder() override
    {
        if (mStream)
            gzclose(mStream);
    }
    GzipDecoder(const GzipDecoder&) = delete;
    GzipDecoder& operator=(const GzipDecoder&) = delete;

    bool opened() const { return mStream != nullptr; }

    qint64 read(char* buffer, qint64 capacity) override
    {
        const int read = gzread(mStream, buffer, static_cast<unsigned>(capacity));
        int code = Z_OK;
        // gzread answers 0 also when the stream stops before its trailer.
        const char* error = read <= 0 ? gzerror(mStream, &code) : nullptr;
        if (read < 0 || code != Z_OK) {
            qCWarning(lcDictInstall) << "gzerror" << error;
            return -1;
        }
        return read;
    }

private:
    gzFile mStream;
};

// The packed bytes of a file, read in pieces as the decoder takes them.
class PackedInput {
public:
    explicit PackedInput(const QString& path)
        : mFile(path)
    {
    }

    bool open() { return mFile.open(QIODevice::ReadOnly); }
    bool atEnd() const { return mFile.atEnd(); }
    // The next piece, which the decoder is given; false when the read fails.
    bool readPiece(const char*& next, size_t& available)
    {
        const qint64 read = mFile.read(mPiece.data(), kPieceSize);
        if (read < 0) {
            qCWarning(lcDictInstall) << "Reading" << mFile.fileName() << mFile.errorString();
            return false;
        }
        next = mPiece.data();
        available = static_cast<size_t>(read);
        return true;
    }

private:
    QFile mFile;
    std::vector<char> mPiece = std::vector<char>(kPieceSize);
};

// Every bzip2 stream of the file, one after another, as bzip2 -d unpacks them; bytes after the
// last stream that begin none are ignored, as the tool ignores them.
class Bzip2Decoder final : public StreamDecoder {
public:
    explicit Bzip2Decoder(const QString& path)
        : mInput(path)
    {
    }
    ~Bzip2Decoder() override { endStream(); }
    Bzip2Decoder(const Bzip2Decoder&) = delete;
    Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;

    bool open() { return mInput.open() && startStream(); }

    qint64 read(char* buffer, qint64 capacity) override
    {
        mStream.next_out = buffer;
        mStream.avail_out = static_cast<unsigned>(capacity);
        const auto produced = [&] { return capacity - static_cast<qint64>(mStream.avail_out); };
        while (!mEnded && produced() == 0) {
            if (mStream.avail_in == 0 && !mInput.atEnd() && !readMore())
                return -1;
            const bool streamBegun = mStream.total_in_lo32 > 0 || mStream.total_in_hi32 > 0;
            const int status = BZ2_bzDecompress(&mStream);
            if (status == BZ_STREAM_END) {
                mEnded = !nextStream();
            } else if (status == BZ_DATA_ERROR_MAGIC && mStreamsEnded > 0 && !streamBegun) {
                qCInfo(lcDictInstall) << "Bytes after the last bzip2 stream ignored";
                mEnded = true;
            } else if (status != BZ_OK) {
                qCWarning(lcDictInstall) << "bzip2 error" << status;
                return -1;
            } else if (produced() == 0 && mStream.avail_in == 0 && mInput.atEnd()) {
                // libbz2 answers BZ_OK without progress for ever once a cut stream has no input.
                qCWarning(lcDictInstall) << "bzip2 stream cut short";
                return -1;
            }
        }
        return produced();
    }

private:
    bool readMore()
    {
        const char* next = nullptr;
        size_t available = 0;
        if (!mInput.readPiece(next, available))
            return false;
        mStream.next_in = const_cast<char*>(next);
        mStream.avail_in = static_cast<unsigned>(available);
        return true;
    }

    bool startStream()
    {
        mStarted = BZ2_bzDecompressInit(&mStream, 0, 0) == BZ_OK;
        return mStarted;
    }

    void endStream()
    {
        if (mStarted)
            BZ2_bzDecompressEnd(&mStream);
        mStarted = false;
    }

    // After a stream's end: a fresh decoder for the bytes that follow, if any. Starting one
    // keeps the input and output the stream points at.
    bool nextStream()
    {
        ++mStreamsEnded;
        if (mStream.avail_in == 0 && mInput.atEnd())
            return false;
        endStream();
        return startStream();
    }

    PackedInput mInput;
    bz_stream mStream {};
    bool mStarted = false;
    bool mEnded = false;
    int mStreamsEnded = 0;
};

// Every xz stream of the file, with the padding between them, as xz -d unpacks them.
class XzDecoder final : public StreamDecoder {
public:
    explicit XzDecoder(const QString& path)
        : mInput(path)
    {
    }
    ~XzDecoder() override { lzma_end(&mStream); }
    XzDecoder(const XzDecoder&) = delete;
    XzDecoder& operator=(const XzDecoder&) = delete;

    bool open()
    {
        return mInput.open()
            && lzma_stream_decoder(&mStream, kXzMemoryLimit, LZMA_CONCATENATED) == LZMA_OK;
    }

    qint64 read(char* buffer, qint64 capacity) override
    {
        mStream.next_out = reinterpret_cast<uint8_t*>(buffer);
        mStream.avail_out = static_cast<size_t>(capacity);
        const auto produced = [&] { return capacity - static_cast<qint64>(mStream.avail_out); };
        while (!mEnded && produced() == 0) {
            if (mStream.avail_in == 0 && !mInput.atEnd()) {
                const char* next = nullptr;
                if (!mInput.readPiece(next, mStream.avail_in))
                    return -1;
                mStream.next_in = reinterpret_cast<const uint8_t*>(next);
            }
            const bool last = mStream.avail_in == 0 && mInput.atEnd();
            // A stream cut short ends in LZMA_BUF_ERROR once nothing more comes of it.
            const lzma_ret status = lzma_code(&mStream, last ? LZMA_FINISH : LZMA_RUN);
            if (status == LZMA_STREAM_END) {
                mEnded = true;
            } else if (status != LZMA_OK) {
                qCWarning(lcDictInstall) << "xz error" << status;
                return -1;
            }
        }
        return produced();
    }

private:
    PackedInput mInput;
    lzma_stream mStream = LZMA_STREAM_INIT;
    bool mEnded = false;
};

// A decoder of the source's packing; none when the source cannot be opened.
std::unique_ptr<StreamDecoder> decoderOf(const QString& source, StreamPacking packing)
{
    // Never a pipe or a device, which a read could wait on.
    if (!QFileInfo(source).isFile())
        return nullptr;
    switch (packing) {
    case StreamPacking::Gzip: {
        auto gzip = std::make_unique<GzipDecoder>(source);
        return gzip->opened() ? std::move(gzip) : nullptr;
    }
    case StreamPacking::Bzip2: {
        auto bzip2 = std::make_unique<Bzip2Decoder>(source);
        return bzip2->open() ? std::move(bzip2) : nullptr;
    }
    case StreamPacking::Xz: {
        auto xz = std::make_unique<XzDecoder>(source);
        return xz->open() ? std::move(xz) : nullptr;
    }
    }
    return nullptr;
}

} // namespace

std::optional<StreamPacking> streamPackingOf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(kMarkSize);
    if (startsWith(head, "\x1F\x8B"))
        return StreamPacking::Gzip;
    if (isBzip2Stream(head))
        return StreamPacking::Bzip2;
    if (startsWith(head, std::string_view("\xFD\x37\x7A\x58\x5A\x00", 6)))
        return StreamPacking::Xz;
    return std::nullopt;
}

std::optional<StreamPacking> streamPackingOfName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gz"))
        return StreamPacking::Gzip;
    if (suffix == QLatin1String("bz2"))
        return StreamPacking::Bzip2;
    if (suffix == QLatin1String("xz"))
        return StreamPacking::Xz;
    return std::nullopt;
}

UnpackOutcome unpackStream(
    const QString& source, StreamPacking packing, const QString& target, qint64 limit)
{
    const std::unique_ptr<StreamDecoder> decoder = decoderOf(source, packing);
    if (!decoder) {
        qCWarning(lcDictInstall) << "Cannot open" << source;
        return UnpackOutcome::CannotOpenSource;
    }
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly)) {
        qCWarning(lcDictInstall) << target << output.errorString();
        return UnpackOutcome::CannotCreateTarget;
    }
    const auto failed = [&output](UnpackOutcome outcome) {
        output.cancelWriting();
        return outcome;
    };
    std::vector<char> piece(kPieceSize);
    qint64 total = 0;
    for (;;) {
        if (isJobCancelled())
            return failed(UnpackOutcome::Cancelled);
        const qint64 read = decoder->read(piece.data(), kPieceSize);
        if (read < 0)
            return failed(UnpackOutcome::Damaged);
        if (read == 0)
            break;
        total += read;
        if (total > limit) {
            qCWarning(lcDictInstall) << source << "unpacks to more than" << limit << "bytes";
            return failed(UnpackOutcome::TooLarge);
        }
        if (output.write(piece.data(), read) != read) {
            qCWarning(lcDictInstall) << target << output.errorString();
            return failed(UnpackOutcome::CannotWrite);
        }
    }
    if (!output.commit()) {
        qCWarning(lcDictInstall) << target << output.errorString();
        return UnpackOutcome::CannotWrite;
    }
    return UnpackOutcome::Unpacked;
}

QByteArray unpackedHead(const QString& source, StreamPacking packing, qsizetype size)
{
    const std::unique_ptr<StreamDecoder> decoder = decoderOf(source, packing);
    QByteArray head(size, Qt::Uninitialized);
    qsizetype filled = 0;
    while (decoder && filled < size) {
        const qint64 read = decoder->read(head.data() + filled, size - filled);
        if (read <= 0)
            break;
        filled += read;
    }
    head.resize(filled);
    return head;
}
