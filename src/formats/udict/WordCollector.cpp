#include "formats/udict/WordCollector.h"

#include "japanese/CodePageCatalog.h"

#include <algorithm>
#include <cstring>

namespace {

// Length byte and 32-bit count around the key.
constexpr int64_t kRecordOverhead = 1 + 4;
constexpr int kNewRecordGrowth = 25;

int64_t recordBytes(int64_t keyLength, int64_t capacity)
{
    return kRecordOverhead + keyLength + 4 * capacity;
}

} // namespace

int WordCollector::AddKeyOffset(const uint8_t* key, int keyLength, uint32_t offset)
{
    if (!key || keyLength <= 0)
        return 0;
    keyLength = std::min(keyLength, kMaxKeyLength);
    const auto [found, inserted] = mRecords.try_emplace(
        std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(keyLength)));
    Record& record = found->second;
    if (inserted) {
        record.offsets.push_back(offset);
        return keyLength + kNewRecordGrowth;
    }
    if (recordBytes(keyLength, record.capacity) >= kMaxRecordBytes)
        return 0;
    if (record.offsets.back() == offset)
        return 0;
    int grown = 0;
    if (static_cast<int64_t>(record.offsets.size()) == record.capacity) {
        record.capacity += kOffsetsPerStep;
        grown = 4 * kOffsetsPerStep;
    }
    record.offsets.push_back(offset);
    return grown;
}

void WordCollector::MoveTo(USorter& sorter)
{
    using Entry = decltype(mRecords)::iterator;
    std::vector<Entry> ordered;
    ordered.reserve(mRecords.size());
    for (auto entry = mRecords.begin(); entry != mRecords.end(); ++entry)
        ordered.push_back(entry);
    std::sort(ordered.begin(), ordered.end(),
        [](const Entry& a, const Entry& b) { return a->first < b->first; });

    std::vector<uint8_t> item;
    for (const Entry& entry : ordered) {
        const std::string& key = entry->first;
        const std::vector<uint32_t>& offsets = entry->second.offsets;
        const auto count = static_cast<uint32_t>(offsets.size());
        item.resize(static_cast<size_t>(recordBytes(static_cast<int64_t>(key.size()), count)));
        item[0] = static_cast<uint8_t>(key.size());
        std::memcpy(item.data() + 1, key.data(), key.size());
        std::memcpy(item.data() + 1 + key.size(), &count, sizeof count);
        std::memcpy(
            item.data() + kRecordOverhead + key.size(), offsets.data(), 4 * size_t { count });
        const size_t wordLength = key.size() - 1;
        const unsigned char bucketBytes[2] = {
            static_cast<unsigned char>(wordLength > 0 ? key[0] : 0),
            static_cast<unsigned char>(wordLength > 1 ? key[1] : 0),
        };
        sorter.BucketFor(bucketBytes).AddItem(item.data(), static_cast<uint32_t>(item.size()));
        mRecords.erase(entry);
    }
}
