// The display order of the user dictionary's rows.

#include "study/UserDictModel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Fields sort by this many bytes of their lower-case UTF-8.
constexpr size_t kSortKeyBytes = 16;
using SortKey = std::array<uint8_t, kSortKeyBytes>;

SortKey sortKeyOf(const QString& field)
{
    // Zero-filled, so a shorter text sorts before a longer one that starts with it: "cat" before
    // "cats". Texts that differ only after 16 bytes, about five kana, count as equal.
    SortKey key {};
    if (field.isEmpty()) {
        key[0] = 0xFF; // after every text: no UTF-8 byte reaches 0xFF
        return key;
    }
    const QByteArray bytes = field.toLower().toUtf8();
    std::memcpy(key.data(), bytes.constData(), std::min<size_t>(bytes.size(), kSortKeyBytes));
    return key;
}

} // namespace

void UserDictModel::setDefaultOrder()
{
    // Leaves mSortColumn and mSortDirection alone, so a later resort() applies them again; load()
    // resets both itself.
    mOrder.resize(static_cast<size_t>(count()));
    std::iota(mOrder.begin(), mOrder.end(), 0);
}

void UserDictModel::doSort(int column, int direction)
{
    if (column >= 0)
        mSortColumn = column;
    if (direction >= 0)
        mSortDirection = direction;
    const auto rows = static_cast<size_t>(count());
    std::vector<int32_t> byKey(rows);
    std::iota(byKey.begin(), byKey.end(), 0);
    if (mSortColumn >= 1 && mSortColumn <= 5) {
        // Keys are made once per row, so that comparisons need no conversion of their own.
        std::vector<SortKey> keys(rows);
        for (size_t index = 0; index < rows; ++index)
            keys[index] = sortKeyOf(mRows.at(static_cast<qsizetype>(index))[mSortColumn - 1]);
        // Stable: texts equal in their key keep their storage order.
        std::stable_sort(byKey.begin(), byKey.end(),
            [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    }
    const bool ascending = mSortDirection != 0;
    // Descending mirrors the whole ascending order, empty fields and ties included. For the words
    // "b", "" and "a", byKey is 2, 0, 1; ascending shows just that, descending 1, 0, 2 with the
    // empty one first.
    mOrder.resize(rows);
    for (size_t k = 0; k < rows; ++k)
        mOrder[ascending ? k : rows - 1 - k] = byKey[k];
}

int UserDictModel::sortedItemAtRow(int row) const
{
    const auto at = static_cast<size_t>(row);
    return row >= 0 && at < mOrder.size() ? mOrder[at] : -1;
}

int UserDictModel::sortedIndexOfRow(int index) const
{
    const auto row = std::find(mOrder.begin(), mOrder.end(), index);
    // An empty list gives -1 here.
    return row == mOrder.end() ? count() - 1 : static_cast<int>(row - mOrder.begin());
}
