#pragma once

#include "combat/GridUnits.h"
#include "engine/core/math/Vector.h"

#include <cstdint>

namespace battle {
class soldier;
struct team_record;
} // namespace battle

namespace combat {

class CombatGrids;
struct RouteCells;

// A unit moving over the battlefield's cells: starting a move, building its route, each step's advance along the
// route's curve, stance changes, the ground under it and what it does when put out of action. Works over the battle's
// soldier records and the grids it is given.
class UnitMovement {
public:
    static constexpr std::int32_t kRefused = 1;

    explicit UnitMovement(CombatGrids& grids) : grids_(grids) {}

    // `mode` 0 quick and upright, 1 crouched, 2 crawling; the move action waits `delay` plus a draw below `range` ms.
    void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                    std::int32_t delay);
    // Searches the cells from `from` to `target` and lays the route's curve through them; a target under 2.5 units
    // away only drops the old route.
    void move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target);
    // One battle step of `seconds`: turning, the animation, the vehicle's wheels and mounts, and the advance along
    // the route.
    void move_step(battle::soldier& member, float seconds);
    // The distance to cover this step; leaves the step's speed factor in the animation record.
    float step_distance(battle::soldier& member, float seconds);
    // Slows him behind occupied cells of his route, and makes infantry crouch or climb where the route demands.
    void look_ahead(battle::soldier& member);

    // kRefused, changing nothing, for vehicles, for heavy weapons asked to lie down or stand, and for lying down on
    // a large obstacle.
    std::int32_t set_posture(battle::soldier& member, std::int32_t posture);
    // Vehicles answer their kind; infantry the element type of their cell, crouching on crouching ground.
    std::int32_t cell_posture(battle::soldier& member);
    // Sets the point's height to the ground under him: a building's floor, else the terrain.
    void ground_height_at(battle::soldier& member, engine::Vector3& point);

    void incapacitate(battle::soldier& member);
    // Two counted draws of the engine's generator turn a falling infantryman.
    void fall_casualty(battle::soldier& member);
    void vehicle_destroyed_stop(battle::soldier& member);
    void vehicle_immobilized_stop(battle::soldier& member);

private:
    bool has_grid() const;
    // Actions, events and route dropped; placed where he stands with `heading`.
    void halt(battle::soldier& member, float heading);
    // The vehicle stops of kinds other than 1: its model shows `modelStep`, and `action` follows the halt.
    void stop_vehicle(battle::soldier& member, std::int32_t modelStep, std::int32_t action);
    void advance_on_route(battle::soldier& member, float distance, bool frameChanged);
    void advance_off_route(battle::soldier& member, float distance);
    float speed_change_ahead(const battle::soldier& member, const RouteCells& cells) const;
    void climb_obstacles(battle::soldier& member, const RouteCells& cells);

    CombatGrids& grids_;
};

} // namespace combat
