#pragma once

// The comparator of the universal dictionary index.
//
// Mode 1: the bytes after the first are compared over the shorter size less one; when they
//   agree, the first bytes decide ("\x02ab" before "\x01ac"; "\x01ab" before "\x02ab").
// Mode 2: length-prefixed strings: the text over the shorter length, then length1 - length2;
//   equal strings fall back to the default order of the whole items.
// Any other mode: compareBytesThenLength. An empty item always takes the default order.

#include <cstdint>
#include <memory>

#include "util/containers/LComparator.h"

class CUnivComparator : public LComparator {
public:
    explicit CUnivComparator(int16_t mode);
    ~CUnivComparator() override;

    int Compare(
        const void* item1, const void* item2, uint32_t size1, uint32_t size2) const override;
    std::unique_ptr<LComparator> Clone() const override;

    int16_t mode() const { return mMode; }

private:
    int16_t mMode;
};
