/*
 * Compares two items by subtracting their leading 16-bit units, a difference that fits an int
 * without overflow.
 */
#include "util/containers/UComparator.h"

#include <cstring>

namespace {

int firstUnit(const void* item)
{
    uint16_t unit = 0;
    // memcpy copes with an unaligned item, which must hold at least two bytes.
    std::memcpy(&unit, item, sizeof unit);
    return unit;
}

} // namespace

UComparator::~UComparator() = default;

int UComparator::Compare(
    const void* item1, const void* item2, uint32_t /*size1*/, uint32_t /*size2*/) const
{
    return firstUnit(item1) - firstUnit(item2);
}

std::unique_ptr<LComparator> UComparator::Clone() const
{
    return std::make_unique<UComparator>();
}
