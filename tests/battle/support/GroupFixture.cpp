#include "tests/battle/support/GroupFixture.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Team.h"
#include "engine/core/base/Engine.h"

#include "tests/engine/core/support/ScriptedDevice.h"

#include <algorithm>
#include <cstddef>

namespace battletest {

engine::Vector3 EdgedCombat::clamp_to_grid(const engine::Vector3& point) {
    return {std::clamp(point.x, 0.0f, kEdge), point.y, std::clamp(point.z, 0.0f, kEdge)};
}

bool EdgedCombat::on_grid(const engine::Vector3& point) {
    return point.x >= 0.0f && point.x <= kEdge && point.z >= 0.0f && point.z <= kEdge;
}

bool EdgedCombat::in_outer_square_ring(const engine::Vector3& point) {
    const engine::Vector3 p = clamp_to_grid(point);
    return p.x < kRing || p.z < kRing || p.x >= kEdge - kRing || p.z >= kEdge - kRing;
}

void EdgedCombat::start_move(battle::soldier& member, const engine::Vector3& target, std::int32_t mode,
                             std::int32_t range, std::int32_t delay) {
    RecordingCombatLink::start_move(member, target, mode, range, delay);
    member.move_target = target;
}

GroupsOnGrid::GroupsOnGrid() {
    enginetest::ResetScriptedDevice();
    engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
    EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
}

GroupsOnGrid::~GroupsOnGrid() {
    enginetest::ShutDownEngine();
    engine::EngineSetDevice(nullptr);
}

battle::full_group& GroupsOnGrid::Group(float x, float z, battle::Side side, int teams, int members) {
    battle::full_group& group = *battle::group_table[static_cast<std::size_t>(Battle().new_group())];
    group.side = side;
    for (int t = 0; t < teams; ++t) {
        const battle::TeamIndex index = Battle().new_team();
        group.add_team(index);
        battle::team& made = *battle::team_table[static_cast<std::size_t>(index)];
        for (int k = 0; k < members; ++k) {
            const battle::SoldierIndex member = Battle().new_soldier(kRifleman, false);
            battle::soldier& man = *battle::soldier_table[static_cast<std::size_t>(member)];
            man.life_state = battle::kFit;
            man.position = {x + static_cast<float>(k), 0.0f, z + static_cast<float>(t)};
            made.add_soldier(member);
        }
        made.update_position();
    }
    group.compute_centre();
    group.init_strength();
    return group;
}

battle::soldier& GroupsOnGrid::Man(const battle::full_group& group, int n) {
    battle::soldier* member = group.first_soldier;
    while (n-- > 0) {
        member = member->next_in_group;
    }
    return *member;
}

} // namespace battletest
