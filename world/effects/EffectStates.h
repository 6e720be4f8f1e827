#pragma once

#include "platform/d3d/Lighting.h"
#include "platform/d3d/Math.h"

#include <cstdint>

namespace platform::d3d {
class Device;
}

// Groups of the device and engine states an effect's drawing changes; each pool keeps the groups it touches.
namespace kept {
// Source and destination blend and alpha-blend enable.
inline constexpr std::uint32_t kBlending = 1u << 0;
// The engine's depth-test and depth-write states.
inline constexpr std::uint32_t kDepth = 1u << 1;
// Stage 0's alpha arguments and operation.
inline constexpr std::uint32_t kStageAlpha = 1u << 2;
inline constexpr std::uint32_t kMaterial = 1u << 3;
inline constexpr std::uint32_t kWorld = 1u << 4;
inline constexpr std::uint32_t kCull = 1u << 5;
inline constexpr std::uint32_t kLighting = 1u << 6;
// Stage 0's minification and magnification filters.
inline constexpr std::uint32_t kStageFilters = 1u << 8;
// Culling is not kept but left clockwise afterwards, as the rest of the frame expects.
inline constexpr std::uint32_t kClockwiseAfter = 1u << 7;
// Stage 0's colour arguments and operation.
inline constexpr std::uint32_t kStageColour = 1u << 9;

// What the camera-facing sprite pools (dirt, explosions, blood, smoke) change; the weather globe's pass keeps these
// and its filters.
inline constexpr std::uint32_t kSprites = kBlending | kDepth | kStageAlpha | kMaterial | kWorld | kClockwiseAfter;
// What the flat squares of the ground marks and soldier markers change (`SetGroundQuadStates`), culling kept as found.
inline constexpr std::uint32_t kGroundQuads =
    kBlending | kDepth | kStageAlpha | kStageColour | kStageFilters | kWorld | kCull | kLighting;
} // namespace kept

// The chosen states, read before an effect draws and put back by `Restore` (or at the end of the scope), so that
// what draws next finds them as they were.
class EffectStates {
public:
    EffectStates(platform::d3d::Device& device, std::uint32_t groups);
    ~EffectStates();
    EffectStates(const EffectStates&) = delete;
    EffectStates& operator=(const EffectStates&) = delete;

    // Puts the states back once; later calls do nothing.
    void Restore();

private:
    bool Has(std::uint32_t group) const { return (groups_ & group) != 0; }

    platform::d3d::Device& device_;
    std::uint32_t groups_;
    bool restored_ = false;
    std::uint32_t srcBlend_ = 0;
    std::uint32_t destBlend_ = 0;
    std::uint32_t alphaBlend_ = 0;
    std::uintptr_t zWrite_ = 0;
    std::uintptr_t zTest_ = 0;
    std::uint32_t alphaArg1_ = 0;
    std::uint32_t alphaArg2_ = 0;
    std::uint32_t alphaOp_ = 0;
    std::uint32_t colourArg1_ = 0;
    std::uint32_t colourArg2_ = 0;
    std::uint32_t colourOp_ = 0;
    std::uint32_t minFilter_ = 0;
    std::uint32_t magFilter_ = 0;
    platform::d3d::Material material_{};
    platform::d3d::Matrix world_{};
    std::uint32_t cull_ = 0;
    std::uint32_t lighting_ = 0;
};
