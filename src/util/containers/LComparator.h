#pragma once

// Comparators order the items of the engine's arrays and match items against search keys.
// They hold no state, so one shared instance of each base kind serves every array that
// brings no comparator of its own.

#include <cstdint>
#include <memory>

// Bytes compared as unsigned values over the shorter size; the first differing pair gives
// byte1 - byte2, and when one is a prefix of the other the result is size1 - size2:
// "ab" sorts before "abc", "abd" after it.
int compareBytesThenLength(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB);

// Compares n bytes as unsigned values: the difference of the first differing pair, else 0.
int compareByteBlocks(const void* a, const void* b, uint32_t n);

// Orders items bytewise, shorter prefixes first. Its key search never matches: subclasses
// that search by key override CompareToKey.
class LComparator {
public:
    LComparator() = default;
    virtual ~LComparator();
    LComparator(const LComparator&) = delete;
    LComparator& operator=(const LComparator&) = delete;

    // Negative, 0 or positive as item1 sorts before, with or after item2.
    virtual int Compare(const void* item1, const void* item2, uint32_t size1, uint32_t size2) const;
    // True when Compare gives 0.
    virtual bool IsEqualTo(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const;
    // Order of the item against a key; the base answers 1 whatever it is given.
    virtual int CompareToKey(const void* item, uint32_t itemSize, const void* key) const;
    // True when CompareToKey gives 0.
    virtual bool IsEqualToKey(const void* item, uint32_t itemSize, const void* key) const;
    // A new comparator of the same class. Every subclass overrides it.
    virtual std::unique_ptr<LComparator> Clone() const;

    // The process-wide instance, made on first use. Not owned by the caller.
    static LComparator* GetShared();
};

// Orders 4-byte items as signed 32-bit integers: -5 before 3 before 0x7FFFFFFF.
class LLongComparator : public LComparator {
public:
    ~LLongComparator() override;

    // The sign of first - second; the difference itself when it fits in 32 bits.
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    bool IsEqualTo(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;

    static LLongComparator* GetShared();
};
