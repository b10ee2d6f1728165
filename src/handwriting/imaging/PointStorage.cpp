/*
 * Keeps a 32-bit capacity beside each vector and grows it by doubling. Both append functions call
 * makeRoom before adding a point, while the constructors and init functions go through
 * setCapacity, which may cut or drop existing points but adds none. Only the CvPoint variant
 * counts polylines as it appends.
 */
#include "handwriting/imaging/PointStorage.h"

#include "handwriting/imaging/ImagingOutput.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Room for the storage's points, doubled when full; growth past the 32-bit count, or a
// failed allocation, ends the process as exhausted memory does.
template <typename Points> void makeRoom(Points& data, int32_t& capacity, const char* name)
{
    if (static_cast<int64_t>(data.size()) < capacity)
        return;
    // 1000 becomes 2000 and 0 becomes 1. The product is 64-bit, so doubling 2^30 is caught by the
    // limit test instead of overflowing.
    const int64_t grown = capacity < 1 ? 1 : int64_t(capacity) * 2;
    try {
        if (grown > std::numeric_limits<int32_t>::max())
            throw std::bad_alloc();
        data.reserve(static_cast<size_t>(grown));
        capacity = static_cast<int32_t>(grown);
    } catch (const std::bad_alloc&) {
        imagingPrint("%s memFulErr", name);
        std::exit(1);
    }
}

template <typename Storage> void setCapacity(Storage& storage, int32_t capacity)
{
    storage.capacity = capacity < 0 ? 0 : capacity;
    if (storage.capacity == 0) {
        storage.data = {};
        storage.polylineCount = 0;
        return;
    }
    // Here resize can only shrink, so the fill value is never added; front() exists because the
    // size exceeds a capacity above 0.
    if (static_cast<int64_t>(storage.data.size()) > storage.capacity)
        storage.data.resize(static_cast<size_t>(storage.capacity), storage.data.front());
    storage.data.reserve(static_cast<size_t>(storage.capacity));
}

} // namespace

CvPointStorage::CvPointStorage()
{
    initCvPointStorage(*this, kInitialStorageCapacity);
}

BmPointStorage::BmPointStorage()
{
    initBmPointStorage(*this, kInitialStorageCapacity);
}

void initCvPointStorage(CvPointStorage& storage, int32_t capacity)
{
    setCapacity(storage, capacity);
    if (storage.capacity == 0)
        storage.lastWasSeparator = true;
}

void appendCvPoint(CvPointStorage& storage, CvPoint point)
{
    makeRoom(storage.data, storage.capacity, "CvPointStorage");
    storage.data.push_back(point);
    // Tested before the flag is updated, so a polyline counts when its first point arrives and a
    // separator that closes one adds nothing.
    if (storage.lastWasSeparator)
        ++storage.polylineCount;
    storage.lastWasSeparator = point.x < 0;
}

void initBmPointStorage(BmPointStorage& storage, int32_t capacity)
{
    setCapacity(storage, capacity);
}

void appendBmPoint(BmPointStorage& storage, CvPoint point, uint8_t tag)
{
    makeRoom(storage.data, storage.capacity, "BmPointStorage");
    storage.data.push_back({ point, tag });
}
