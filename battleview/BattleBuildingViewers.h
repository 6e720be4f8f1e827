#pragma once

#include "world/buildings/BuildingViewers.h"

// The battle view's viewers of the buildings: the battle camera, and the soldiers this machine may see inside a
// building (its own side's, or every soldier while the reveal-all toggle or the all-enemies-visible option is on).
// A soldier is inside the building whose building cell he stands on; nothing of the battle is written.
class BattleBuildingViewers : public BuildingViewers {
public:
    std::vector<std::int32_t> SeenOccupiedBuildings() const override;
    std::optional<Camera> View() const override;
};
