#pragma once

// Orders items by their first 16-bit unsigned unit (host order); the rest of the item and its
// length are ignored: {0x4E00, ...} sorts before {0x98DF, ...}. The catalogs of 16-bit codes
// use it.

#include <cstdint>
#include <memory>

#include "util/containers/LComparator.h"

class UComparator : public LComparator {
public:
    ~UComparator() override;

    // The first unit of item1 minus that of item2.
    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;
};
