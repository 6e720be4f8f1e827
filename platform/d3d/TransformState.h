#pragma once

#include <cstdint>

namespace platform::d3d {

struct TransformState {
    static constexpr uint32_t World = 1;
    static constexpr uint32_t View = 2;
    static constexpr uint32_t Projection = 3;
    // Further world matrices for vertex blending, kept but not drawn by.
    static constexpr uint32_t World1 = 4;
    static constexpr uint32_t World3 = 6;
    // Texture-coordinate matrices of stages 0 to 7, kept but not drawn by.
    static constexpr uint32_t Texture0 = 16;
    static constexpr uint32_t Texture7 = 23;

    static constexpr uint32_t Count = 24;
    static bool IsValid(uint32_t type) {
        return (type >= World && type <= World3) || (type >= Texture0 && type <= Texture7);
    }
};

} // namespace platform::d3d
