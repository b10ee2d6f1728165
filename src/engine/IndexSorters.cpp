/*
 * Orders index records and plain byte strings, gathers line addresses under coded keys, and sets
 * up the kanji sub-lists. A coded key is a length byte followed by that many bytes; CSorter strips
 * the length byte and uses the rest as its map key. Callers need to try Find first, append to the
 * vector it returns, and use AddKey only after null.
 */
#include "engine/IndexSorters.h"

#include "engine/DictCoder.h"

// --- Comparators ---

int PackedStringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    // A record shorter than the fixed part has no dependable key length byte, so the raw bytes
    // decide instead.
    if (size1 < IndexItem::kFixedSize || size2 < IndexItem::kFixedSize)
        return compareBytesThenLength(item1, item2, size1, size2);
    const int lengthA = a[2];
    const int lengthB = b[2];
    if (const int d
        = compareByteBlocks(a + 3, b + 3, static_cast<uint32_t>(std::min(lengthA, lengthB))))
        return d;
    // On a common prefix the shorter key comes first: "ab" against "abc" gives 2 - 3 = -1.
    return lengthA - lengthB;
}

std::unique_ptr<LComparator> PackedStringComparator::Clone() const
{
    return std::make_unique<PackedStringComparator>();
}

int StringComparator::Compare(
    const void* item1, const void* item2, uint32_t size1, uint32_t size2) const
{
    const auto* a = static_cast<const uint8_t*>(item1);
    const auto* b = static_cast<const uint8_t*>(item2);
    if (const int d = compareByteBlocks(a, b, std::min(size1, size2)))
        return d;
    if (size1 == size2)
        return 0;
    return size1 > size2 ? a[size2] : -b[size1];
}

std::unique_ptr<LComparator> StringComparator::Clone() const
{
    return std::make_unique<StringComparator>();
}

// --- CSorter ---

std::vector<int32_t>* CSorter::Find(const unsigned char* codedKey)
{
    const auto found = mAddresses.find(
        std::string_view(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]));
    return found == mAddresses.end() ? nullptr : &found->second;
}

void CSorter::AddKey(const unsigned char* codedKey, int32_t address)
{
    // emplace leaves an existing entry alone, so the address is dropped when the key is already
    // present.
    mAddresses.emplace(std::string(reinterpret_cast<const char*>(codedKey + 1), codedKey[0]),
        std::vector<int32_t> { address });
}

// --- WordSorter ---

WordSorter::WordSorter()
{
    for (int i = 0; i < kListCount; ++i) {
        auto list = std::make_unique<LExtArray>();
        list->SetComparator(mComparator);
        // Two bytes per kanji, one character more for okurigana: 2, 4, 4, 6, 6 ... 14.
        list->SetKeyLength(2 * (i / 2 + 1) + (i % 2 == 1 ? 2 : 0));
        mLists[static_cast<size_t>(i)] = std::move(list);
    }
}

// Members are destroyed in reverse order of declaration, so the lists go before the comparator
// they borrow.
WordSorter::~WordSorter() = default;
