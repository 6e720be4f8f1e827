#pragma once

#include "battle/records/CombatLink.h"

namespace combat {

class CombatGrids;

// The battle's way to the grids and to movement over them: its creation and free make and drop the grids (their sizes
// come from the map, so they are built when the battle grid takes the loaded world), and its soldiers move, stop and
// look over them.
class CombatGridLink : public battle::CombatLink {
public:
    explicit CombatGridLink(CombatGrids& grids) : grids_(grids) {}

    void free_battle_grid() override;
    void free_movement_grids() override;
    // Builds every grid on the loaded world's terrain map and ground and ties the buildings to their cells; nothing
    // without a world.
    void attach_battle_grid_to_world() override;
    void refresh_squares() override;
    void clear_debug_points() override;
    void set_weather_sight_cost(std::int32_t cost) override;

    // Engagements and the range questions over a soldier's weapons.
    bool engage_unit(battle::soldier& member, battle::SoldierIndex target, bool reserved, bool mayThrow) override;
    bool engage_point(battle::soldier& member, const engine::Vector3& point, bool smoke, bool mayThrow) override;
    std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) override;
    bool has_weapon_in_range(const battle::soldier& member, std::int32_t distance) override;
    std::int32_t max_weapon_range(const battle::soldier& member) override;

    // Movement along cells, and the line walks that keep the soldier's last sight opacity.
    void start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode, std::int32_t range,
                    std::int32_t delay) override;
    void move_towards(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& target) override;
    // A step of the shell's step length.
    void move_step(battle::soldier& member) override;
    std::int32_t set_posture(battle::soldier& member, std::int32_t posture) override;
    std::int32_t cell_posture(battle::soldier& member) override;
    void ground_height_at(battle::soldier& member, engine::Vector3& point) override;
    std::int32_t square_threat(const battle::soldier& member) override;
    bool cell_taken_by_other(const battle::soldier& member) override;
    // His own marks only: a soldier not yet placed must not clear whoever holds the cell numbers he starts with.
    void leave_occupancy(battle::soldier& member) override;
    void mark_move_target(battle::soldier& member) override;
    void incapacitate(battle::soldier& member) override;
    void fall_casualty(battle::soldier& member) override;
    void vehicle_destroyed_stop(battle::soldier& member) override;
    void vehicle_immobilized_stop(battle::soldier& member) override;
    bool has_line_of_sight(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& to) override;
    bool line_clearance(battle::soldier& member, const engine::Vector3& from, const engine::Vector3& to,
                        float& distance) override;
    bool in_outer_square_ring(const engine::Vector3& point) override;
    // Unchanged while there is no grid.
    engine::Vector3 clamp_to_grid(const engine::Vector3& point) override;
    bool on_grid(const engine::Vector3& point) override;
    engine::Vector3 world_to_grid(const engine::Vector3& point) override;

private:
    CombatGrids& grids_;
};

} // namespace combat
