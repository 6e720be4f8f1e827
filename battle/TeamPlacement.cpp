#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "world/terrain/SnapToGround.h"

namespace battle {
namespace {

constexpr float kFirstPoint = 50.0f;
// A team without a start point stands this far on, per its index, from the team before it.
constexpr float kSpacingPerIndex = 50.0f;

} // namespace

void scenario::place_teams_on_ground() {
    float x = kFirstPoint;
    float z = kFirstPoint;
    for (team* member = team_list; member != nullptr; member = member->next_in_battle) {
        if (member->start_point.x == -1.0f) {
            const float step = kSpacingPerIndex * static_cast<float>(member->team_index);
            x += step;
            z += step;
        } else {
            x = member->start_point.x;
            z = member->start_point.z;
        }
        engine::Vector3 point{x, 0.0f, z};
        SnapToGround(point);
        member->position = point;
        // The lay-out spreads the members around the team's destination, which nothing else has set yet: without
        // this every team would gather at the origin.
        member->destination = point;
        member->lay_out_at_destination();
        // The lay-out places no one riding inside the vehicle, and the team's position counts its riders: left at the
        // origin they would pull it far off its vehicle.
        for (soldier* rider = member->first_soldier; rider != nullptr; rider = rider->next_in_team) {
            if (const soldier* vehicle = rider->riding == 1 ? soldier_at(rider->vehicle_id) : nullptr) {
                rider->position = vehicle->position;
            }
        }
        member->update_position();
    }
}

} // namespace battle
