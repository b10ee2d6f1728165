#pragma once

// Character-pair postings of the records of an index file, so that a search for text inside
// keys (contains, ends-with) reads only the records that can hold it instead of every record.
// A record is listed under each character and each pair of neighbouring characters of its
// text, as numbers (codes) the caller chooses so that characters its match holds equal share
// one. Lists are hashed into buckets: a bucket may list records of other pairs as well, so the
// records handed back are candidates that the caller's own match then checks, and the results
// are those of reading every record.
//
// The file lies beside the index it serves ("<index>-grams"), carries a version and the size
// and modification time of that index, and is written whole beside and renamed over; a file
// that is missing, older, made for another index, cut or garbled is not used (the owner builds
// it again when it loads the dictionary; a garbled file is found out on first use).
//
//   GramIndexBuilder builder;
//   builder.add(position, codes);               // per record, in file order
//   GramIndex grams;
//   if (grams.open(gramPath, stampOf(indexPath)) || grams.build(builder, gramPath, stampOf(indexPath)))
//       for (uint32_t at : grams.candidates(queryCodes)) check(at);

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/files/MappedFile.h"

// The file a gram index was built from, as it stood: a changed file makes the index stale.
struct IndexedFileStamp {
    int64_t size = -1;
    int64_t modifiedNanoseconds = 0;

    // The stamp of the file now; size -1 when it cannot be read.
    static IndexedFileStamp of(const std::string& path);
    bool operator==(const IndexedFileStamp&) const = default;
};

class GramIndexBuilder {
public:
    // Room for about this many records and codes in all, so that a build grows no array
    // record by record.
    void reserve(size_t records, size_t codes);
    // The record at position (ascending from call to call) with the codes of its text.
    void add(uint32_t position, std::span<const uint64_t> codes);
    // Writes the index for the stamped file at path, replacing any older one whole: false
    // (nothing written) when that fails.
    bool write(const std::string& path, const IndexedFileStamp& stamp) const;

    size_t recordCount() const { return mRecordEnds.size(); }

private:
    friend class GramIndex;
    // The whole file as write() stores it; nothing when its offsets would not fit 32 bits.
    struct FileImage {
        std::unique_ptr<unsigned char[]> bytes;
        size_t size = 0;
    };
    std::optional<FileImage> fileImage(const IndexedFileStamp& stamp) const;
    static bool writeImage(const std::string& path, const FileImage& image);

    // Room for more hashes after those held, grown but never filled: every slot is written
    // once by add().
    uint32_t* hashRoom(size_t more);

    std::vector<uint32_t> mPositions;
    std::unique_ptr<uint32_t[]> mHashes; // each record's hashes, record after record
    size_t mHashCount = 0;
    size_t mHashCapacity = 0;
    std::vector<uint64_t> mRecordEnds; // end of each record's hashes in mHashes
};

class GramIndex {
public:
    static constexpr uint32_t kVersion = 2;

    GramIndex();
    ~GramIndex();
    GramIndex(const GramIndex&) = delete;
    GramIndex& operator=(const GramIndex&) = delete;

    // Maps the file and checks its header against the stamp of the indexed file: false (nothing
    // kept) when it is missing, of another version or stamp, or its sizes do not add up. Its
    // checksum is checked once, by intact() or the first look-up, so that a start reads none
    // of it.
    bool open(const std::string& path, const IndexedFileStamp& stamp);
    // Writes the builder's index at path (as GramIndexBuilder::write) and opens it: false
    // (nothing kept) when it cannot be written. A small one is kept from the bytes written,
    // as open() would read them back, and its checksum is not checked again.
    bool build(const GramIndexBuilder& builder, const std::string& path,
        const IndexedFileStamp& stamp);
    bool isOpen() const { return !mBytes.empty(); }
    // The positions, ascending, of the records whose text may hold the codes in a row; nothing
    // when the index cannot narrow the search (no codes, not open, or its checksum failed: the
    // caller then reads every record).
    std::optional<std::vector<uint32_t>> candidates(std::span<const uint64_t> codes) const;
    // The same into held, whose room is kept for the next look-up: false (held empty) for
    // nothing.
    bool candidates(std::span<const uint64_t> codes, std::vector<uint32_t>& held) const;
    // Whether the mapped bytes are those written (checked once); a file that fails is removed.
    // A check the calling job's cancel stops answers false and is made again next time; so
    // does a wait for the check checkSoon() started.
    bool intact() const;
    // Begins the check of intact(): a large index on the process's pool after the pause, so
    // that the first search that needs it does not pay for reading the whole file; a small
    // one here and now. The default pause lets the other dictionaries load first and a
    // short-lived program (a look-up from the command line) end before it, paying nothing.
    static constexpr std::chrono::milliseconds kCheckPause { 300 };
    void checkSoon(std::chrono::milliseconds pause = kCheckPause);
    int64_t sizeInBytes() const { return static_cast<int64_t>(mBytes.size()); }

private:
    // Takes the bytes as the index when their header fits the stamp: false (nothing kept)
    // when it does not.
    bool attach(std::span<const unsigned char> bytes, const IndexedFileStamp& stamp);
    void close();
    // The check of intact() under the held lock, stopped (nothing kept) when stop() answers
    // true between pieces.
    template <typename Stop> bool checkHeld(Stop stop) const;
    std::span<const unsigned char> bucket(uint64_t hash) const;

    MappedFile mFile; // an index opened from its file,
    std::unique_ptr<unsigned char[]> mBuilt; // or one built here
    std::span<const unsigned char> mBytes; // the bytes of either
    uint32_t mBucketBits = 0;
    const uint32_t* mBucketStarts = nullptr;
    const unsigned char* mPostings = nullptr;
    uint32_t mChecksum = 0;
    // Guards the check, held for its length; a check is done once its end is reached.
    mutable std::mutex mCheck;
    mutable bool mChecked = false;
    mutable bool mIntact = false;
    // Last: stopped and waited for before the bytes it reads go.
    class BackgroundCheck;
    std::unique_ptr<BackgroundCheck> mBackgroundCheck;
};

// The path of the gram index beside an index file.
std::string gramIndexPath(const std::string& indexPath);
