/*
 * Finds soldiers and groups by position for selecting, picking and ordering by camera distance.
 * The box selection works on the group table and changes only the caller's selection, while the
 * two pick methods walk the battle's soldier list, one supplying the other's radius. The last
 * method rebuilds a second chain through the same soldiers, sorted by the camera distances they
 * hold at the time of the call.
 */
#include "battle/SelectList.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/AIOptionsC.h"
#include "shell/audio/SoundScene.h"

#include <algorithm>
#include <vector>

namespace battle {
namespace {

// The box in the x/z plane, corners ordered per axis.
struct FlatBox {
    float min_x, max_x, min_z, max_z;

    FlatBox(const engine::Vector3& a, const engine::Vector3& b)
        : min_x(std::min(a.x, b.x)), max_x(std::max(a.x, b.x)), min_z(std::min(a.z, b.z)), max_z(std::max(a.z, b.z)) {}

    bool holds(const engine::Vector3& point) const {
        return min_x <= point.x && point.x <= max_x && min_z <= point.z && point.z <= max_z;
    }
};

// A group whose type has no record counts as infantry, so it is tested by its members.
bool infantry_group(const full_group& group) {
    const RV_GameSystem::GroupRecord* type = group_type(group.type_index);
    return type == nullptr || !is_vehicle_group_class((*type)[group_type_slot::kGroupClass]);
}

bool any_member_in_play_inside(const full_group& group, const FlatBox& box) {
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state) && member->out_of_action == 0 && member->out_of_play == 0 &&
            box.holds(member->position)) {
            return true;
        }
    }
    return false;
}

// Kind 0 is a man; a kind outside 0 to 3 is never picked.
constexpr std::int32_t kFirstVehicleKind = 1;
constexpr std::int32_t kLastVehicleKind = 3;
constexpr float kPickDistancePerUnit = 1.0f / 50.0f;

} // namespace

bool scenario::select_groups_in_box(const engine::Vector3& startCorner, const engine::Vector3& endCorner,
                                    QN_AI::SelectList& selection, bool replace) const {
    // The local side is the options' choice; without an options record this machine plays no side.
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return false;
    }
    const FlatBox box(startCorner, endCorner);
    const Side localSide = options->localSide;
    std::vector<GroupIndex> found;
    for (GroupIndex index = 0; index < table_marks.groups; ++index) {
        const full_group* group = group_at(index);
        // When adding, groups already selected are passed over, so a box holding only those
        // returns false.
        if (group == nullptr || group->side != localSide || group->group_state != full_group::kInAction ||
            (!replace && selection.ContainsGroup(index))) {
            continue;
        }
        // One active member inside is enough for infantry, while a vehicle group needs its centre
        // in the box.
        if (infantry_group(*group) ? any_member_in_play_inside(*group, box) : box.holds(group->centre)) {
            found.push_back(index);
        }
    }
    // The groups are gathered first so that an empty box leaves the old selection alone, even when
    // replacing.
    if (found.empty()) {
        return false;
    }
    if (replace) {
        selection.Clear();
    }
    for (const GroupIndex index : found) {
        selection.AddGroup(index);
    }
    return true;
}

// Vehicles are accepted within twice the radius, and each hit shrinks the reach to its own
// distance. With radius 3, a vehicle at 5 and a man at 2.5 give the man; with both at 2.5 the
// vehicle wins, as the man must be strictly nearer.
soldier* scenario::find_soldier_near(const engine::Vector3& point, float radius) const {
    soldier* vehicle = nullptr;
    soldier* man = nullptr;
    float vehicleReach = 2.0f * radius;
    float manReach = radius;
    for (soldier* member = soldier_list; member != nullptr; member = member->next_in_battle) {
        if (member->riding != 0 || !IsPresent(member->life_state)) {
            continue;
        }
        const float distance = chebyshev_distance_f(member->position, point);
        if (member->kind >= kFirstVehicleKind && member->kind <= kLastVehicleKind) {
            if (distance < vehicleReach) {
                vehicle = member;
                vehicleReach = distance;
            }
        } else if (member->kind == 0 && distance < manReach) {
            man = member;
            manReach = distance;
        }
    }
    if (man != nullptr && (vehicle == nullptr || manReach < vehicleReach)) {
        return man;
    }
    return vehicle;
}

soldier* scenario::pick_soldier_near(const engine::Vector3& point) const {
    const shell::SoundScene* scene = shell::soundScene.Get();
    const engine::Vector3 camera = scene != nullptr ? scene->CameraPosition() : engine::Vector3{};
    // The radius grows with the distance from the camera: 200 units away gives 200 / 50 + 1 = 5
    // for men, and so 10 for vehicles.
    return find_soldier_near(point, chebyshev_distance_f(point, camera) * kPickDistancePerUnit + 1.0f);
}

void scenario::build_flagged_soldier_list() {
    flagged_soldiers = nullptr;
    for (soldier* member = soldier_list; member != nullptr; member = member->next_in_battle) {
        if (member->riding != 0 || member->visible == 0) {
            continue;
        }
        soldier** link = &flagged_soldiers;
        // Inserts farthest first, and passing equal distances keeps those in soldier list order:
        // 10, 30, 20 becomes 30, 20, 10. Soldiers left out keep their old next_flagged, so the
        // chain is valid only when followed from flagged_soldiers.
        while (*link != nullptr && (*link)->camera_distance >= member->camera_distance) {
            link = &(*link)->next_flagged;
        }
        member->next_flagged = *link;
        *link = member;
    }
}

} // namespace battle
