#pragma once

// The engine's random-access byte file over a path: plain files, and dictzip files when
// the path ends in ".dz" or ".gz". A read-ahead / write-behind buffer serves the byte,
// line and integer reads; positions are content positions.
//
// Results: status operations give 0 or -1; byte readers give 0..255 or -1 at the end;
// counting reads give a count, or -1 when the end came before any byte.
//
//     CZFile file("/usr/share/dictd/freedict-jpn-eng.dict.dz");
//     file.OpenRead(32768);
//     char line[256];
//     while (file.ReadLine(line, sizeof line) >= 0) ...

#include "util/files/DZFile.h"

#include <cstdint>
#include <memory>
#include <string>

class CZFile : public DZFile {
public:
    explicit CZFile(const char* path = nullptr);
    ~CZFile() override;

    // Closes an open file and clears the positions.
    virtual void Reset();
    // Sets the path when given, then creates or empties that file and leaves it closed.
    virtual bool CreateEmpty(const char* path = nullptr);
    virtual int MakeEmpty();
    // Mode 2 writes the bytes (WriteRaw); any other mode reads them (ReadBlock).
    virtual int64_t Transfer(int mode, int64_t count, void* bytes);

    // Whole-file converters and scans.
    // "<word> article\r" text beside a ".dict" path from its ".idx" word index: 0 or -1.
    virtual int IdxDictToText();
    // The content of a ".dz"/".gz" path written beside it without that extension: the
    // bytes written, or -1.
    virtual int64_t Decompress();
    // Scans sorted lines from start for the line that begins with the longest part of
    // key, cut to an even length and followed by a separator; a tie goes to a later line
    // ending in '.'. Writes the match length and the line's number (from 0) when given,
    // copies the line into copy; the bytes copied.
    virtual int64_t FindBestPrefixLine(const char* key, int flag, int64_t start,
        int16_t* matchedLength, int64_t* lineNumber, char* copy, int64_t copySize);
    // Console progress of the current position: mode 1 prints "57% read", mode '.' prints
    // a digit every ten percent and a dot for each other percent. The percentage.
    virtual int ShowProgress(int mode);
    virtual int ShowProgressDots();
    virtual int ShowProgressPercent();

    virtual int Remove();
    // Renames the file; the stored path stays. The rename(2) result.
    virtual int Rename(const char* newPath);

    // Byte reads: 0..255, or -1 at the end.
    virtual int GetChar();
    virtual int GetCharAt(int64_t offset);
    // Copies count bytes at offset (count is cut at the end of the content): 0 or -1.
    // A buffered request larger than the buffer is read straight into the destination.
    virtual int GetChars(void* destination, int64_t& count, int64_t offset);

    virtual int64_t FileDate(const char* path, char* text);
    // The on-disk size of the path, kept as the known length.
    virtual int64_t GetSize();
    virtual const char* FileName() const;
    virtual const char* GetPath() const;
    // Four bytes, most significant first; a missing byte counts as 0xFF.
    virtual int32_t ReadLong();
    // The position after the next line end, reading on to the CR after it.
    virtual int64_t NextLineStart();

    // Line readers store at most size - 1 bytes and a NUL: the bytes stored, or -1 when
    // the content ended before any byte. ReadLine ends at NUL, LF or CR (a CR LF pair
    // gives an empty second line) and drops the bytes beyond size - 1 up to the line end.
    virtual int64_t ReadLine(char* text, int64_t size);
    // ReadLine for text that may hold NUL bytes: only LF and CR end the line, a NUL is stored.
    int64_t ReadLineKeepingNul(char* text, int64_t size);
    // Ends at the stop byte; when size - 1 bytes are stored, the next byte is dropped.
    virtual int64_t ReadUntil(char* text, int64_t size, int stop);
    virtual int64_t ReadUntilEither(char* text, int64_t size, int stop1, int stop2);
    // Ends after the terminator (not stored); at most 100 bytes of terminator.
    virtual int64_t ReadToString(char* text, int64_t size, const char* terminator);
    // Two lines: the first line end is stored with the text, the second ends the read.
    virtual int64_t ReadTwoLines(char* text, int64_t size);
    virtual int64_t ReadLineAt(char* text, int64_t size, int64_t offset);
    virtual int64_t ReadTextLine(char* text, int64_t size, bool wide);
    // UTF-16 line in either byte order, two bytes at a time; a line longer than the
    // buffer comes back in pieces.
    virtual int64_t ReadWideLine(char* text, int64_t size);

    // Frees the buffer and closes the descriptor; pending writes are not written.
    int Close() override;
    virtual int Flush();
    virtual int FlushBuffer();
    virtual int FlushAndClose();
    // The content position the next read or write starts at; -1 when closed (also after
    // LoadAll, which closes the descriptor).
    virtual int64_t Tell();
    virtual int16_t GetShortPosition() const;

    // Opens the path with open(2) flags; a buffer size of 0 keeps reads unbuffered (or
    // keeps the buffer in place). The descriptor, or -1. (Named apart from DZFile::Open,
    // which takes a path.)
    virtual int OpenWithFlags(int64_t bufferSize, int flags);
    virtual int OpenRead(int64_t bufferSize);
    virtual int OpenReadWrite(int64_t bufferSize);
    // Creates or truncates the file and opens it write-only.
    virtual int Create(int64_t bufferSize);

    // Writes.
    virtual int PutChar(int byte);
    virtual int WriteLine(const char* text);
    virtual int WriteLineCR(const char* text);
    virtual int WriteLineLF(const char* text);
    // length < 1 means strlen(text): the length, 0 for a null text, or -1.
    virtual int64_t WriteString(const char* text, int64_t length = 0);
    virtual int64_t WriteRaw(const void* bytes, int64_t count);
    // The low width bytes of value, most significant first: the bytes written.
    virtual int WriteInt(uint32_t value, int width);
    virtual int64_t WriteInts(const int64_t* values, int64_t count, int width);

    // Reads the whole content into memory and closes the descriptor; reads by byte, by
    // GetChars and by line are then served from memory. The length, 0 on failure.
    virtual int64_t LoadAll();
    virtual int64_t Read(void* destination, int64_t count);
    virtual int64_t ReadAt(void* destination, int64_t count, int64_t offset);
    // width (1..4) bytes, most significant first: the bytes read.
    virtual int ReadInt(uint32_t& value, int width);
    virtual int64_t ReadInts(int64_t* destination, int64_t count, int width);
    // ReadAt, with every LF, CR and NUL turned into CR.
    virtual int64_t ReadAtWithCR(void* destination, int64_t count, int64_t offset);
    // Reads at the position, bypassing the buffer: the count delivered (0 at the end).
    virtual int64_t ReadBlock(void* destination, int64_t count);
    // ReadBlock that opens the file when closed: the index of the last line end in the
    // block, or the bytes read when it holds none.
    virtual int64_t ReadLinesBlock(void* destination, int64_t count);
    virtual int Rewind();
    // Moves to a content position; on loaded content it moves within memory. 0 or -1.
    virtual int Seek(int64_t offset);
    virtual void SetBufferSize(int64_t size);
    virtual int SetLength(int64_t length);
    virtual void SetPath(const char* path);

    int64_t position() const { return mPosition; }
    int64_t knownLength() const { return mKnownLength; }
    int64_t lineStart() const { return mLineStart; }
    int64_t bufferSize() const { return mBufferSize; }
    // LoadAll brought the whole content into memory.
    bool isLoaded() const { return mLoaded; }
    // Asks the processor to fetch the loaded bytes from the offset on, ahead of a read that
    // will want them; nothing when the content is not loaded.
    void PrefetchLoaded(int64_t offset, int64_t count) const;

protected:
    // For readers of their own that read byte by byte: where the record they read begins.
    void setLineStart(int64_t offset) { mLineStart = offset; }

private:
    enum class Overflow { DropToStop, StopAndDrop };
    // The bytes from the position on that the buffer window holds and GetChar would hand out
    // without reading: 0 when GetChar has to be asked.
    int64_t heldFromPosition() const;
    template <typename IsStop>
    int64_t readDelimited(char* text, int64_t size, IsStop isStop, Overflow overflow);
    // Reads up to a NUL, dropping the bytes beyond size - 1: the bytes stored, or -1.
    int64_t readToNul(char* text, int64_t size);
    bool isBuffered() const { return mBuffer != nullptr; }
    int64_t refillBuffer(int64_t offset);
    // count bytes from offset through the buffer window, a window's worth at a time: the
    // bytes copied, -1 when none were.
    int64_t copyThroughBuffer(void* destination, int64_t count, int64_t offset);
    // count bytes read at offset past the buffer: the bytes read, -1 when none were (or the
    // seek's result when it failed).
    int64_t readUnbuffered(void* destination, int64_t count, int64_t offset);
    bool writeAt(int64_t offset, const void* bytes, int64_t count);

    std::unique_ptr<unsigned char[]> mBuffer;
    int64_t mBufferSize = 0x8000;
    bool mLoaded = false;
    bool mValid = false;
    // Buffered bytes from bufferStart to position are written, not read.
    bool mDirty = false;
    int64_t mBufferStart = 0;
    int64_t mPosition = 0;
    int64_t mKnownLength = -1;
    int64_t mLineStart = 0;
    std::string mPath;
};
