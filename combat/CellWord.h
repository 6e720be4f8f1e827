#pragma once

#include <cstdint>

// The bits of a battle grid cell word.
namespace combat::cell_word {

constexpr std::uint32_t kElementMask = 0x7F;
// The terrain byte as the map holds it: the element and the burning bit.
constexpr std::uint32_t kTerrainByte = 0xFF;
constexpr std::uint32_t kBurning = 0x80;
constexpr std::uint32_t kNearObstacle = 0x100;
constexpr std::uint32_t kSmokeMask = 0x3000;
constexpr std::uint32_t kSmokeStep = 0x1000;
constexpr std::uint32_t kSmokeMax = 3;
constexpr std::uint32_t kVehicleBody = 0x4000;
constexpr std::uint32_t kOccupied = 0x8000;
constexpr int kHeightShift = 16;
// Heights are stored unsigned in eighths of a unit.
constexpr float kMaxHeight = 8191.875f;

constexpr std::int32_t Element(std::uint32_t word) {
    return static_cast<std::int32_t>(word & kElementMask);
}
constexpr std::uint32_t Smoke(std::uint32_t word) {
    return (word & kSmokeMask) >> 12;
}
constexpr std::int32_t Height(std::uint32_t word) {
    return static_cast<std::int32_t>(word >> kHeightShift);
}

} // namespace combat::cell_word
