#pragma once

// Entry lines of a dictionary's text as its searches show them (prepared for display, with the
// part-of-speech code and the common-word mark), kept by a key the caller makes of the line's
// offset and the format once they were worked out: the search of the next keystroke meets most
// of the same entries again, and copying a kept line costs far less than reading and formatting
// it. Bounded in bytes: past the bound, or when memory is short, lines are simply worked out
// again. Any number of threads may find and keep lines at once.
//
//     if (auto facts = lines.find(key, text, sizeof text)) { ... } else lines.keep(key, text, made);

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FormattedLines {
public:
    // What a kept line says besides its bytes.
    struct Facts {
        int64_t length = 0;
        int16_t partOfSpeech = 0;
        bool common = false;
    };

    // About a hundred thousand EDICT lines with romaji.
    static constexpr int64_t kDefaultBudget = 16 * 1024 * 1024;

    explicit FormattedLines(int64_t budget = kDefaultBudget);
    ~FormattedLines();
    FormattedLines(const FormattedLines&) = delete;
    FormattedLines& operator=(const FormattedLines&) = delete;

    // Copies the line kept for the key into output, a NUL after it: its facts; nothing when
    // none is kept or it does not fit in capacity bytes with its NUL.
    std::optional<Facts> find(uint64_t key, char* output, int64_t capacity) const;
    // Keeps facts.length bytes of text for the key unless one is kept already, the budget is
    // spent or memory is short.
    void keep(uint64_t key, const char* text, const Facts& facts);
    // Drops every line (the text they came from changed).
    void clear();
    // The bytes the kept lines and their tables take.
    int64_t heldBytes() const { return mHeldBytes.load(std::memory_order_relaxed); }

private:
    // Lines spread over shards by key, so that the pieces of one search seldom wait for each
    // other. Each shard holds an open-addressed table of (key, place) and its lines' bytes in
    // large blocks: a look-up touches the table and the line, and keeping a line allocates
    // nothing most of the time.
    struct Slot {
        uint64_t key = 0; // the key plus one; 0 for an empty slot
        const char* line = nullptr; // the Facts, then the bytes
    };
    struct Shard {
        mutable std::mutex mutex;
        std::vector<Slot> table; // made on the first line kept
        std::vector<std::unique_ptr<char[]>> blocks;
        int64_t blockUsed = 0; // bytes used of the last block
        size_t count = 0;
    };
    static constexpr size_t kShards = 16;

    Shard& shardOf(uint64_t key) const;
    // The slot of the key in the shard's table: its own, or the empty one it would take.
    static Slot& slotOf(Shard& shard, uint64_t stored);
    // Counts bytes against the budget: false, nothing counted, when they would exceed it.
    bool claim(int64_t bytes);
    void release(int64_t bytes);
    // Room for bytes in the shard's blocks; null when the budget or memory is spent.
    char* room(Shard& shard, int64_t bytes);

    const int64_t mBudget;
    const size_t mSlotsPerShard;
    std::atomic<int64_t> mHeldBytes { 0 };
    std::unique_ptr<std::array<Shard, kShards>> mShards;
};
