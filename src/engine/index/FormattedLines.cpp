/*
 * Keeps formatted lines in memory, spread over shards that each have their own mutex, hash table
 * and byte blocks. find and keep choose the shard by key and hold its lock throughout; the shards
 * share only the atomic byte count, which claim checks against the budget. Single lines are never
 * removed: memory is given back by clear, which empties the shards one after another.
 */
#include "engine/index/FormattedLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr int64_t kBlockBytes = 64 * 1024;
// Lines held per slot of the tables, at most: a table three quarters full is full.
constexpr int64_t kBytesPerLine = 128;

uint64_t mixed(uint64_t key)
{
    // Multiplying carries differences in the low bits of neighbouring keys up into the high bits,
    // which shardOf and slotOf use.
    return key * 0x9E3779B97F4A7C15ull;
}

} // namespace

// The slot count is a power of two because slotOf masks with size - 1. The default budget gives 16
// MiB / 128 / 16 = 8192 slots a shard.
FormattedLines::FormattedLines(int64_t budget)
    : mBudget(budget)
    , mSlotsPerShard(std::bit_ceil(static_cast<size_t>(
          std::max<int64_t>(budget / kBytesPerLine / static_cast<int64_t>(kShards), 16))))
    , mShards(std::make_unique<std::array<Shard, kShards>>())
{
}

FormattedLines::~FormattedLines() = default;

FormattedLines::Shard& FormattedLines::shardOf(uint64_t key) const
{
    // The top four bits choose the shard; slotOf starts from bit 20, so keys sharing a shard still
    // spread over its table.
    return (*mShards)[static_cast<size_t>(mixed(key) >> 60) % kShards];
}

FormattedLines::Slot& FormattedLines::slotOf(Shard& shard, uint64_t stored)
{
    const size_t mask = shard.table.size() - 1;
    // Linear probing, wrapping at the end. It stops because keep leaves at least a quarter of the
    // slots empty; the table must not be empty here.
    for (size_t at = static_cast<size_t>(mixed(stored) >> 20) & mask;; at = (at + 1) & mask) {
        Slot& slot = shard.table[at];
        if (slot.key == stored || slot.key == 0)
            return slot;
    }
}

std::optional<FormattedLines::Facts> FormattedLines::find(
    uint64_t key, char* output, int64_t capacity) const
{
    Shard& shard = shardOf(key);
    const std::lock_guard holding(shard.mutex);
    if (shard.table.empty())
        return std::nullopt;
    const Slot& slot = slotOf(shard, key + 1);
    if (slot.key == 0)
        return std::nullopt;
    Facts facts;
    std::memcpy(&facts, slot.line, sizeof facts);
    // Equality is refused too, since the NUL needs a byte of its own.
    if (facts.length >= capacity)
        return std::nullopt;
    std::memcpy(output, slot.line + sizeof facts, static_cast<size_t>(facts.length));
    output[facts.length] = 0;
    return facts;
}

bool FormattedLines::claim(int64_t bytes)
{
    // Adds first and tests the sum, so threads claiming at once cannot together pass the budget.
    if (mHeldBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes <= mBudget)
        return true;
    release(bytes);
    return false;
}

void FormattedLines::release(int64_t bytes)
{
    mHeldBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

char* FormattedLines::room(Shard& shard, int64_t bytes)
{
    if (!shard.blocks.empty() && shard.blockUsed + bytes <= kBlockBytes) {
        char* place = shard.blocks.back().get() + shard.blockUsed;
        shard.blockUsed += bytes;
        return place;
    }
    // A line larger than a block gets a block of its own size. What was left of the previous block
    // stays unused, as only the last one is filled.
    const int64_t size = std::max(kBlockBytes, bytes);
    if (!claim(size))
        return nullptr;
    std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!block) {
        release(size);
        return nullptr;
    }
    try {
        shard.blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
        release(size);
        return nullptr;
    }
    shard.blockUsed = bytes;
    return shard.blocks.back().get();
}

void FormattedLines::keep(uint64_t key, const char* text, const Facts& facts)
{
    if (facts.length < 0)
        return;
    Shard& shard = shardOf(key);
    const std::lock_guard holding(shard.mutex);
    // Memory short or the table full: the line is worked out again next time.
    if (shard.table.empty()) {
        const auto size = static_cast<int64_t>(mSlotsPerShard * sizeof(Slot));
        if (!claim(size))
            return;
        try {
            shard.table.resize(mSlotsPerShard);
        } catch (const std::bad_alloc&) {
            release(size);
            return;
        }
    }
    // Tested before the slot is looked up: with 16 slots, no line is added once 12 are held.
    if (shard.count >= shard.table.size() / 4 * 3)
        return;
    Slot& slot = slotOf(shard, key + 1);
    if (slot.key != 0)
        return;
    const int64_t bytes = static_cast<int64_t>(sizeof facts) + facts.length;
    // Rounded up to a multiple of 8: 37 bytes take 40.
    char* place = room(shard, (bytes + 7) / 8 * 8);
    if (!place)
        return;
    std::memcpy(place, &facts, sizeof facts);
    std::memcpy(place + sizeof facts, text, static_cast<size_t>(facts.length));
    // Filled last, so that a failed room leaves the slot empty and the key can be tried again.
    slot = Slot { key + 1, place };
    ++shard.count;
}

void FormattedLines::clear()
{
    for (Shard& shard : *mShards) {
        const std::lock_guard holding(shard.mutex);
        // With the table empty, find misses at once and the next keep claims and makes it anew.
        shard.table.clear();
        shard.table.shrink_to_fit();
        shard.blocks.clear();
        shard.blockUsed = 0;
        shard.count = 0;
    }
    mHeldBytes.store(0, std::memory_order_relaxed);
}
