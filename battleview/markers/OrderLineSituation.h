#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <array>
#include <cstdint>

// The selected soldier's weapon as the fire order line reads it.
struct FireLineShooter {
    static constexpr std::int32_t kDefaultTargetClass = 2;

    // A vehicle or gun (kinds 1-3): its reach plays no part in direct fire.
    bool vehicle = false;
    // A weapon of fire class 1 or 3, whose minimum and maximum ranges colour the line.
    bool support = false;
    std::int32_t minimumRange = 0;
    // World units: for direct fire, the reach of the slot in use with the ammunition in use (0 for bare hands or
    // without a weapon-table row).
    std::int32_t maximumRange = 0;
    // False for a soldier whose slot in use has no weapon-table row: he cannot fire.
    bool armed = true;
    // Line-of-fire height classes of the firer and of the target.
    std::int32_t heightClass = 0;
    std::int32_t targetHeightClass = kDefaultTargetClass;
};

// Map-cell distances from the firer at which the obstruction first reached 200, 500 and 750, and at which the line
// was stopped; 0 for what did not happen.
using LineOfFireDistances = std::array<float, 4>;

// What the order lines read of the battle when they rebuild: the selection and the battlefield of that moment,
// nothing of it kept. This base answers as without a battle: nobody selected, every line of fire clear. The battle
// view installs the battle's own while a battle world is loaded.
class OrderLineSituation {
public:
    virtual ~OrderLineSituation() = default;
    // False when no soldier is selected.
    virtual bool SelectedShooter(FireLineShooter& /*shooter*/) const { return false; }
    // False when no soldier is selected; otherwise whether his group reaches the point and, when it does not, its
    // smallest shortfall (10000 when no team of it can fire).
    virtual bool SelectedGroupReach(const engine::Vector3& /*point*/, bool& /*reaches*/,
                                    std::int32_t& /*shortfall*/) const {
        return false;
    }
    // The fire-order walk from `from` to `to` with the thresholds 200, 500, 750 and 1000; true when the line reaches
    // `to`.
    virtual bool WalkLineOfFire(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                                const FireLineShooter& /*shooter*/, LineOfFireDistances& distances) const {
        distances = {};
        return true;
    }
};

inline QN_Util::Installed<OrderLineSituation> orderLineSituation;

// The installed situation, or the one without a battle.
const OrderLineSituation& OrderLines();
