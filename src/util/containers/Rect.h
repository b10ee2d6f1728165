#pragma once

// The classic rectangle of 16-bit edges, shared by the engine's picture layouts and the views,
// with the helpers that move and shrink it:
//   rectSet(r, 2, 1, 22, 22); rectInset(r, 1, 1)  -> left 3, top 2, right 21, bottom 21

#include <cstdint>

struct Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

inline void rectSet(Rect& rect, int left, int top, int right, int bottom)
{
    rect.left = static_cast<int16_t>(left);
    rect.top = static_cast<int16_t>(top);
    rect.right = static_cast<int16_t>(right);
    rect.bottom = static_cast<int16_t>(bottom);
}

// Moves left and top in by dh and dv, right and bottom back by the same.
inline void rectInset(Rect& rect, int dh, int dv)
{
    rectSet(rect, rect.left + dh, rect.top + dv, rect.right - dh, rect.bottom - dv);
}

inline void rectOffset(Rect& rect, int dh, int dv)
{
    rectSet(rect, rect.left + dh, rect.top + dv, rect.right + dh, rect.bottom + dv);
}
