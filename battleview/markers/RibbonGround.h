#pragma once

#include <cstdint>

class GroundCells;
class HeightField;

// What a world ribbon lies on: the land's height field, the battle grid's cells and the water's surface.
struct RibbonGround {
    static constexpr float kAboveBuilding = 0.36f;
    static constexpr float kAboveWater = 0.1f;
    static constexpr std::int32_t kShallowWater = 11;
    static constexpr std::int32_t kDeepWater = 12;

    // Null when the land has none.
    const HeightField* heights = nullptr;
    const GroundCells* cells = nullptr;
    float waterLevel = 0.0f;

    // The height of a cross-section centred on (x, z): 0 outside the height field; inside, the terrain's height,
    // 0.36 higher over a building cell, and over a water cell 0.1 above the surface whatever the terrain.
    float HeightAt(float x, float z) const;
};

// The loaded battle land's ground; false while no land is loaded.
bool CurrentRibbonGround(RibbonGround& ground);
