#pragma once

// The eight neighbours of a pixel addressed by row and column, E first and counter-clockwise
// on screen (north is the row above), and the tests the two thinnings share on their values
// (non-zero counts as set): the two sub-iterations and the two staircase passes.

#include <array>

enum NeighbourDirection {
    kEast,
    kNorthEast,
    kNorth,
    kNorthWest,
    kWest,
    kSouthWest,
    kSouth,
    kSouthEast
};

// (row step, column step) of each direction.
inline constexpr int kNeighbourRowStep[8] = { 0, -1, -1, -1, 0, 1, 1, 1 };
inline constexpr int kNeighbourColumnStep[8] = { 1, 1, 0, -1, -1, -1, 0, 1 };

struct NeighbourValues {
    std::array<int, 8> value {};

    int set(int direction) const { return value[static_cast<size_t>(direction)] != 0 ? 1 : 0; }
    int setCount() const
    {
        int count = 0;
        for (int d = 0; d < 8; ++d)
            count += set(d);
        return count;
    }
    // Set neighbours followed by a clear one, going round once.
    int transitions() const
    {
        int count = 0;
        for (int d = 0; d < 8; ++d)
            count += set(d) && !set((d + 1) % 8) ? 1 : 0;
        return count;
    }
};

inline bool firstSubIterationRemoves(const NeighbourValues& n)
{
    const auto& v = n.value;
    return v[kNorth] * v[kEast] * v[kWest] == 0 && v[kNorth] * v[kSouth] * v[kWest] == 0;
}

inline bool secondSubIterationRemoves(const NeighbourValues& n)
{
    const auto& v = n.value;
    return v[kNorth] * v[kEast] * v[kSouth] == 0 && v[kEast] * v[kSouth] * v[kWest] == 0;
}

inline bool northStairRemoves(const NeighbourValues& n)
{
    return n.set(kNorth)
        && ((n.set(kEast) && !n.set(kNorthEast) && !n.set(kSouthWest)
                && (!n.set(kWest) || !n.set(kSouth)))
            || (n.set(kWest) && !n.set(kNorthWest) && !n.set(kSouthEast)
                && (!n.set(kEast) || !n.set(kSouth))));
}

inline bool southStairRemoves(const NeighbourValues& n)
{
    return n.set(kSouth)
        && ((n.set(kEast) && !n.set(kSouthEast) && !n.set(kNorthWest)
                && (!n.set(kWest) || !n.set(kNorth)))
            || (n.set(kWest) && !n.set(kSouthWest) && !n.set(kNorthEast)
                && (!n.set(kEast) || !n.set(kNorth))));
}
