#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class soldier;

// Where the scenario's support fire (artillery, air, naval) lands its strikes: combat resolves the hit on the unit
// standing at the point and the blast that follows. Nothing is installed while no battlefield exists, and then no point
// lies on it.
class SupportImpacts {
public:
    virtual ~SupportImpacts() = default;
    // Whether the point's x and z lie on the battlefield grid.
    virtual bool on_battlefield(const engine::Vector3& point) const = 0;
    // `unitHit` is the unit standing at the point, or null.
    virtual void apply_support_impact(std::int32_t weaponRow, std::int32_t kind, const engine::Vector3& point,
                                      soldier* unitHit) = 0;
};

inline QN_Util::Installed<SupportImpacts> supportImpacts;

} // namespace battle
