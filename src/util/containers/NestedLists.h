#pragma once

// Searching and pruning nested lists, and inserting a list into another.

#include <algorithm>

#include <QList>
#include <QVariant>
#include <QVariantList>

// Nested lists: elements that are QVariantLists, and QVariantList values of QVariantMaps that
// are elements, at any depth.
namespace Recursively {
// The index of the first equal element of the list; when there is none, the index within the
// first nested list (depth-first, in element order) that holds one; -1 when none does.
qsizetype indexOfObjectRecursively(const QVariantList& list, const QVariant& object);
// Removes every equal element of the list; when it holds none, of the first nested list that
// does. At most one level changes.
void removeObjectRecursively(QVariantList& list, const QVariant& object);
void removeObjectsFromArrayRecursively(QVariantList& list, const QVariantList& objects);
} // namespace Recursively

namespace DeepCopy {
// Inserts the items at the index (cut to the list's size), keeping their order.
template <typename T>
void insertObjectsFromArray(QList<T>& list, const QList<T>& items, qsizetype index)
{
    qsizetype at = std::clamp<qsizetype>(index, 0, list.size());
    for (const T& item : items)
        list.insert(at++, item);
}
} // namespace DeepCopy
