#pragma once

#include "util/Installed.h"

#include <cstdint>

// What the camera reads of the battlefield under it: the ground, the terrain-logic grid, and the buildings, the
// water and the weather globe. This class answers from the environment's land and grid alone, with no building, water
// or weather; the game installs the battle's own (BattleSurroundings.h).
class CameraSurroundings {
public:
    static constexpr std::int32_t kNoBuilding = -1;

    virtual ~CameraSurroundings() = default;

    virtual bool EnvironmentExists() const;
    // The terrain's height, 0 without a height field or outside it.
    virtual float GroundHeight(float x, float z) const;
    virtual std::int32_t GridColumns() const;
    virtual std::int32_t GridRows() const;
    // The element type of terrain-logic cell (i, j), inside the grid.
    virtual std::int32_t ElementType(std::int32_t i, std::int32_t j) const;
    // The element's record carries the building flag.
    virtual bool IsBuildingElement(std::int32_t /*type*/) const { return false; }
    virtual std::int32_t BuildingOnCell(std::int32_t /*i*/, std::int32_t /*j*/) const { return kNoBuilding; }
    virtual float RoofHeight(std::int32_t /*building*/) const { return 0.0f; }
    // The height the water system keeps for its surface: 0 before a water model is loaded.
    virtual float WaterSurfaceHeight() const { return 0.0f; }
    // Whether rain or snow is drawn around the camera this step.
    virtual void SetPrecipitationShown(bool /*shown*/) {}
};

inline QN_Util::Installed<CameraSurroundings> cameraSurroundings;

// The installed surroundings, or the environment's land and grid alone.
CameraSurroundings& Surroundings();
