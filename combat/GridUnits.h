#pragma once

#include <cstdint>

namespace combat {

using SoldierIndex = std::int32_t;
constexpr SoldierIndex kNoSoldier = -1;

// Unit kinds: infantry, then the vehicle and gun kinds.
constexpr std::int32_t kInfantry = 0;
constexpr std::int32_t kTrackedVehicle = 1;
constexpr std::int32_t kVehicle = 2;
constexpr std::int32_t kGun = 3;
constexpr bool IsVehicleOrGun(std::int32_t kind) {
    return kind >= kTrackedVehicle && kind <= kGun;
}

// What the grids need to know of one soldier of the battle: the battle fills these from its records.
struct GridUnit {
    std::int32_t side = 0;
    std::int32_t kind = kInfantry;
    // 1 and 2 are the living states.
    std::int32_t lifeState = 1;
    // The life state of a vehicle's or gun's crew soldier.
    std::int32_t crewLifeState = 0;
    bool outOfAction = false;
    bool outOfActionSecond = false;
    bool riding = false;
    std::int32_t posture = 2;
    std::int32_t moraleLevel = 5;
    // Cell indices of the battle grid.
    std::int32_t cell = 0;
    bool moving = false;
    std::int32_t moveTargetCell = 0;

    static constexpr bool Living(std::int32_t state) { return state == 1 || state == 2; }
    bool Alive() const { return Living(lifeState); }
};

// The battle's soldiers, for the grids' passes: they walk them in list order and look them up by index.
class GridUnits {
public:
    virtual ~GridUnits() = default;
    // How many are listed; a pass takes it once, before it walks the list.
    virtual std::int32_t Count() const = 0;
    // The index of the soldier at a place in the list.
    virtual SoldierIndex InListOrder(std::int32_t position) const { return position; }
    // Null for an empty slot.
    virtual const GridUnit* Unit(SoldierIndex index) const = 0;
    // The unit found its own cell already occupied when the occupancy was rebuilt.
    virtual void SetDisplaced(SoldierIndex index) = 0;
};

} // namespace combat
