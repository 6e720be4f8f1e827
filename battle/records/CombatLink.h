#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class scenario;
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
    // The face textures there are to draw a soldier's face among; the stand-in knows none.
    virtual std::int32_t face_texture_count() { return 0; }

    // Engagements and what they lead to.
    virtual bool engage_unit(soldier& /*member*/, SoldierIndex /*target*/, bool /*targetIsVehicle*/,
                             bool /*mayThrow*/) {
        return false;
    }
    virtual bool engage_point(soldier& /*member*/, const engine::Vector3& /*point*/, bool /*smoke*/,
                              bool /*mayThrow*/) {
        return false;
    }
    // The turn time in milliseconds, or 0 for a turn done at once; the stand-in turns no one.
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
    // Set-up: everyone on foot starts resting crouched.
    virtual void reset_soldier_animations(scenario& /*battle*/) {}

    // The battlefield grids: the battle grid, then the square, block and occupancy grids; the battle grid takes
    // the world that is loaded.
    virtual void create_battle_grid() {}
    virtual void free_battle_grid() {}
    virtual void create_movement_grids() {}
    virtual void free_movement_grids() {}
    virtual void attach_battle_grid_to_world() {}
    // The square grid's timed refresh of owners and danger, when the grids exist.
    virtual void refresh_squares() {}
    // The grid's debug points of one step.
    virtual void clear_debug_points() {}
    // The battle's weather as the sight cost every crossed cell adds.
    virtual void set_weather_sight_cost(std::int32_t /*cost*/) {}

    // Movement over the battlefield's cells; `mode` 0-2 is quick, crouched or crawling. The stand-in moves nobody.
    virtual void start_move(soldier& /*member*/, const engine::Vector3& /*target*/, std::int32_t /*mode*/,
                            std::int32_t /*range*/, std::int32_t /*delay*/) {}
    virtual void move_towards(soldier& /*member*/, const engine::Vector3& /*from*/, const engine::Vector3& /*target*/) {
    }
    // Once per battle step for every soldier.
    virtual void move_step(soldier& /*member*/) {}
    // Non-zero when refused.
    virtual std::int32_t set_posture(soldier& /*member*/, std::int32_t /*posture*/) { return 1; }
    // The posture his cell asks for: vehicles their kind, infantry the element type under them.
    virtual std::int32_t cell_posture(soldier& /*member*/) { return 0; }
    // The square grid's danger for his side on his square; 0 without grids.
    virtual std::int32_t square_threat(const soldier& /*member*/) { return 0; }
    // His cell is marked occupied and another unit is recorded on it.
    virtual bool cell_taken_by_other(const soldier& /*member*/) { return false; }
    // Sets the point's height to the ground under him.
    virtual void ground_height_at(soldier& /*member*/, engine::Vector3& /*point*/) {}
    // Occupancy: his marks taken off the grid (his cell's and his move target's), and his footprint marked at the
    // cell of his `move_target`, which becomes his `target_cell`. The stand-in keeps no grid.
    virtual void leave_occupancy(soldier& /*member*/) {}
    virtual void mark_move_target(soldier& /*member*/) {}
    virtual void fall_casualty(soldier& /*member*/) {}
    virtual void vehicle_destroyed_stop(soldier& /*member*/) {}
    virtual void vehicle_immobilized_stop(soldier& /*member*/) {}

    // The line walks over the battlefield grid, which store his last sight opacity; every line is clear while
    // there is no grid. A blocked clearance line gives the distance in cells to the cell that blocks it.
    virtual bool has_line_of_sight(soldier& /*member*/, const engine::Vector3& /*from*/,
                                   const engine::Vector3& /*to*/) {
        return true;
    }
    virtual bool line_clearance(soldier& /*member*/, const engine::Vector3& /*from*/, const engine::Vector3& /*to*/,
                                float& /*distance*/) {
        return true;
    }

    // The battlefield grid: a world point clamped into the grid, and in grid coordinates (unchanged while there
    // is no grid).
    virtual engine::Vector3 clamp_to_grid(const engine::Vector3& point) { return point; }
    virtual engine::Vector3 world_to_grid(const engine::Vector3& point) { return point; }
    // The point's x and z lie on the grid, where clamping would keep them (every point while there is no grid).
    virtual bool on_grid(const engine::Vector3& /*point*/) { return true; }
    // The point, clamped into the grid, lies in a square of the square grid's outermost ring: the map's edge.
    virtual bool in_outer_square_ring(const engine::Vector3& /*point*/) { return false; }
};

inline QN_Util::Installed<CombatLink> combatLink;

CombatLink& combat();

} // namespace battle
