/*
 * Half-open pixel rectangles and their overlap, with separate tests for empty and for inverted, so
 * that a caller can accept the first and refuse the second.
 */
#pragma once

#include <cstdint>

namespace platform::ddraw {

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool IsInverted() const { return right < left || bottom < top; }
    bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const Rect both{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                    a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    // Columns 0 to 10 and 10 to 20 touch and keep a zero-width result; rectangles further apart
    // give the all-zero one.
    return both.IsInverted() ? Rect{} : both;
}

} // namespace platform::ddraw
