/*
 * Answers the camera's questions about groups and soldiers by index. Each call resolves its index
 * in the battle's tables again, so no record pointer outlives a call here. An index without a
 * record gives a neutral answer (null, kNoSoldier, false, zero or a default direction) rather than
 * an error. Callers that must tell such an answer from a real one have to ask for the object
 * first.
 */
#include "battleview/BattleFollowTargets.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "world/models/ClumpWrapper.h"

#include <cmath>

namespace {

constexpr std::int32_t kFirstVehicleKind = 1;
constexpr std::int32_t kLastVehicleKind = 3;

// The camera hands groups on as it does soldiers: the handle is the address of the battle's record.
shell::Group* GroupHandle(battle::full_group* group) {
    return reinterpret_cast<shell::Group*>(group);
}

const battle::soldier* SoldierRecord(QN_AI::SoldierIndex soldier) {
    return battle::soldier_at(soldier);
}

// Null becomes kNoSoldier, so a search result can be passed in unchecked.
QN_AI::SoldierIndex IndexOf(const battle::soldier* member) {
    return member != nullptr ? member->identity.soldier_index : QN_AI::SelectList::kNoSoldier;
}

} // namespace

shell::Group* BattleFollowTargets::GroupObject(QN_AI::GroupIndex group) {
    return GroupHandle(battle::group_at(group));
}

shell::Soldier* BattleFollowTargets::SoldierObject(QN_AI::SoldierIndex soldier) {
    return battle::shell_handle(battle::soldier_at(soldier));
}

QN_AI::GroupIndex BattleFollowTargets::SelectedPrimaryGroup() const {
    return QN_AI::CurrentSelection.GetPrimaryGroup();
}

QN_AI::SoldierIndex BattleFollowTargets::FirstLivingSoldier(QN_AI::GroupIndex group) const {
    const battle::full_group* found = battle::group_at(group);
    // A missing group and a group with nobody alive give the same answer.
    return found != nullptr ? IndexOf(found->first_alive()) : QN_AI::SelectList::kNoSoldier;
}

bool BattleFollowTargets::UpdateGroupCentre(QN_AI::GroupIndex group, engine::Vector3& centre) {
    const battle::full_group* found = battle::group_at(group);
    if (found == nullptr) {
        // The centre is left untouched here, so the caller may use it only after true.
        return false;
    }
    centre = found->centre_now();
    return true;
}

bool BattleFollowTargets::CurrentOrder(QN_AI::GroupIndex group, Order& order) const {
    const battle::full_group* found = battle::group_at(group);
    if (found == nullptr) {
        return false;
    }
    const battle::AIGroupOrder& current = found->orders.current_order;
    // An order not marked valid is reported as kNone, yet its value and point are still copied;
    // the kind must be checked before either is used.
    order.kind = current.valid != 0 ? current.kind : battle::kNone;
    order.firstValue = current.facing;
    order.firstPoint = current.point;
    return true;
}

engine::Vector3 BattleFollowTargets::SoldierPosition(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    // The origin is also a possible position, so it does not prove that the soldier is missing.
    return member != nullptr ? member->position : engine::Vector3{0.0f, 0.0f, 0.0f};
}

float BattleFollowTargets::SoldierHeading(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    return member != nullptr ? member->heading : 0.0f;
}

std::int32_t BattleFollowTargets::VehicleKind(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    return member != nullptr ? member->kind : 0;
}

bool BattleFollowTargets::RidesInVehicle(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    return member != nullptr && member->riding != 0;
}

QN_AI::SoldierIndex BattleFollowTargets::CarryingVehicle(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    const battle::team* team = member != nullptr ? battle::team_at(member->identity.team_index) : nullptr;
    // A missing soldier or team starts the walk at null, so the loop is skipped and the result is
    // kNoSoldier.
    for (const battle::soldier* mate = team != nullptr ? team->first_soldier : nullptr; mate != nullptr;
         mate = mate->next_in_team) {
        // Kinds 1 to 3 count as vehicles and 0 or 4 do not. The first match in the team's chain
        // wins, and the soldier asked about is not left out of the walk.
        if (mate->kind >= kFirstVehicleKind && mate->kind <= kLastVehicleKind) {
            return IndexOf(mate);
        }
    }
    return QN_AI::SelectList::kNoSoldier;
}

engine::Vector3 BattleFollowTargets::ModelForward(QN_AI::SoldierIndex soldier) const {
    const battle::soldier* member = SoldierRecord(soldier);
    if (member == nullptr) {
        // This is the direction of heading 0: sin 0 is 0 and -cos 0 is -1.
        return {0.0f, 0.0f, -1.0f};
    }
    // The cast to an unsigned type turns a negative index into a huge one, so the single size
    // check below rejects both -1 and an index past the end.
    const auto shown = static_cast<std::size_t>(member->model_in_use);
    const ClumpWrapperClass* model = shown < member->models.size() ? member->models[shown] : nullptr;
    // A soldier whose model is not made yet faces along his heading, as his model will.
    return model != nullptr ? model->GetForward()
                            : engine::Vector3{std::sin(member->heading), 0.0f, -std::cos(member->heading)};
}
