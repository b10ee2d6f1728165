#include "japanese/FileEncodingConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "japanese/TextConverter.h"
#include "util/files/ByteOrder.h"
#include "util/files/CZFile.h"
#include "util/files/ReplacementFile.h"
#include "util/process/Progress.h"
#include "util/text/PascalStrings.h"

namespace {

constexpr int64_t kInputSize = 64000;
constexpr int64_t kSmallestInput = 4096;
constexpr int64_t kOutputGrowth = 4; // room for any legacy encoding grown into UTF-8
constexpr int64_t kSourceBufferSize = 256000;
constexpr int64_t kByteOrderSample = 256;
constexpr int kMaxPartialLines = 10;
constexpr const char* kPartialLineMark = "<\?\?\?\?>";

constexpr int16_t kCannotOpen = -1;
constexpr int16_t kCannotCreate = -2;
constexpr int16_t kNoMemory = -108;

bool isSameFile(const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// The file the conversion writes, beside the target until everything converted; then it
// takes the target's place (the source's, when the target is the source under any name).
// It is removed unless the conversion succeeds.
class ConversionOutput {
public:
    // 0, or kCannotCreate.
    int16_t open(const char* sourcePath, const char* targetPath)
    {
        mFile.emplace(isSameFile(sourcePath, targetPath) ? sourcePath : targetPath);
        return mFile->IsValid() ? 0 : kCannotCreate;
    }

    void write(const char* bytes, size_t length)
    {
        mPending.insert(mPending.end(), bytes, bytes + length);
        if (mPending.size() >= static_cast<size_t>(kSourceBufferSize))
            flush();
    }

    // Keeps the file when status is 0 and every byte reached the disk. Returns the final
    // status.
    int16_t finish(int16_t status)
    {
        flush();
        if (status == 0 && mWriteFailed)
            status = kCannotCreate;
        if (status == 0 && !mFile->Commit())
            status = kCannotOpen;
        mFile.reset();
        return status;
    }

private:
    void flush()
    {
        if (!mWriteFailed && !mFile->Write(std::string_view(mPending.data(), mPending.size())))
            mWriteFailed = true;
        mPending.clear();
    }

    std::optional<ReplacementFile> mFile;
    std::vector<char> mPending;
    bool mWriteFailed = false;
};

// Reports the whole percentage of the source read, only when it changes.
class PercentProgress {
public:
    PercentProgress(CProgressT* progress, const char* sourcePath, const char* title, int64_t size)
        : mProgress(progress)
        , mSize(size)
    {
        if (!mProgress)
            return;
        unsigned char status[kPascalBufferSize];
        unsigned char heading[kPascalBufferSize];
        mProgress->Start(
            100, cToPascalString(sourcePath, status), cToPascalString(title ? title : "", heading));
    }

    void report(int64_t position)
    {
        if (!mProgress || mSize <= 0)
            return;
        const auto percent = static_cast<int>(100 * position / mSize);
        if (percent != mLastPercent) {
            mLastPercent = percent;
            mProgress->Update(0, static_cast<float>(percent));
        }
    }

    void stop()
    {
        if (mProgress)
            mProgress->Stop();
    }

    bool cancelled() const { return mProgress && mProgress->IsCancelled(); }

private:
    CProgressT* mProgress;
    int64_t mSize;
    int mLastPercent = 0;
};

// Room the conversion fills before it reads it: not cleared, since clearing pages no one
// reads costs more than a small file's whole conversion.
template <typename T> class ScratchArray {
public:
    void allocate(size_t size)
    {
        mData = std::make_unique_for_overwrite<T[]>(size);
        mSize = size;
    }
    T* data() { return mData.get(); }
    size_t size() const { return mSize; }
    T& operator[](size_t index) { return mData[index]; }

private:
    std::unique_ptr<T[]> mData;
    size_t mSize = 0;
};

// Source bytes to target bytes through UTF-16, one complete text per call.
class Transcoder {
public:
    // 0, or kTextUnsupportedEncodingErr when either side has no converter. The thread's
    // converters: every call starts from a reset state, and opening one costs more than
    // converting a short file.
    int32_t open(CFStringEncoding source, CFStringEncoding target)
    {
        mDecoder = TextDecoder::forThisThread(source);
        mEncoder = TextEncoder::forThisThread(target);
        return mDecoder && mEncoder ? kConversionOK : kTextUnsupportedEncodingErr;
    }

    void allocate(int64_t inputSize) { mUnits.allocate(static_cast<size_t>(inputSize) + 2); }

    // consumed counts source bytes; produced counts output bytes.
    ConversionResult convert(
        const char* bytes, int64_t length, char* out, int64_t capacity, bool startOfText)
    {
        const auto units = static_cast<int64_t>(mUnits.size());
        const ConversionResult decoded
            = mDecoder->decode(bytes, length, mUnits.data(), units, startOfText);
        if (decoded.status != kConversionOK && decoded.status != kTECPartialCharErr)
            return { decoded.status, decoded.consumed, 0 };
        const ConversionResult encoded
            = mEncoder->encode(mUnits.data(), decoded.produced, out, capacity);
        if (encoded.status != kConversionOK)
            return { encoded.status, decoded.consumed, encoded.produced };
        return { decoded.status, decoded.consumed, encoded.produced };
    }

private:
    TextDecoder* mDecoder = nullptr;
    TextEncoder* mEncoder = nullptr;
    ScratchArray<char16_t> mUnits;
};

// Big-endian when the odd offsets of the head carry more weight than the even ones.
bool looksBigEndian(CZFile& source)
{
    unsigned char head[kByteOrderSample];
    const int64_t got = source.ReadBlock(head, kByteOrderSample);
    source.Seek(0);
    int64_t even = 0;
    int64_t odd = 0;
    for (int64_t i = 0; i < got; ++i)
        (i % 2 == 0 ? even : odd) += head[i];
    return even <= odd;
}

// What both whole-file conversions set up before the first read, in this order: the source
// opened with a read buffer, the converter, the output beside the target, the progress and
// the buffers.
struct ConversionJob {
    // 0 when all of it is ready, else the conversion's result.
    int16_t start(const char* sourcePath, int64_t sourceBuffer, CFStringEncoding from,
        const char* targetPath, CFStringEncoding to, CProgressT* progress, const char* title)
    {
        if (!sourcePath || !targetPath)
            return kCannotOpen;
        source.SetPath(sourcePath);
        if (source.OpenRead(sourceBuffer) < 0)
            return kCannotOpen;
        if (const int32_t status = transcoder.open(from, to))
            return static_cast<int16_t>(status);
        if (const int16_t status = output.open(sourcePath, targetPath))
            return status;
        percent.emplace(progress, sourcePath, title, source.knownLength());
        // Pieces no larger than the text, so that a small file costs little.
        pieceSize = std::clamp(source.Size(), kSmallestInput, kInputSize);
        try {
            input.allocate(static_cast<size_t>(pieceSize));
            converted.allocate(static_cast<size_t>(pieceSize * kOutputGrowth));
            transcoder.allocate(pieceSize);
        } catch (const std::bad_alloc&) {
            return kNoMemory;
        }
        return 0;
    }

    CZFile source;
    Transcoder transcoder;
    ConversionOutput output;
    std::optional<PercentProgress> percent;
    int64_t pieceSize = kInputSize;
    ScratchArray<char> input;
    ScratchArray<char> converted;
};

} // namespace

int16_t convertFileEncoding(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CFStringEncoding targetEncoding, CProgressT* progress,
    const char* title)
{
    ConversionJob job;
    if (const int16_t status = job.start(sourcePath, kSourceBufferSize, sourceEncoding, targetPath,
            targetEncoding, progress, title))
        return status;

    // A line of any length is converted in pieces of at most pieceSize bytes; a character cut
    // at a piece's end is carried into the next piece, so no byte of a long line is lost.
    int32_t status = kConversionOK;
    int partialLines = 0;
    std::string pending;
    bool lineStarted = false;
    const auto convertPiece = [&](bool lineEnds) {
        const ConversionResult result
            = job.transcoder.convert(pending.data(), static_cast<int64_t>(pending.size()),
                job.converted.data(), static_cast<int64_t>(job.converted.size()), !lineStarted);
        status = result.status;
        if (result.produced == 0 || (status != kConversionOK && status != kTECPartialCharErr))
            return false;
        job.output.write(job.converted.data(), static_cast<size_t>(result.produced));
        lineStarted = true;
        if (status == kTECPartialCharErr && !lineEnds) {
            status = kConversionOK;
            pending.erase(0, static_cast<size_t>(std::max<int64_t>(result.consumed, 0)));
            return true;
        }
        pending.clear();
        if (status == kTECPartialCharErr) {
            if (++partialLines > kMaxPartialLines)
                return false;
            job.output.write(kPartialLineMark, std::strlen(kPartialLineMark));
        }
        return true;
    };
    // Empty lines are dropped; every other line ends with CR.
    const auto endLine = [&] {
        if (!pending.empty() && !convertPiece(true))
            return false;
        if (lineStarted)
            job.output.write("\r", 1);
        lineStarted = false;
        return true;
    };
    const auto isLineEnd = [](char byte) { return byte == '\n' || byte == '\r' || byte == 0; };

    bool going = true;
    int64_t position = 0;
    while (going) {
        if (job.percent->cancelled()) {
            status = kConversionCancelled;
            break;
        }
        const int64_t got = job.source.ReadBlock(job.input.data(), job.pieceSize);
        if (got <= 0) {
            going = false;
            if (!endLine())
                break;
            continue;
        }
        for (int64_t from = 0; from < got && going;) {
            int64_t stop = from;
            while (stop < got && !isLineEnd(job.input[static_cast<size_t>(stop)]))
                ++stop;
            while (from < stop && going) {
                const int64_t taken
                    = std::min(stop - from, job.pieceSize - static_cast<int64_t>(pending.size()));
                pending.append(job.input.data() + from, static_cast<size_t>(taken));
                from += taken;
                if (static_cast<int64_t>(pending.size()) == job.pieceSize && !convertPiece(false))
                    going = false;
            }
            if (going && stop < got) {
                going = endLine();
                from = stop + 1;
            }
        }
        position += got;
        job.percent->report(position);
    }
    job.percent->stop();
    job.source.Close();
    return job.output.finish(static_cast<int16_t>(status));
}

int16_t convertUnicodeFile(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CFStringEncoding targetEncoding, CProgressT* progress,
    const char* title)
{
    ConversionJob job;
    if (const int16_t status
        = job.start(sourcePath, 0, Encoding::Unicode, targetPath, targetEncoding, progress, title))
        return status;

    const bool bigEndian = sourceEncoding == Encoding::UTF16BE
        || (sourceEncoding == Encoding::Unicode && looksBigEndian(job.source));
    const int64_t size = job.source.knownLength();
    int32_t status = kConversionOK;
    int64_t position = 0;
    while (position < size) {
        if (job.percent->cancelled()) {
            status = kConversionCancelled;
            break;
        }
        if (job.source.Seek(position) != 0)
            break;
        const int64_t got = job.source.ReadBlock(job.input.data(), job.pieceSize);
        if (got <= 0)
            break;
        if (bigEndian)
            swapInt16Buffer(reinterpret_cast<uint16_t*>(job.input.data()), got / 2);
        const ConversionResult result = job.transcoder.convert(job.input.data(), got,
            job.converted.data(), static_cast<int64_t>(job.converted.size()), position == 0);
        status = result.status;
        if (result.produced == 0 || (status != kConversionOK && status != kTECPartialCharErr))
            break;
        job.output.write(job.converted.data(), static_cast<size_t>(result.produced));
        // A character cut at the block's end is read again with the next block.
        position += result.consumed;
        job.percent->report(position);
    }
    job.source.Close();
    status = job.output.finish(static_cast<int16_t>(status));
    job.percent->stop();
    return static_cast<int16_t>(status);
}

int16_t convertFileToShiftJIS(const char* sourcePath, CFStringEncoding sourceEncoding,
    const char* targetPath, CProgressT* progress, const char* title)
{
    return convertFileEncoding(
        sourcePath, sourceEncoding, targetPath, Encoding::ShiftJISX0213, progress, title);
}
