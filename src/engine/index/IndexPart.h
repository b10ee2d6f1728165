#pragma once

// Reading one section of a key index file (".idxn"): the records of one key script are
// scanned for the keys that best match a coded query key, and the line addresses of those
// keys are collected in a COffsetArray.
//
// A record matches with the length of the longest part of the query found in its key; only
// the records of the longest length count, and a match shorter than the query's first
// character never counts. With the query "dog", the keys "dog" and "hotdog" both count (3),
// and "do" counts only while nothing longer was found.
//
// Index files are untrusted: a record whose body is negative, larger than the largest legal
// record or runs past the section's end, or whose count is negative, ends the scan (with a
// line in the log file); what was collected until then is kept.
//
// Searches (FindWord, FindString with its section given) may run on several threads at once:
// the gathered sections are filed under a lock, and every read of the file takes it too.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/index/DictCoder.h"
#include "engine/index/SectionKeys.h"
#include "engine/index/SectionKeysFile.h"
#include "util/containers/Int32Set.h"
#include "util/containers/LArray.h"
#include "util/files/CZFile.h"
#include "util/files/MappedFile.h"
#include "util/process/CancelToken.h"
#include "util/text/SearchMode.h"

class CancelPoll;
class CProgressT;

// The shortest match that counts for a length-prefixed key, the bytes the key index compares
// first: 2 for a key that begins with a byte above 0x80 (one two-byte character); else the
// key's length up to 2, then one byte less, at most 4: "a" 1, "cat" 2, "cats" 3, "catalog" 4.
int entryMarkerWidth(const unsigned char* key);

// Line addresses (signed 32-bit), in the order added, with their smallest and largest value.
class COffsetArray : public LArray {
public:
    COffsetArray();
    ~COffsetArray() override;

    // Append and update the minimum and maximum.
    int32_t AddItem(const void* item, uint32_t size) override;
    int32_t AddItems(const void* items, int32_t count) override;
    int32_t AddOffset(int32_t address) { return AddItem(&address, sizeof address); }
    // The address at a 1-based index; -1 outside.
    int32_t OffsetAt(int32_t index) const;
    // Maximum - minimum (negative while empty).
    int64_t GetSpan() const { return int64_t(mMaximum) - mMinimum; }
    int32_t GetMinimum() const { return mMinimum; }
    int32_t GetMaximum() const { return mMaximum; }
    // The items, then the minimum and maximum.
    void CopyFrom(const COffsetArray& other);

private:
    int32_t mMinimum = 0x7FFFFFFF;
    int32_t mMaximum = 0;
};

// Adds addresses to a COffsetArray without repeating any, remembering what it holds so that
// merging many records stays linear.
class OffsetMerger {
public:
    // Starts from the addresses the array holds.
    explicit OffsetMerger(COffsetArray& offsets);
    // Empties the array.
    void Reset();
    // Adds the addresses not held yet; the array's count.
    int32_t Merge(const int32_t* addresses, int64_t count);
    // Room for count more addresses without growing as they come.
    void Reserve(int64_t count);

private:
    COffsetArray& mOffsets;
    Int32Set mHeld;
    std::vector<int32_t> mAdded; // the new addresses of one merge
};

class CPart : public CZFile {
public:
    // Open modes.
    static constexpr int kLoadNever = 0;
    static constexpr int kLoadAlways = 1;
    static constexpr int kLoadWhenSmall = 2; // below kSmallIndexSize bytes
    static constexpr int64_t kSmallIndexSize = 0x700000;
    static constexpr int64_t kMaxSectionBuffer = 1000000;
    // Equally long matches stop adding addresses once this many are held.
    static constexpr int32_t kMaxMergedAddresses = 20000;

    CPart();
    CPart(const char* indexPath, int64_t first, int64_t last);
    ~CPart() override;

    // (Named apart from DZFile::Open, which opens the descriptor.) Closes the file, takes the path
    // and loads the file whole as the mode says; the section becomes empty and closed. Whether the
    // file is held whole.
    virtual bool OpenIndex(const char* path, int mode);
    // Opens the file for reading the section (buffer of its size, at most 1000000 bytes and
    // never more than the file holds from the section's start) unless the section is open
    // already: the descriptor, or -1.
    virtual int OpenSection();
    virtual void CloseSection();
    // Dumps the decoded keys of the section, one per line ending in CR, skipping a key that is
    // an inflected form of the one written before it ("dog" then "dogs": only "dog"). The keys
    // written; 0 when the output cannot be created.
    virtual int32_t DumpKeys(CZFile& output, const CDictCoder& coder);

    // Scans the records from first to last for the coded query key (length-prefixed) under the
    // search mode (matchesSearchMode; the whole-text modes want the whole query, WholeWord a
    // match at a word start). bestKey (256 bytes, may be null) receives the matched part of
    // the best key; result the addresses of the best keys. The result's count.
    int32_t FindWord(const unsigned char* query, int64_t first, int64_t last,
        unsigned char* bestKey, COffsetArray& result, SearchMode mode);
    // The same over the section set before, without the whole-word rules of the search mode
    // and without a limit on merged addresses; a user abort ends the scan, progress (may be
    // null) hears about every 100 records. bestLength receives the best match length.
    std::unique_ptr<COffsetArray> FindString(
        const unsigned char* query, int16_t* bestLength, CProgressT* progress, SearchMode mode);
    // The same over the records from first to last, leaving the set section alone.
    std::unique_ptr<COffsetArray> FindString(const unsigned char* query, int64_t first,
        int64_t last, int16_t* bestLength, CProgressT* progress, SearchMode mode);

    // The bytes of one section of the index.
    struct SectionBounds {
        int64_t first;
        int64_t last;
    };
    // Serves the first search of each of the sections, as later ones, from their keys and pair
    // lists filed in a file beside the index held whole (sectionKeysPath): opened when it was
    // made for the index as it is now, else made first (every section gathered and filed, the
    // file replaced whole). False when the index is not held whole, the job is cancelled or
    // the file can be neither opened nor written: each section is then gathered by its first
    // search. Called before the searches begin, as OpenIndex is.
    bool OpenFiledKeys(std::span<const SectionBounds> sections);

    // Whether a section's first search hands the filing of its pair lists to the shared pool,
    // for a program that searches again and again (the windows' search service), or leaves it
    // to the section's second search: a one-off look-up would not use them. Off at start.
    static void SetFilingAhead(bool ahead);

    void SetSection(int64_t first, int64_t last);
    int64_t GetFirst() const { return mFirst; }
    int64_t GetLast() const { return mLast; }
    bool IsSectionOpen() const { return mSectionOpen; }
    bool IsWholeFile() const { return mWholeFile; }

private:
    struct Record;
    enum class ScanEnd { Finished, BadBodySize, NegativeCount, Unreadable };
    struct Matcher;
    // The filing of a section's pair lists on a pool thread, handed over when the section is
    // gathered (SetFilingAhead): the search after it then finds them filed instead of filing
    // them itself.
    struct Filing {
        enum class State { Queued, Running, Done };
        std::mutex lock;
        std::condition_variable ended;
        State state = State::Queued; // Done also when taken back before it began
        CancelToken token;
    };
    // A section's keys, gathered by one scan of its records when it is first searched, over
    // the section's bytes: in the whole-file image, or read into a copy of its own.
    struct IndexedSection {
        IndexedSection(int64_t first, int64_t last, std::vector<unsigned char> copy,
            const unsigned char* block, int64_t size);
        // The record whose key is key k, its count cut to the addresses the block holds (keys
        // from a file are checked to lie in the block, their records are not).
        Record RecordOf(int32_t k) const;

        int64_t first;
        int64_t last;
        std::vector<unsigned char> copy;
        const unsigned char* block; // the byte at first
        int64_t size; // of the block
        SectionKeys keys;
        ScanEnd end = ScanEnd::Finished; // how the scan that gathered them ended
        // While not Done, the keys' lists are read and written by the filing alone; null when
        // the section's second search files them.
        std::shared_ptr<Filing> filing;
    };
    // Hands the filing of the section's lists to the shared pool.
    static void FileInBackground(IndexedSection& section);
    // Stops every section's filing: taken back when not begun, else cancelled and waited for.
    void StopFilings();
    // The section's keys, gathered or filed now when not yet (unfiled while a pool thread
    // files them): null when the job was cancelled meanwhile (nothing half-gathered is kept).
    // finished receives whether its pair lists are filed: a section handed out unfinished may
    // be finished by another search meanwhile, so its holder reads the keys alone, never the
    // lists.
    const IndexedSection* SectionOf(int64_t first, int64_t last, bool& finished);
    // The section's keys gathered by one scan of its records, over its bytes in the whole-file
    // image or read into a copy (under the lock); null when cancelled meanwhile.
    std::unique_ptr<IndexedSection> GatherSection(
        int64_t first, int64_t last, CancelPoll& cancelled);
    // The section as the file of filed keys holds it, finished; null when it holds none or
    // its lists do not fit the index.
    std::unique_ptr<IndexedSection> FiledSection(int64_t first, int64_t last);
    // The bytes of the index from first to last that the file holds, within 32-bit offsets.
    int64_t HeldBytes(int64_t first, int64_t last);

    // Calls visit(record) for each record from first to last, their bytes from
    // bytesAt(offset, count) (null when they cannot be had); visit answers false to stop.
    // recordSize receives the size of the record looked at last.
    template <typename Bytes, typename Visit>
    ScanEnd ScanRecordsOf(
        int64_t first, int64_t last, Bytes&& bytesAt, Visit&& visit, int64_t& recordSize);
    // The same with the bytes of the index file: from the whole-file image, or read under the
    // lock.
    template <typename Visit>
    ScanEnd ScanRecords(int64_t first, int64_t last, Visit&& visit, int64_t& recordSize);
    // The bytes at offset of the index file read into the scratch buffer (under the lock).
    // Null when they cannot be read whole.
    const unsigned char* ReadBytes(int64_t offset, int64_t count);
    // The record's addresses in host order, in addresses.
    static const int32_t* AddressesOf(const Record& record, std::vector<int32_t>& addresses);
    // Opens the file for the records from first to last unless open or whole; whether it
    // needs closing afterwards.
    bool OpenForScan(int64_t first, int64_t last);
    int OpenRange(int64_t first, int64_t last);

    int64_t mFirst = 0;
    int64_t mLast = 0;
    bool mSectionOpen = false;
    bool mWholeFile = false;
    MappedFile mImage; // the whole file, in whole-file mode
    std::mutex mLock; // the sections filed, and the file's reads
    std::vector<std::unique_ptr<IndexedSection>> mSections; // until the next OpenIndex
    SectionKeysFile mFiledKeys; // read only after OpenFiledKeys
    std::vector<unsigned char> mScratch; // one record read from the file
};
