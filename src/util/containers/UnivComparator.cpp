#include "util/containers/UnivComparator.h"

#include <algorithm>

CUnivComparator::CUnivComparator(int16_t mode)
    : mMode(mode)
{
}

CUnivComparator::~CUnivComparator() = default;

int CUnivComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    // Both modes read a first byte; an empty item has none.
    if (size1 == 0 || size2 == 0 || (mMode != 1 && mMode != 2))
        return compareBytesThenLength(item1, item2, size1, size2);
    const auto* bytes1 = static_cast<const unsigned char*>(item1);
    const auto* bytes2 = static_cast<const unsigned char*>(item2);
    if (mMode == 1) {
        if (const int order = compareByteBlocks(bytes1 + 1, bytes2 + 1, std::min(size1, size2) - 1))
            return order;
        return bytes1[0] - bytes2[0];
    }
    // A length byte that claims more than the item holds is cut to what it holds.
    const int length1 = static_cast<int>(std::min<uint32_t>(bytes1[0], size1 - 1));
    const int length2 = static_cast<int>(std::min<uint32_t>(bytes2[0], size2 - 1));
    if (const int order = compareByteBlocks(bytes1 + 1, bytes2 + 1, std::min(length1, length2)))
        return order;
    if (length1 != length2)
        return length1 - length2;
    return compareBytesThenLength(item1, item2, size1, size2);
}

std::unique_ptr<LComparator> CUnivComparator::Clone() const
{
    return std::make_unique<CUnivComparator>(mMode);
}
