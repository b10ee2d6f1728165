#pragma once

// A list of distinct objects (compared with ==), each with an integer weight: adding an object
// already present raises its weight instead of adding it again.
//   add("dog"), add("cat"), add("dog")  ->  dog 2, cat 1

#include <algorithm>
#include <numeric>
#include <optional>

#include <QList>

template <typename T> class WeightedArray {
public:
    // A new object gets the weight; one already present gets it added.
    void addObject(const T& object, int weight = 1)
    {
        const qsizetype index = mArray.indexOf(object);
        if (index >= 0) {
            mWeights[index] += weight;
            return;
        }
        mArray.append(object);
        mWeights.append(weight);
    }
    void addItemsFromArray(const QList<T>& items)
    {
        for (const T& item : items)
            addObject(item);
    }

    qsizetype count() const { return mArray.size(); }
    // -1 when absent.
    qsizetype indexOfObject(const T& object) const { return mArray.indexOf(object); }
    // Nothing for an index outside 0..count-1.
    std::optional<T> objectAtIndex(qsizetype index) const
    {
        if (index < 0 || index >= count())
            return std::nullopt;
        return mArray[index];
    }
    // 0 for an index outside 0..count-1.
    int weightAtIndex(qsizetype index) const
    {
        return index < 0 || index >= count() ? 0 : mWeights[index];
    }

    // Highest weight first; objects of equal weight keep their order.
    void sort()
    {
        QList<qsizetype> order(count());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
            [this](qsizetype a, qsizetype b) { return mWeights[a] > mWeights[b]; });
        QList<T> array;
        QList<int> weights;
        for (const qsizetype index : order) {
            array.append(mArray[index]);
            weights.append(mWeights[index]);
        }
        mArray = std::move(array);
        mWeights = std::move(weights);
    }

private:
    QList<T> mArray;
    QList<int> mWeights; // one per object, at the same index
};
