#pragma once

// Growable point lists that hold several polylines, separated by the point (-3, -3). They
// start with room for 1000 points and double when full; exhausted memory ends the process.
//
//   CvPointStorage storage;
//   appendCvPoint(storage, {1, 1}); appendCvPoint(storage, kPolylineSeparator);
//   appendCvPoint(storage, {5, 5});
//   storage.count() -> 3, storage.polylineCount -> 2

#include "util/containers/CvPoint.h"

#include <cstdint>
#include <vector>

inline constexpr CvPoint kPolylineSeparator { -3, -3 };
inline constexpr int32_t kInitialStorageCapacity = 1000;

struct CvPointStorage {
    CvPointStorage();

    int32_t count() const { return static_cast<int32_t>(data.size()); }
    int32_t capacity = 0;
    int32_t polylineCount = 0;
    // Whether the last point appended was a separator (any negative x); true when new.
    bool lastWasSeparator = true;
    std::vector<CvPoint> data;
};

struct TaggedPoint {
    CvPoint point;
    uint8_t tag;
};

// Its producer counts the polylines itself, after each separator it appends (tag 0).
struct BmPointStorage {
    BmPointStorage();

    int32_t count() const { return static_cast<int32_t>(data.size()); }
    int32_t capacity = 0;
    int32_t polylineCount = 0;
    std::vector<TaggedPoint> data;
};

// A negative capacity counts as 0, which empties the storage.
void initCvPointStorage(CvPointStorage& storage, int32_t capacity);
void appendCvPoint(CvPointStorage& storage, CvPoint point);
void initBmPointStorage(BmPointStorage& storage, int32_t capacity);
void appendBmPoint(BmPointStorage& storage, CvPoint point, uint8_t tag);
