#pragma once

#include "battleview/CameraSurroundings.h"

// The battlefield around the camera with its buildings, water and weather: the building on a terrain-logic cell
// (by its map number) and its roof, the element table's building flag, the water level the water models set, and the
// weather globe, switched off while the camera is inside a building.
class BattleSurroundings : public CameraSurroundings {
public:
    bool IsBuildingElement(std::int32_t type) const override;
    std::int32_t BuildingOnCell(std::int32_t i, std::int32_t j) const override;
    float RoofHeight(std::int32_t building) const override;
    float WaterSurfaceHeight() const override;
    void SetPrecipitationShown(bool shown) override;
};
