#pragma once

#include "battle/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class soldier;
class team;
struct team_record;

// What the battle's records ask of combat, movement and unit animation, which lies above them: combat installs
// its own when it starts. The base class is the stand-in: it keeps every record as it is, engages nothing and
// answers the plain table rules where there is one.
class CombatLink {
public:
    virtual ~CombatLink() = default;

    // Vehicle team records.
    virtual void setup_vehicle(team_record& /*record*/, team& /*owner*/, std::int32_t /*vehicleRow*/,
                               std::int32_t /*supply*/) {}
    virtual void reload_weapons(team_record& /*record*/) {}
    // 1, or -255 for a vehicle out of the fight.
    virtual std::int32_t assign_crew(team_record& record);
    virtual void assign_weapon_position(soldier& /*member*/, team_record& /*record*/, std::int32_t /*list*/,
                                        std::int32_t /*mount*/) {}
    // The stock left at the mount after spending (the stand-in spends nothing).
    virtual std::int32_t use_team_record_ammunition(team_record& record, std::int32_t amount, std::int32_t kind,
                                                    std::int32_t list, std::int32_t mount);

    // Weapons: the weapon-table row of a slot (slots 0-2 through their instance, 3 row 1, 4 row 0), -1 none.
    virtual std::int32_t weapon_of_slot(const soldier& member, std::int32_t slot);
    virtual bool has_weapon_in_range(const soldier& /*member*/, std::int32_t /*distance*/) { return false; }
    virtual std::int32_t max_weapon_range(const soldier& /*member*/) { return 0; }

    // Models: the set chosen from the soldier's weapons and the three model variants made or freed.
    virtual void choose_model_set(soldier& /*member*/) {}
    virtual void free_models(soldier& /*member*/) {}

    // Engagements and what they lead to.
    virtual bool engage_unit(soldier& /*member*/, SoldierIndex /*target*/, bool /*targetIsVehicle*/,
                             bool /*mayThrow*/) {
        return false;
    }
    virtual bool engage_point(soldier& /*member*/, const engine::Vector3& /*point*/, bool /*smoke*/,
                              bool /*mayThrow*/) {
        return false;
    }
    // The turn time in milliseconds, or 0.
    virtual std::int32_t turn_towards(soldier& /*member*/, const engine::Vector3& /*point*/, std::int32_t /*mode*/) {
        return 0;
    }
    // His best visible target in the group, -1 none.
    virtual SoldierIndex best_visible_target(soldier& /*member*/, GroupIndex /*group*/) { return kNone; }
    // A hit that incapacitates him, and going out of action without one.
    virtual void incapacitating_hit(soldier& /*member*/) {}
    virtual void incapacitate(soldier& /*member*/) {}

    // Start-up: the rifle animations whose durations the turning reads.
    virtual void preload_rifle_animations() {}

    // The battlefield grids: the battle grid, then the square, block and occupancy grids; the battle grid takes
    // the world that is loaded.
    virtual void create_battle_grid() {}
    virtual void free_battle_grid() {}
    virtual void create_movement_grids() {}
    virtual void free_movement_grids() {}
    virtual void attach_battle_grid_to_world() {}

    // The battlefield grid: a world point clamped into the grid, and in grid coordinates (unchanged while there
    // is no grid).
    virtual engine::Vector3 clamp_to_grid(const engine::Vector3& point) { return point; }
    virtual engine::Vector3 world_to_grid(const engine::Vector3& point) { return point; }
};

inline QN_Util::Installed<CombatLink> combatLink;

CombatLink& combat();

} // namespace battle
