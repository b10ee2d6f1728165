/*
 * Does whole-file work on top of the block reads of the two file classes: conversion to text or
 * inflated content, a search for the line that best matches a key, progress output and small reads
 * into a caller's buffer. The CZFile conversions and the search open and close the object's own
 * file, so an earlier read position is lost, while the DZFile copy works through a second object.
 * A conversion counts as successful only if closing its target succeeds too. The progress methods
 * open nothing and compare the current position with the content size.
 */
#include "util/files/FileConverters.h"

#include "util/files/CZFile.h"
#include "util/files/FilePaths.h"
#include "util/text/CStrings.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int64_t kIndexBufferSize = 256000;
constexpr int64_t kDataBufferSize = 128000;
constexpr int32_t kArticleBufferSize = 256000;
constexpr int32_t kLongestArticle = kArticleBufferSize - 1;
constexpr int64_t kDecompressBufferSize = 64000;
constexpr int64_t kUnzipPieceSize = 32768;
constexpr int64_t kScanBlockSize = 64000;

// Writes all bytes to a descriptor; false when the system wrote less.
bool writeAll(int descriptor, const char* bytes, int64_t count)
{
    while (count > 0) {
        // A short write is continued with the rest: if 60 of 100 bytes are taken, the next call
        // passes the remaining 40.
        const ssize_t wrote = ::write(descriptor, bytes, count);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, as retrying it could loop forever.
        if (wrote <= 0)
            return false;
        bytes += wrote;
        count -= wrote;
    }
    return true;
}

// Scores the lines of FindBestPrefixLine against the key.
class PrefixScan {
public:
    // The key is viewed, not copied, so it must outlive the scan. A null copy or a copySize below
    // 1 asks for the score alone.
    PrefixScan(const char* key, char* copy, int64_t copySize)
        : mKey(key)
        , mCopy(copy)
        , mCopySize(copySize)
    {
    }

    // Scores one NUL-terminated line; true when the scan should stop.
    bool scoreLine(char* line, int64_t length)
    {
        const int64_t limit = std::min<int64_t>(length, mKey.size());
        int64_t match = 0;
        while (match < limit && line[match] == mKey[match])
            ++match;
        // The match is rounded down to an even byte count before the separator test. For key "cart
        // house" and line "cart wheel", 5 equal bytes become 4, and the byte tested is the space
        // after "cart". If that byte is no separator, the whole match is dropped to 0.
        match &= ~int64_t(1);
        if (!isSeparatorChar(static_cast<uint8_t>(line[match])))
            match = 0;
        const bool endsWithPeriod = length > 0 && line[length - 1] == '.';
        // On a tie the earlier line stays, unless the later one ends with a period.
        if (match > mBest || (match == mBest && match > 0 && endsWithPeriod)) {
            mBest = match;
            mBestLine = mLineNumber;
            copyLine(line, length);
        }
        ++mLineNumber;
        // Stops at the first weaker line after a full match, so that directly following lines with
        // the full key can still win the tie above.
        return keyMatched() && match < static_cast<int64_t>(mKey.size());
    }

    bool keyMatched() const { return mBest == static_cast<int64_t>(mKey.size()); }
    int64_t best() const { return mBest; }
    int64_t bestLine() const { return mBestLine; }
    int64_t copied() const { return mCopied; }

private:
    void copyLine(char* line, int64_t length)
    {
        if (!mCopy || mCopySize < 1)
            return;
        // Two ideographic spaces (U+3000) indent in the source; six ASCII spaces keep the
        // same byte length.
        static constexpr std::string_view kDoubleIdeographicSpace = "\xE3\x80\x80\xE3\x80\x80";
        const std::string_view text(line, length);
        if (const size_t at = text.find(kDoubleIdeographicSpace); at != std::string_view::npos)
            std::memset(line + at, ' ', kDoubleIdeographicSpace.size());
        mCopied = std::min(length, mCopySize - 1);
        std::memcpy(mCopy, line, mCopied);
        mCopy[mCopied] = 0;
    }

    std::string_view mKey;
    char* mCopy;
    int64_t mCopySize;
    int64_t mBest = 0;
    // Counted from 0 at the start offset, not at the file's beginning. It is also 0 when nothing
    // matched, so best() must be checked first.
    int64_t mBestLine = 0;
    int64_t mLineNumber = 0;
    int64_t mCopied = 0;
};

} // namespace

// Takes each index record (headword, offset, size), seeks to the article in this file and writes
// "<word> article" ended by a carriage return. "a.dict" is read together with "a.idx" and written
// to "a".
int CZFile::IdxDictToText()
{
    if (!endsWithNoCase(mPath.c_str(), ".dict"))
        return -1;
    const std::string targetPath = mPath.substr(0, mPath.size() - 5);
    CZFile target(targetPath.c_str());
    if (!target.CreateEmpty())
        return -1;
    CZFile index((targetPath + ".idx").c_str());
    if (index.OpenRead(kIndexBufferSize) < 0 || OpenRead(kDataBufferSize) < 0
        || target.Create(kDataBufferSize) < 0) {
        CZFile::Close();
        return -1;
    }

    // No article is longer than the data file.
    std::vector<char> article(static_cast<size_t>(std::clamp<int64_t>(Size(), 1, kArticleBufferSize)));
    char word[256];
    bool written = true;
    for (;;) {
        // A headword longer than 255 bytes is cut; the rest up to its NUL is skipped.
        const int64_t wordLength = index.readToNul(word, sizeof word);
        if (wordLength <= 0)
            break;
        const int32_t offset = index.ReadLong();
        // Both numbers are read before either is checked, so that a skipped record still leaves
        // the index at the next headword.
        int32_t size = index.ReadLong();
        if (size > kArticleBufferSize)
            size = kLongestArticle;
        if (size < 1 || offset < 0)
            continue;
        // The write stands before "&& written" so that it runs even after an earlier failure,
        // while the failure itself sticks.
        written = target.WriteString("<", 1) >= 0 && written;
        written = target.WriteString(word, wordLength) >= 0 && written;
        written = target.WriteString("> ", 2) >= 0 && written;
        const int64_t got = Seek(offset) == 0
            ? Read(article.data(), std::min<int64_t>(size, static_cast<int64_t>(article.size())))
            : -1;
        if (got > 0)
            written = target.WriteString(article.data(), got) >= 0 && written;
        written = target.WriteString("\r", 1) >= 0 && written;
    }
    // Closing comes first in the condition, so the target is flushed and closed even when a write
    // has failed.
    written = target.FlushAndClose() == 0 && written;
    index.Close();
    CZFile::Close();
    return written ? 0 : -1;
}

int64_t CZFile::Decompress()
{
    if (!endsWithNoCase(mPath.c_str(), ".dz") && !endsWithNoCase(mPath.c_str(), ".gz"))
        return -1;
    CZFile target(mPath.substr(0, mPath.size() - 3).c_str());
    if (!target.CreateEmpty() || OpenRead(0) < 0)
        return -1;
    if (target.Create(kDecompressBufferSize) < 0) {
        CZFile::Close();
        return -1;
    }
    std::vector<char> block(kDecompressBufferSize);
    int64_t copied = 0;
    int64_t got;
    // After the loop, got tells how it ended: 0 at the end of the content, negative on a read
    // error, positive when a short write left through the break.
    while ((got = ReadBlock(block.data(), kDecompressBufferSize)) > 0) {
        if (target.WriteRaw(block.data(), got) != got)
            break;
        copied += got;
    }
    const bool flushed = target.FlushAndClose() == 0;
    CZFile::Close();
    // A damaged chunk or a failed write must not pass for a complete copy.
    return (got == 0 && flushed) ? copied : -1;
}

int64_t DZFile::Unzip(const char* path)
{
    if (!path)
        return 0;
    const char* dot = std::strrchr(fileNamePart(path), '.');
    if (!dot)
        return 0;
    return UnzipTo(path, std::string(path, dot).c_str());
}

int64_t DZFile::UnzipTo(const char* path, const char* targetPath)
{
    if (!path || !targetPath)
        return 0;
    // A separate object with the same compression setting leaves this one's descriptor and offset
    // alone.
    DZFile source(mCompressed);
    if (source.Open(path, O_RDONLY) < 0)
        return 0;
    // Opened only after the source, as O_TRUNC would otherwise empty an existing target for a
    // source that cannot be read.
    const int target = ::open(targetPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (target < 0)
        return 0;
    std::vector<char> piece(kUnzipPieceSize);
    int64_t written = 0;
    bool failed = false;
    while (written < source.Size()) {
        const int64_t got = source.dread(
            written, piece.data(), std::min(kUnzipPieceSize, source.Size() - written));
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        if (!writeAll(target, piece.data(), got)) {
            failed = true;
            break;
        }
        written += got;
    }
    // close is called first so that the descriptor is released after a failure too; an error it
    // reports also fails the copy.
    failed = ::close(target) != 0 || failed;
    return failed ? 0 : written;
}

// Scans line by line from start and returns the bytes copied, without the NUL. When no line
// matches, the result is 0 and copy is left untouched. The unnamed parameter is ignored, and the
// file is closed on return.
int64_t CZFile::FindBestPrefixLine(const char* key, int, int64_t start, int16_t* matchedLength,
    int64_t* lineNumber, char* copy, int64_t copySize)
{
    PrefixScan scan(key, copy, copySize);
    if (OpenRead(0) >= 0 && Seek(start) == 0) {
        // The extra byte takes the NUL after a completely filled block.
        std::vector<char> block(kScanBlockSize + 1);
        // After a block-long line without an end, the rest of that line is not a line.
        bool skippingLongLine = false;
        bool stop = false;
        while (!stop) {
            const int64_t got = ReadBlock(block.data(), kScanBlockSize);
            if (got <= 0)
                break;
            int64_t lineBegin = 0;
            for (int64_t i = 0; i < got && !stop; ++i) {
                if (block[i] != '\r' && block[i] != '\n')
                    continue;
                // scoreLine may look at the byte just past the line, so each line must be
                // terminated before it is scored.
                block[i] = 0;
                if (!skippingLongLine)
                    stop = scan.scoreLine(block.data() + lineBegin, i - lineBegin);
                skippingLongLine = false;
                lineBegin = i + 1;
            }
            if (stop || scan.keyMatched())
                break;
            if (lineBegin == got)
                continue;
            // A line cut by the block's end is read again whole: if it begins at 63900 of 64000
            // bytes, the seek goes back 100. With lineBegin at 0 this would repeat the same block
            // forever, so such a line is scored from its first block.
            const bool lastBlock = got < kScanBlockSize;
            if (lastBlock || lineBegin == 0) {
                // The file's last line, or a line longer than a block: scored once as it is.
                block[got] = 0;
                if (!skippingLongLine)
                    stop = scan.scoreLine(block.data() + lineBegin, got - lineBegin);
                skippingLongLine = !lastBlock;
                stop = stop || lastBlock || scan.keyMatched();
            } else if (Seek(position() - (got - lineBegin)) != 0) {
                break;
            }
        }
    }
    CZFile::Close();
    if (matchedLength)
        *matchedLength = static_cast<int16_t>(scan.best());
    if (lineNumber)
        *lineNumber = scan.bestLine();
    return scan.copied();
}

int CZFile::ShowProgress(int mode)
{
    // Shared by all files, as the console shows one progress at a time.
    static std::atomic<int> lastPrinted { -1 };
    // The content size: positions of a dictzip file are not positions on disk.
    const int64_t total = mSize > 0 ? mSize : GetSize();
    // Rounds to the nearest percent: 505 of 1000 gives 51. An empty or unknown size gives 0.
    const int percentage
        = total > 0 ? static_cast<int>(std::floor(mPosition * 100.0 / total + 0.5)) : 0;
    if (percentage != lastPrinted.load()) {
        if (mode == 1) {
            std::printf("%d%% read\n", percentage);
        } else if (mode == '.') {
            // Tens print as a digit and other values as a dot: 30 gives "3", 31 gives "." and 100
            // gives "10" and a line end.
            if (percentage % 10 == 0)
                std::printf("%d", percentage / 10);
            else
                std::printf("%c", '.');
            if (percentage == 100)
                std::printf("\n");
        }
        // Output without a line end would otherwise wait in the stream's buffer.
        std::fflush(stdout);
        lastPrinted = percentage;
    }
    return percentage;
}

int CZFile::ShowProgressDots()
{
    return ShowProgress('.');
}

int CZFile::ShowProgressPercent()
{
    return ShowProgress(1);
}

// A NUL is added only when the file is shorter than count, so a full read is not terminated and
// destination needs just count bytes.
int64_t readFileHead(const char* path, char* destination, int64_t count)
{
    CZFile file(path);
    if (file.OpenRead(0) < 0)
        return -1;
    const int64_t got = file.ReadBlock(destination, count);
    if (got >= 0 && got < count)
        destination[got] = 0;
    return got;
}

// Reads at most size - 1 bytes and cuts them back to the last line end: with size 6, "ab\ncdef" is
// read as "ab\ncd" and kept as "ab\n". A failed read gives an empty text and 0; -1 leaves
// destination untouched.
int64_t readFileText(const char* path, char* destination, int64_t size)
{
    CZFile file(path);
    if (size < 1 || file.OpenRead(0) < 0)
        return -1;
    const int64_t got = std::max<int64_t>(file.ReadBlock(destination, size - 1), 0);
    int64_t kept = got;
    while (kept > 0) {
        const char last = destination[kept - 1];
        if (last == 0 || last == '\n' || last == '\r')
            break;
        --kept;
    }
    // Text without a line end (a one-line file) is kept whole rather than lost.
    if (kept == 0)
        kept = got;
    destination[kept] = 0;
    return kept;
}
