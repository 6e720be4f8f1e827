#pragma once

#include "battle/records/SoldierConduct.h"

namespace battle {
struct PendingAction;
}

namespace combat {

class CombatGrids;

// The distance from the camera to him, kept on him; false (and 45678 kept) beyond the options' view distance.
bool update_camera_distance(battle::soldier& member);

// The soldier's conduct over the battle's grids: placing him with his cells, tilt, mines and overruns; his move
// target, destination and waypoints; stopping; reversing; the cover search; the unit blocking his way; his two
// sight tests and the spotting pass; and his whole step.
class GridConduct : public battle::SoldierConduct {
public:
    explicit GridConduct(CombatGrids& grids) : grids_(grids) {}

    // Placing: SoldierPlacement.cpp.
    void place(battle::soldier& member, const engine::Vector3& point, float heading) override;
    void place_mounted(battle::soldier& member, const engine::Vector3& point, float heading) override;

    // Moving: SoldierPaths.cpp.
    void set_move_target(battle::soldier& member, const engine::Vector3& point, std::int32_t team) override;
    void set_destination(battle::soldier& member, const engine::Vector3& point, std::int32_t team) override;
    // Step 0 walks on to the next waypoint, or ends the walk; step 1 ends a firing episode.
    void advance_path(battle::soldier& member, std::int32_t step) override;
    bool restart_orders(battle::soldier& member) override;
    bool stop_moving(battle::soldier& member) override;
    void clear_path(battle::soldier& member) override;
    std::int32_t relation_to_cell_occupant(battle::soldier& member, std::int32_t cell) override;
    // By his kind: queued with its time, or done at once.
    std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) override;

    // CoverSearch.cpp.
    std::int32_t choose_cover_position(battle::soldier& member, engine::Vector3& point, std::int32_t size,
                                       float heading, std::int32_t postureIndex,
                                       std::int32_t footprintArgument) override;

    // Sight: SoldierSight.cpp.
    bool can_see_soldier(const battle::soldier& member, const battle::soldier& other) override;
    bool can_see_point(const battle::soldier& member, const engine::Vector3& point) override;
    void spot_enemies(battle::soldier& member) override;
    void drop_engagements(battle::soldier& member) override;

    // SoldierStep.cpp.
    void update(battle::soldier& member, std::int32_t stepMs) override;

private:
    bool has_grid() const;
    // Enemy infantry on foot marked on the cell or around it fall under the vehicle.
    // What a new cell brings: his place on his route, overruns, occupancy, squares and mines.
    void enter_cell(battle::soldier& member);
    void overrun(const battle::soldier& vehicle);
    // One counted draw; a hit sets the mine off under him.
    void enter_mined_cell(battle::soldier& member);
    // Builds a route from his position to his move target; without one he stops and waits.
    void route_or_wait(battle::soldier& member);

    // The step's parts.
    void step_timers(battle::soldier& member, std::int32_t stepMs);
    void keep_moving(battle::soldier& member);
    void crew_fire_request(battle::soldier& member);
    void action_step(battle::soldier& member, std::int32_t stepMs);
    void take_action(battle::soldier& member, const battle::PendingAction& entry);
    void take_move(battle::soldier& member);
    void face_target(battle::soldier& member);
    // This machine's view of him (SoldierView.cpp): what it shows and hears, never what the battle reads.
    void visibility(battle::soldier& member, std::int32_t stepMs);
    void engine_sound(battle::soldier& member);

    CombatGrids& grids_;
};

} // namespace combat
