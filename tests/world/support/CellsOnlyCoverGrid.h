#pragma once

#include "world/cover/CoverGrid.h"

namespace worldtest {

// A cover grid of cells and their element values only, for tests of what the cover map makes of them: its corner at
// the origin, no sight cost and nothing that stops a walk.
class CellsOnlyCoverGrid : public CoverGrid {
public:
    engine::Vector3 Origin() const override { return {}; }
    std::int32_t SightCost() const override { return 0; }
    void SetSightCost(std::int32_t /*cost*/) override {}
    bool LineClearance(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                       float& /*distance*/) const override {
        return true;
    }
    std::int32_t HeadingSector(float /*heading*/) const override { return 0; }
};

} // namespace worldtest
