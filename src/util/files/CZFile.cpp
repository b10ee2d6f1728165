/*
 * Reads and writes a file, plain or dictzip, through one movable window on its content, or from
 * memory after LoadAll. mPosition is the caller's place and mBufferStart the content offset of the
 * window's first byte, so the current byte lies at mBuffer[mPosition - mBufferStart]; for reading,
 * this holds only while mValid is set. GetChar and GetChars move the window, and the line and
 * integer readers rest on GetChar. PutChar collects bytes in the same buffer and marks it dirty.
 * The path is set before opening, and Flush or FlushAndClose must come before Close, which drops
 * pending bytes.
 */
#include "util/files/CZFile.h"

#include "util/files/FileLogging.h"
#include "util/files/FilePaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int64_t kSmallestReadBuffer = 4096;

// A dictionary is asked for its data size (which reads the file's length afresh) while a
// search of it on another thread reads the known length: an unchanged length is not written.
void storeKnownLength(int64_t& known, int64_t length)
{
    if (known != length)
        known = length;
}

bool isLineEnd(int byte)
{
    // The -1 that GetChar gives at the end is not a line end, so callers test for it separately.
    return byte == 0 || byte == '\n' || byte == '\r';
}

} // namespace

CZFile::CZFile(const char* path)
    : DZFile(false)
{
    // No derived override can run while the object is being built; the qualified call makes that
    // plain.
    if (path)
        CZFile::SetPath(path);
}

CZFile::~CZFile()
{
    CZFile::Close();
}

void CZFile::Reset()
{
    if (isOpen())
        CZFile::Close();
    // -1 stands for a length not yet known.
    mKnownLength = -1;
    mBufferStart = 0;
    mPosition = 0;
    mLineStart = 0;
}

void CZFile::SetPath(const char* path)
{
    // The old file is closed before its path is replaced.
    Reset();
    mPath = path ? path : "";
    mCompressed = isDictzipPath(mPath.c_str());
    // Called for its side effect of recording the length on disk in mKnownLength.
    GetSize();
    mLoaded = false;
    mValid = false;
}

const char* CZFile::GetPath() const
{
    return mPath.c_str();
}

const char* CZFile::FileName() const
{
    return fileNamePart(mPath.c_str());
}

int64_t CZFile::GetSize()
{
    const int64_t size = fileSize(mPath.c_str());
    storeKnownLength(mKnownLength, size);
    return size;
}

int64_t CZFile::FileDate(const char* path, char* text)
{
    return fileDateString(path, text);
}

bool CZFile::CreateEmpty(const char* path)
{
    // A null path keeps the current one, which is how MakeEmpty empties the file.
    if (path)
        SetPath(path);
    // This descriptor is local and closed at once, so the object is not left open on the new file.
    const int descriptor = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

int CZFile::MakeEmpty()
{
    return CreateEmpty(nullptr) ? 0 : -1;
}

int64_t CZFile::Transfer(int mode, int64_t count, void* bytes)
{
    // Mode 2 writes; any other value reads.
    return mode == 2 ? WriteRaw(bytes, count) : ReadBlock(bytes, count);
}

int CZFile::Remove()
{
    return ::unlink(mPath.c_str());
}

int CZFile::Rename(const char* newPath)
{
    // mPath keeps the old name, so SetPath must follow to work with the renamed file.
    return ::rename(mPath.c_str(), newPath);
}

// --- Opening and closing ---

int CZFile::OpenWithFlags(int64_t bufferSize, int flags)
{
    if (DZFile::Open(mPath.c_str(), flags) < 0)
        return -1;
    // Seeking to the end yields the length but leaves the descriptor there; Rewind below brings it
    // back.
    storeKnownLength(mKnownLength, ::lseek(mDescriptor, 0, SEEK_END));
    mLineStart = 0;
    // Must be cleared before Rewind, since Seek on loaded content moves only the position and not
    // the descriptor.
    mLoaded = false;
    mDirty = false;
    Rewind();
    // A read window wider than the content is never filled: a small file gets a small one.
    if ((flags & O_ACCMODE) == O_RDONLY && mSize >= 0)
        bufferSize = std::min(bufferSize, std::max(mSize, kSmallestReadBuffer));
    // With a request of 65536, a read-only file of 1000 bytes gets 4096 and one of 10000 bytes
    // gets 10000; a request of 512 stays 512. A size of 0 leaves the present buffer as it is.
    if (bufferSize > 0)
        SetBufferSize(bufferSize);
    mValid = false;
    return mDescriptor;
}

int CZFile::OpenRead(int64_t bufferSize)
{
    return OpenWithFlags(bufferSize, O_RDONLY);
}

int CZFile::OpenReadWrite(int64_t bufferSize)
{
    return OpenWithFlags(bufferSize, O_RDWR);
}

int CZFile::Create(int64_t bufferSize)
{
    return OpenWithFlags(bufferSize, O_WRONLY | O_CREAT | O_TRUNC);
}

int CZFile::Close()
{
    // Pending bytes go with the buffer, unwritten.
    mBuffer.reset();
    mLoaded = false;
    mValid = false;
    mDirty = false;
    return DZFile::Close();
}

void CZFile::SetBufferSize(int64_t size)
{
    size = std::max<int64_t>(size, 0);
    mBuffer.reset();
    if (size > 0)
        mBuffer = std::make_unique_for_overwrite<unsigned char[]>(size + 1);
    mBufferSize = size;
    // The old bytes are gone, so the flags that describe them are cleared too.
    mLoaded = false;
    mValid = false;
    mDirty = false;
    // The new, empty window starts at the descriptor's place in the content.
    if (isOpen())
        mPosition = mBufferStart = contentOffset();
}

int CZFile::SetLength(int64_t)
{
    // The length is left alone; the result only tells whether the file is open, which FlushBuffer
    // and FlushAndClose take as success.
    return isOpen() ? 0 : -1;
}

int64_t CZFile::Tell()
{
    // The buffer reads ahead of the position, so the descriptor's offset is no answer.
    return isOpen() ? mPosition : -1;
}

int16_t CZFile::GetShortPosition() const
{
    // Positions above 32767 wrap around: 40000 gives -25536.
    return static_cast<int16_t>(mPosition);
}

// A seek leaves the buffer's bytes unmapped, so they are read again when needed.
int CZFile::Seek(int64_t offset)
{
    if (mLoaded) {
        // The content is in memory and the descriptor closed: only the position moves.
        if (offset < 0 || offset > mSize)
            return -1;
        // An offset equal to mSize is allowed and stands at the end, where GetChar answers -1.
        mPosition = offset;
        return 0;
    }
    if (!isOpen())
        return -1;
    const int64_t reached = seekContent(offset);
    if (reached < 0)
        return -1;
    mPosition = mBufferStart = reached;
    mValid = false;
    return 0;
}

int CZFile::Rewind()
{
    const bool wasValid = mValid;
    mPosition = mBufferStart = mLineStart = 0;
    // Loaded content has its window at 0 already and stays valid. A partial window would now claim
    // the wrong start, so it is given up.
    mValid = mValid && mLoaded;
    // No seek is needed after a valid window, because the next refill names its own offset to
    // dread.
    if (wasValid)
        return 0;
    if (!isOpen())
        return -1;
    return Seek(0);
}

int64_t CZFile::LoadAll()
{
    GetSize();
    if (OpenRead(0) < 0)
        return 0;
    // The content size, which for a dictzip file is not its size on disk.
    const int64_t length = Size();
    // One byte more than the content, for the 0 stored behind it.
    SetBufferSize(length + 1);
    if (dread(0, mBuffer.get(), length) != length) {
        qCWarning(lcDictFile) << "cannot load" << mPath.c_str();
        CZFile::Close();
        return 0;
    }
    mBuffer[length] = 0;
    mLoaded = true;
    mValid = true;
    mPosition = mBufferStart = 0;
    // The base class's Close is used because CZFile::Close would free the buffer just filled and
    // clear mLoaded.
    DZFile::Close();
    return length;
}

void CZFile::PrefetchLoaded(int64_t offset, int64_t count) const
{
    if (!mLoaded || offset < 0 || offset >= mSize)
        return;
    const int64_t end = std::min(offset + count, mSize);
    // These are hints that change speed, not results. Offset 100 with count 200 asks at 100, 164,
    // 228 and 292.
    for (int64_t at = offset; at < end; at += 64)
        __builtin_prefetch(mBuffer.get() + at);
}

// --- Byte reads ---

int64_t CZFile::refillBuffer(int64_t offset)
{
    // The caller must have set mBufferStart to offset already, and written any pending bytes. Near
    // the end the request shrinks: offset 8192 in 10000 bytes asks for 1808 even if the window is
    // 4096.
    const int64_t got = dread(offset, mBuffer.get(), std::min(mBufferSize, mSize - offset));
    mValid = got > 0;
    mDirty = false;
    return got;
}

int CZFile::GetChar()
{
    if (mPosition >= mSize)
        return -1;
    if (!isBuffered()) {
        unsigned char byte;
        const int64_t got = dread(mPosition, &byte, 1);
        // Without a buffer the window start simply follows the position.
        mBufferStart = ++mPosition;
        return got == 1 ? byte : -1;
    }
    mBufferStart = std::max<int64_t>(mBufferStart, 0);
    int64_t index = mPosition - mBufferStart;
    // A position outside the window, or a window without valid bytes, starts a new window at the
    // position.
    if (index < 0 || index >= mBufferSize || !mValid) {
        index = 0;
        mBufferStart = mPosition;
    }
    // The window moves on when its first byte is wanted.
    if (index == 0 && !mLoaded && refillBuffer(mPosition) <= 0) {
        ++mPosition;
        return -1;
    }
    ++mPosition;
    return mBuffer[index];
}

int CZFile::GetCharAt(int64_t offset)
{
    if (!isOpen() || offset < 0 || offset >= mSize)
        return -1;
    if (!isBuffered()) {
        if (Seek(offset) != 0)
            return -1;
        unsigned char byte;
        const int64_t got = dread(offset, &byte, 1);
        mPosition = offset + 1;
        return got == 1 ? byte : -1;
    }
    // Only indexes from 1 up to mBufferSize - 1 are served from the window; its first byte leads
    // to a refill, as in GetChar.
    int64_t index = mValid ? offset - mBufferStart : 0;
    if (index <= 0 || index >= mBufferSize) {
        index = 0;
        if (Seek(offset) != 0)
            return -1;
        if (refillBuffer(offset) <= 0) {
            mPosition = offset + 1;
            return -1;
        }
    }
    mPosition = offset + 1;
    return mBuffer[index];
}

int CZFile::GetChars(void* destination, int64_t& count, int64_t offset)
{
    // count is both request and answer: it comes back cut to what was delivered, so callers must
    // look at it even when the result is 0.
    if (count < 0 || offset < 0 || (!isOpen() && !mLoaded))
        return -1;
    if (count > 0) {
        if (offset >= mSize)
            return -1;
        // Bounded by the content, which for a dictzip file is far larger than the file on disk.
        count = std::min(count, mSize - offset);
    }
    // A request larger than the buffer goes straight to the destination.
    if (isBuffered() && (mLoaded || count <= mBufferSize)) {
        // The window has to cover the whole request. With 4096 bytes held from 4096 on, 100 bytes
        // at 8150 would end at 8250, past 8192, so the window moves to 8150.
        const bool outside = offset < mBufferStart || offset + count > mBufferStart + mBufferSize;
        if (!mLoaded && (!mValid || outside)) {
            if (Seek(offset) != 0) {
                qCWarning(lcDictFile) << "CZFile::GetChars: FSRead error..." << mPath.c_str();
                return -1;
            }
            refillBuffer(offset);
        }
        // held is less than mBufferSize at the end of the content and 0 after a failed refill,
        // which brings count down to 0.
        const int64_t held = mValid ? std::min(mBufferSize, mSize - mBufferStart) : 0;
        count = std::clamp<int64_t>(mBufferStart + held - offset, 0, count);
        if (count > 0)
            std::memcpy(destination, mBuffer.get() + (offset - mBufferStart), count);
    } else {
        if (Seek(offset) != 0)
            return -1;
        const int64_t got = dread(offset, destination, count);
        if (got < 0 || (got == 0 && count > 0))
            return -1;
        count = got;
        // These bytes bypassed the buffer, so its contents no longer belong to this start and are
        // marked invalid.
        mBufferStart = offset;
        mValid = false;
    }
    mPosition = offset + count;
    return 0;
}

int64_t CZFile::copyThroughBuffer(void* destination, int64_t count, int64_t offset)
{
    auto* out = static_cast<unsigned char*>(destination);
    int64_t done = 0;
    // Each piece is what the window holds from its offset on; GetChars moves the window.
    while (done < count) {
        int64_t piece = count - done;
        // GetChars cuts piece to what it delivered. A piece of 0 must end the loop, which would
        // otherwise repeat the same request for ever.
        if (GetChars(out + done, piece, offset + done) != 0 || piece <= 0)
            break;
        done += piece;
    }
    // A partial copy reports its count; -1 means that bytes were wanted and none came.
    return (done == 0 && count > 0) ? -1 : done;
}

int64_t CZFile::readUnbuffered(void* destination, int64_t count, int64_t offset)
{
    if (const int sought = Seek(offset); sought != 0)
        return sought;
    const int64_t got = dread(offset, destination, count);
    if (got <= 0)
        return -1;
    // Seek has dropped the window already; it starts again, empty, after the bytes just read.
    mPosition = mBufferStart = offset + got;
    return got;
}

int64_t CZFile::Read(void* destination, int64_t count)
{
    // Reading from here on needs the descriptor, so loaded mode ends; after LoadAll, which closed
    // it, the answer is -1.
    mLoaded = false;
    if (!isOpen())
        return -1;
    if (isBuffered())
        return copyThroughBuffer(destination, count, mPosition);
    auto* out = static_cast<unsigned char*>(destination);
    int64_t done = 0;
    for (; done < count; ++done) {
        const int byte = GetChar();
        if (byte < 0)
            break;
        out[done] = static_cast<unsigned char>(byte);
    }
    return (done == 0 && count > 0) ? -1 : done;
}

int64_t CZFile::ReadAt(void* destination, int64_t count, int64_t offset)
{
    mLoaded = false;
    if (!isOpen())
        return -1;
    return isBuffered() ? copyThroughBuffer(destination, count, offset)
                        : readUnbuffered(destination, count, offset);
}

int64_t CZFile::ReadAtWithCR(void* destination, int64_t count, int64_t offset)
{
    if (!isOpen())
        return -1;
    mLoaded = false;
    const int64_t got = readUnbuffered(destination, count, offset);
    auto* bytes = static_cast<unsigned char*>(destination);
    // The replacement is one for one, so the length stays the same: CR LF becomes two CRs.
    if (got > 0)
        std::replace_if(
            bytes, bytes + got, [](unsigned char c) { return isLineEnd(c); }, '\r');
    return got;
}

int64_t CZFile::ReadBlock(void* destination, int64_t count)
{
    mLoaded = false;
    if (!isOpen())
        return -1;
    const int64_t got = dread(mPosition, destination, count);
    if (got > 0)
        mPosition += got;
    // dread went around the window, so it is dropped and restarts at the new position.
    mBufferStart = mPosition;
    mValid = false;
    return got;
}

int64_t CZFile::ReadLinesBlock(void* destination, int64_t count)
{
    const bool wasClosed = !isOpen();
    if (wasClosed && OpenRead(0) < 0)
        return -1;
    const int64_t got = ReadBlock(destination, count);
    int64_t result = got;
    const auto* bytes = static_cast<const unsigned char*>(destination);
    // Looks back for the last line end so that the result covers whole lines: "ab\ncd" gives 2,
    // although the position has moved by 5. Index 0 is not tested, and without a line end the full
    // count is returned.
    for (int64_t i = got - 1; i > 0; --i) {
        if (isLineEnd(bytes[i])) {
            result = i;
            break;
        }
    }
    if (wasClosed)
        CZFile::Close();
    return result;
}

int32_t CZFile::ReadLong()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = GetChar();
        // A missing byte counts as 0xFF: 00 01 followed by the end gives 0x0001FFFF, and a read
        // wholly past the end gives -1.
        value = (value << 8) | static_cast<uint32_t>(byte < 0 ? 0xFF : byte);
    }
    return static_cast<int32_t>(value);
}

int CZFile::ReadInt(uint32_t& value, int width)
{
    // A width out of range leaves value untouched.
    if (width < 1 || width > 4)
        return 0;
    uint32_t accumulated = 0;
    int got = 0;
    for (; got < width; ++got) {
        const int byte = GetChar();
        if (byte < 0)
            break;
        accumulated = (accumulated << 8) | static_cast<uint32_t>(byte);
    }
    // A short read stores what came, unshifted: width 4 with only 12 34 left gives 0x1234 and the
    // result 2, so callers compare the result with width.
    value = accumulated;
    return got;
}

int64_t CZFile::ReadInts(int64_t* destination, int64_t count, int width)
{
    int64_t complete = 0;
    for (; complete < count; ++complete) {
        uint32_t value;
        if (ReadInt(value, width) != width)
            break;
        // Values are zero-extended: FF FF at width 2 becomes 65535, not -1.
        destination[complete] = value;
    }
    // Counts the bytes of complete values; a partial one at the end has been consumed but is left
    // out.
    return complete * width;
}

// --- Line reads ---

int64_t CZFile::heldFromPosition() const
{
    const int64_t index = mPosition - mBufferStart;
    // GetChar refills the window when its first byte is wanted, unless the content is loaded.
    if (!mValid || !mBuffer || index < 0 || (index == 0 && !mLoaded) || index >= mBufferSize)
        return 0;
    // With a 4096-byte window at 4096, content of 10000 and position 5000, index 904 leaves 3192
    // bytes to take.
    return std::max<int64_t>(std::min(mBufferSize, mSize - mBufferStart) - index, 0);
}

template <typename IsStop>
int64_t CZFile::readDelimited(char* text, int64_t size, IsStop isStop, Overflow overflow)
{
    mLineStart = mPosition;
    if (size < 1)
        return -1;
    int64_t stored = 0;
    // Stores or drops one byte: whether the read ends with it.
    const auto take = [&](int byte) {
        if (isStop(byte))
            return true;
        // One byte stays free for the NUL. For a line of 10 and a size of 5, DropToStop stores 4,
        // drops 6 and ends after the stop, while StopAndDrop consumes the fifth byte and ends
        // there.
        if (stored < size - 1)
            text[stored++] = static_cast<char>(byte);
        else if (overflow == Overflow::StopAndDrop)
            return true;
        return false;
    };
    int byte = 0;
    for (bool ended = false; !ended;) {
        // What the window holds is taken straight from it; GetChar serves the rest.
        if (const int64_t held = heldFromPosition(); held > 0) {
            const unsigned char* bytes = mBuffer.get() + (mPosition - mBufferStart);
            int64_t used = 0;
            while (used < held && !ended)
                ended = take(bytes[used++]);
            // The stop counts as used, so the next read begins behind it.
            mPosition += used;
            continue;
        }
        byte = GetChar();
        ended = byte < 0 || take(byte);
    }
    text[stored] = 0;
    // byte is negative only when GetChar met the end, so an empty line gives 0 and -1 means
    // nothing was left.
    return (byte < 0 && stored == 0) ? -1 : stored;
}

int64_t CZFile::ReadLine(char* text, int64_t size)
{
    // CR and LF each end a line, so a CR LF pair yields an empty line between two others.
    return readDelimited(
        text, size, [](int byte) { return isLineEnd(byte); }, Overflow::DropToStop);
}

int64_t CZFile::ReadLineKeepingNul(char* text, int64_t size)
{
    // Zero bytes are stored here, so the returned length counts, not strlen.
    return readDelimited(
        text, size, [](int byte) { return byte == '\n' || byte == '\r'; }, Overflow::DropToStop);
}

int64_t CZFile::readToNul(char* text, int64_t size)
{
    return readDelimited(
        text, size, [](int byte) { return byte == 0; }, Overflow::DropToStop);
}

int64_t CZFile::ReadUntil(char* text, int64_t size, int stop)
{
    return ReadUntilEither(text, size, stop, stop);
}

int64_t CZFile::ReadUntilEither(char* text, int64_t size, int stop1, int stop2)
{
    // Bytes arrive as 0 to 255; a stop passed as a negative char, such as -1, has to become 255 to
    // match.
    const int first = stop1 & 0xFF;
    const int second = stop2 & 0xFF;
    return readDelimited(
        text, size, [=](int byte) { return byte == first || byte == second; },
        Overflow::StopAndDrop);
}

int64_t CZFile::ReadTwoLines(char* text, int64_t size)
{
    int lineEnds = 0;
    // The first line end is stored with the text and the second ends the read: "a\nb\n" gives
    // "a\nb".
    return readDelimited(
        text, size, [&](int byte) { return isLineEnd(byte) && ++lineEnds == 2; },
        Overflow::DropToStop);
}

int64_t CZFile::ReadToString(char* text, int64_t size, const char* terminator)
{
    if (!terminator || !*terminator)
        return ReadLine(text, size);
    const int64_t terminatorLength = static_cast<int64_t>(std::strlen(terminator));
    mLineStart = mPosition;
    if (terminatorLength > 100 || size < 1)
        return -1;
    int64_t stored = 0;
    int byte = 0;
    // Room is tested before GetChar, so a full text consumes nothing more and the rest stays for
    // the next call.
    while (stored < size - 1 && (byte = GetChar()) >= 0) {
        text[stored++] = static_cast<char>(byte);
        // The tail of the text is compared after each byte: "xyEND" with terminator "END" matches
        // at 5 and is cut to 2.
        if (stored >= terminatorLength
            && std::memcmp(text + stored - terminatorLength, terminator, terminatorLength) == 0) {
            stored -= terminatorLength;
            break;
        }
    }
    text[stored] = 0;
    return (byte < 0 && stored == 0) ? -1 : stored;
}

int64_t CZFile::ReadLineAt(char* text, int64_t size, int64_t offset)
{
    if (mLoaded) {
        if (offset < 0)
            return -1;
    } else if (!isOpen() || (!mValid && mPosition == mBufferStart && Seek(offset) != 0)) {
        return -1;
    }
    // Moving the position is enough: GetChar serves an offset inside a valid window from memory
    // and otherwise refills.
    mPosition = offset;
    return ReadLine(text, size);
}

int64_t CZFile::ReadTextLine(char* text, int64_t size, bool wide)
{
    return wide ? ReadWideLine(text, size) : ReadLine(text, size);
}

int64_t CZFile::ReadWideLine(char* text, int64_t size)
{
    mLineStart = mPosition;
    if (size < 1)
        return -1;
    // Whole pairs only, and room for the NUL inside size bytes.
    const int64_t capacity = (size - 1) & ~int64_t(1);
    const auto isBreak = [](int byte) { return byte == '\n' || byte == '\r'; };
    int64_t stored = 0;
    bool atEnd = false;
    while (stored < capacity) {
        const int first = GetChar();
        const int second = first < 0 ? -1 : GetChar();
        // A lone last byte has no partner and is dropped.
        if (second < 0) {
            atEnd = true;
            break;
        }
        // The zero half is required, in either byte order, because 0A or 0D can also be half of
        // another character: 4E 0A is stored as text.
        if ((first == 0 && isBreak(second)) || (second == 0 && isBreak(first)))
            break;
        text[stored++] = static_cast<char>(first);
        text[stored++] = static_cast<char>(second);
    }
    text[stored] = 0;
    return (atEnd && stored == 0) ? -1 : stored;
}

int64_t CZFile::NextLineStart()
{
    int byte;
    do {
        byte = GetChar();
        if (byte < 0)
            return -1;
    } while (byte != '\r' && byte != '\n');
    const int64_t nextLine = mPosition;
    // Runs on to the next CR and steps back onto it, so the following call meets it at once. In
    // "a\rbb\rc" the first call gives 2 and leaves the position at 4; the second gives 5.
    do
        byte = GetChar();
    while (byte >= 0 && byte != '\r');
    --mPosition;
    return nextLine;
}

// --- Writes ---

// Writes at the buffer's file position; false when the system wrote less.
bool CZFile::writeAt(int64_t offset, const void* bytes, int64_t count)
{
    // dwrite takes no offset, so the descriptor has to be placed first.
    if (seekContent(offset) < 0)
        return false;
    return dwrite(bytes, count) == count;
}

int CZFile::PutChar(int byte)
{
    if (!isOpen())
        return -1;
    const unsigned char value = static_cast<unsigned char>(byte);
    if (!isBuffered()) {
        if (!writeAt(mPosition, &value, 1))
            return -1;
        mBufferStart = ++mPosition;
        mKnownLength = std::max(mKnownLength, mPosition);
        return 0;
    }
    // Pending bytes lie in one run from mBufferStart, so a position outside the window is refused.
    const int64_t index = mPosition - mBufferStart;
    if (index < 0 || index >= mBufferSize) {
        qCWarning(lcDictFile) << "PutChar out of buffer" << mPath.c_str();
        return -1;
    }
    mBuffer[index] = value;
    mDirty = true;
    int result = 0;
    // Filling the last slot sends the whole window out, and a new one begins at the next position.
    if (index == mBufferSize - 1) {
        if (!writeAt(mBufferStart, mBuffer.get(), mBufferSize))
            result = -1;
        mBufferStart = mPosition + 1;
        mDirty = false;
    }
    ++mPosition;
    mKnownLength = std::max(mKnownLength, mPosition);
    return result;
}

int CZFile::Flush()
{
    if (!isOpen())
        return -1;
    if (!mDirty)
        return 0;
    mDirty = false;
    // Only the run up to the position is pending: start 4096 and position 4196 write 100 bytes.
    if (!writeAt(mBufferStart, mBuffer.get(), mPosition - mBufferStart))
        return -1;
    // The next PutChar then lands at index 0, and bytes already written are not sent again.
    mBufferStart = mPosition;
    return 0;
}

int CZFile::FlushBuffer()
{
    const int result = Flush();
    return (SetLength(mPosition) == 0 && result == 0) ? 0 : -1;
}

int CZFile::FlushAndClose()
{
    int result = FlushBuffer();
    // Later steps run even after a failure, so the file is closed in any case and the result still
    // tells of it.
    if (SetLength(contentOffset()) != 0)
        result = -1;
    if (CZFile::Close() != 0)
        result = -1;
    return result;
}

int64_t CZFile::WriteRaw(const void* bytes, int64_t count)
{
    if (!isOpen())
        return -1;
    // Buffered bytes go first, so mixing the two kinds of write keeps their order.
    if (Flush() != 0)
        return -1;
    const int64_t done = std::max<int64_t>(dwrite(bytes, count), 0);
    // Read back from the descriptor, which a partial write has moved only as far as it got.
    mPosition = mBufferStart = contentOffset();
    mValid = false;
    mKnownLength = std::max(mKnownLength, mPosition);
    return (done == 0 && count > 0) ? -1 : done;
}

int64_t CZFile::WriteString(const char* text, int64_t length)
{
    if (!isOpen())
        return -1;
    if (!text)
        return 0;
    // A length below 1 means up to the NUL; an explicit length can carry zero bytes.
    if (length < 1)
        length = static_cast<int64_t>(std::strlen(text));
    if (!isBuffered())
        return WriteRaw(text, length);
    for (int64_t i = 0; i < length; ++i) {
        if (const int result = PutChar(static_cast<unsigned char>(text[i])); result < 0)
            return result;
    }
    return length;
}

int CZFile::WriteLineCR(const char* text)
{
    return static_cast<int>(WriteString(text) + WriteString("\r"));
}

int CZFile::WriteLineLF(const char* text)
{
    return static_cast<int>(WriteString(text) + WriteString("\n"));
}

int CZFile::WriteLine(const char* text)
{
    return static_cast<int16_t>(WriteLineCR(text));
}

int CZFile::WriteInt(uint32_t value, int width)
{
    if (width < 1 || width > 4)
        return 0;
    int written = 0;
    // The highest byte goes first and bits above the width are lost: 0x12345 at width 2 writes 23
    // 45.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8, ++written) {
        if (PutChar(static_cast<int>((value >> shift) & 0xFF)) < 0)
            break;
    }
    return written;
}

int64_t CZFile::WriteInts(const int64_t* values, int64_t count, int width)
{
    int64_t written = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int wrote = WriteInt(static_cast<uint32_t>(values[i]), width);
        // Unlike the count of ReadInts, this one includes the bytes of a value cut short.
        written += wrote;
        if (wrote != width)
            break;
    }
    return written;
}
