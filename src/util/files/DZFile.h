#pragma once

// Random access to the content of a plain file or of a dictzip file: a gzip file whose
// deflate stream is cut into chunks that inflate on their own, listed in the "RA"
// subfield of the gzip header. The last few inflated chunks stay cached, so that reads of
// neighbouring entries inflate their chunk once. A large dictzip file can be read instead from
// an inflated copy of its content that the program wrote itself (writeInflatedCopy).

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <zlib.h>

// Whether the path names a dictzip file (".dz" or ".gz", any case).
bool isDictzipPath(const char* path);

class DZFile {
public:
    // Inflated chunks kept per open file (about 58 KB each in dictd's files).
    static constexpr size_t kCachedChunks = 16;

    // compressed: read the path through the dictzip layout.
    explicit DZFile(bool compressed = false);
    virtual ~DZFile();
    DZFile(const DZFile&) = delete;
    DZFile& operator=(const DZFile&) = delete;

    // Opens the path with open(2) flags; the descriptor, or -1. A dictzip file opened
    // for reading must carry a sound "RA" header (its chunk table is loaded here); opened
    // write-only nothing is read.
    virtual int Open(const char* path, int flags);
    // Closes the descriptor and drops the chunk table; the close result (0 when not open).
    virtual int Close();
    // Content size: the length of a plain file, the uncompressed size of a dictzip file;
    // -1 before the first open.
    virtual int64_t Size() const;
    // Reads up to count content bytes at offset: the count delivered (0 at or past the
    // end of a dictzip file), or -1 on error or when closed. One pread(2) for a plain file.
    virtual int64_t dread(int64_t offset, void* destination, int64_t count);
    // dread without moving the content offset: any number of threads may read one open file
    // at once. A file opened read-only that comes short of the size it had when opened was cut
    // while open: -1, reported once by name.
    int64_t positionalRead(int64_t offset, void* destination, int64_t count);
    // The path now names another file than the one opened, or the opened one changed size or
    // time since (replaced or rewritten while open). False when closed.
    bool changedSinceOpen() const;
    // Writes the bytes of a plain file at the content offset and moves it past them: the
    // count written, -1 when an error came before any byte.
    int64_t dwrite(const void* bytes, int64_t count);
    // Writes the content of the open dictzip file, after a header naming the file's size and
    // modification time at opening, to copyPath, replacing any older copy whole. False (the
    // old copy as it was) when the file is not an open dictzip file, a chunk is damaged or cut,
    // the file changed meanwhile, or the copy cannot be written.
    bool writeInflatedCopy(const std::string& copyPath);
    // Reads of the open dictzip file come from then on from the copy at copyPath (positional
    // reads, as the copy is as large as the content) instead of from its chunks: true when the
    // copy was written from the file as it was opened. False (reads go on through the chunks)
    // when it is missing, stale or cut. A read the copy cannot give later goes to the chunks.
    // Call before the file is shared with other threads.
    bool attachInflatedCopy(const std::string& copyPath);
    bool readsInflatedCopy() const { return mInflatedCopy >= 0; }

    // Writes the content of the path beside it, without its last extension
    // ("a.dict.dz" gives "a.dict"): the bytes written, 0 on failure.
    virtual int64_t Unzip(const char* path);
    // Writes the content of the path into targetPath: the bytes written, 0 on failure.
    int64_t UnzipTo(const char* path, const char* targetPath);

protected:
    bool isOpen() const { return mDescriptor >= 0; }
    // True while a dictzip file is open for reading (content offsets are not file offsets).
    bool readsChunks() const { return mReadsChunks; }
    // The content offset that the next sequential read or write starts at; -1 when closed.
    // Reads and writes are positional, so the descriptor's own offset is never used.
    int64_t contentOffset() const;
    // Moves that offset (not below 0; for a dictzip file only inside the content) without a
    // system call. The new offset, or -1.
    int64_t seekContent(int64_t offset);

    bool mCompressed;
    int mDescriptor = -1;
    int64_t mSize = -1;

private:
    // A chunk is inflated only as far as reads have needed it: an entry read from a chunk
    // costs the bytes before it, not the whole chunk.
    struct CachedChunk {
        int64_t number = -1;
        std::vector<unsigned char> bytes; // room for the chunk and one byte more
        int64_t inflated = 0; // bytes inflated so far from the chunk's start
    };
    struct ChunkView {
        const unsigned char* bytes = nullptr;
        int64_t length = 0;
    };

    bool loadChunkTable(int64_t fileSize);
    // At least the first needed bytes of the chunk (all it holds when shorter), from the cache
    // or inflated now; null bytes when it cannot be read. Called with mChunkLock held; valid
    // until the next call.
    ChunkView chunkBytes(int64_t chunk, int64_t needed);
    // Inflates the entry's chunk on until it holds at least needed bytes: false when the chunk
    // is damaged or cannot be read.
    bool inflateUpTo(CachedChunk& entry, int64_t needed);
    // The content bytes of the chunk.
    int64_t chunkContentLength(int64_t chunk) const;
    void dropChunkTable();
    void reportCutShort();

    z_stream mInflater {};
    bool mInflaterReady = false;
    bool mReadsChunks = false;
    int64_t mChunkLength = 0;
    int64_t mChunkCount = 0;
    std::vector<int64_t> mChunkOffsets;
    std::unique_ptr<unsigned char[]> mChunkBuffer;
    // The chunk the inflater stopped inside (its compressed bytes in mChunkBuffer), -1 for none.
    int64_t mInflating = -1;
    // The descriptor of the attached inflated copy (its header, then the content), or -1.
    int mInflatedCopy = -1;
    // Most recently used first, at most kCachedChunks.
    std::list<CachedChunk> mCachedChunks;
    // Guards the inflater, its buffers and the cache while readers share the file.
    std::mutex mChunkLock;
    int64_t mOffset = 0;
    // The file open for reading, for messages; a damage or cut is reported once an opening.
    std::string mOpenedPath;
    bool mReadOnly = false;
    bool mDamageReported = false;
    std::atomic<bool> mCutReported { false }; // positional reads may notice it on several threads
    // The opened file's identity, against which the path is checked.
    uint64_t mDevice = 0;
    uint64_t mInode = 0;
    int64_t mOpenedSize = 0;
    int64_t mModifiedNanoseconds = 0;
};
