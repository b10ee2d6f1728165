/*
 * Maps a key's first two bytes to a slot and makes that slot's bucket the first time a key reaches
 * it.
 */
#include "util/containers/KeyBucket.h"

int32_t keyBucketSlot(const unsigned char* key)
{
    const int32_t slot = key[0] * 256 + key[1];
    return slot == 0xFFFF ? 0xFFFE : slot;
}

LVariableArray& getKeyBucket(KeyBucketTable& table, const unsigned char* key)
{
    std::unique_ptr<LVariableArray>& bucket
        = table.buckets[static_cast<size_t>(keyBucketSlot(key))];
    if (!bucket) {
        bucket = std::make_unique<LVariableArray>(nullptr, true);
        if (table.comparator)
            bucket->SetComparator(*table.comparator);
        // Counts the bucket object alone, not the records it will store.
        table.memoryUsed += static_cast<int64_t>(sizeof(LVariableArray));
    }
    return *bucket;
}
