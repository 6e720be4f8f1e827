#pragma once

#include "platform/d3d/Math.h"

#include <cstdint>

namespace platform::d3d {

// Bits of a sphere's visibility against the six planes of the view volume. A union bit says part of the sphere
// lies outside that plane; an intersection bit says all of it does.
struct ClipStatus {
    static constexpr uint32_t UnionLeft = 0x1;
    static constexpr uint32_t UnionRight = 0x2;
    static constexpr uint32_t UnionTop = 0x4;
    static constexpr uint32_t UnionBottom = 0x8;
    static constexpr uint32_t UnionFront = 0x10;
    static constexpr uint32_t UnionBack = 0x20;
    static constexpr uint32_t IntersectionLeft = 0x1000;
    static constexpr uint32_t IntersectionRight = 0x2000;
    static constexpr uint32_t IntersectionTop = 0x4000;
    static constexpr uint32_t IntersectionBottom = 0x8000;
    static constexpr uint32_t IntersectionFront = 0x10000;
    static constexpr uint32_t IntersectionBack = 0x20000;
    static constexpr uint32_t IntersectionAll = 0xFFF000;
};

// The status of a sphere given in model space, against the volume that `worldViewProjection` maps onto the screen
// (x and y from -w to w, z from 0 to w).
uint32_t SphereVisibility(const Matrix& worldViewProjection, const Vector& centre, float radius);

} // namespace platform::d3d
