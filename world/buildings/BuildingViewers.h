#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the buildings' open or closed drawing reads of this machine's view: the buildings that hold a soldier it may
// see inside (its own side's, or any while the reveal-all toggle or the all-enemies-visible option is on), and the
// battle camera. View state only: it never reaches the simulation. This base class answers as without a battle view:
// no soldier seen, no battle camera; the game installs the battle view's own.
class BuildingViewers {
public:
    struct Camera {
        float yaw = 0.0f;
        float pitch = 1.0f;
        // The battle-grid cell under the camera; -1 none.
        std::int32_t cell = -1;
    };

    virtual ~BuildingViewers() = default;
    // Building indices, in the order the battle's soldier table gives them; -1 entries are skipped.
    virtual std::vector<std::int32_t> SeenOccupiedBuildings() const { return {}; }
    virtual std::optional<Camera> View() const { return std::nullopt; }
};

inline QN_Util::Installed<BuildingViewers> buildingViewers;

// The installed view, or the base class's answer that there is none.
BuildingViewers& Viewers();
