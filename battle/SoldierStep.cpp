/*
 * Walks the chain of soldiers of the loaded battle for stepping and for spotting, and does nothing
 * when no battle is loaded. What is decided here is who takes part; the step and the looking
 * themselves are left to the combat functions. Stepping ends once the battle is finished, while
 * spotting does not test for that.
 */
#include "battle/SoldierStep.h"

#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "combat/SoldierSight.h"
#include "combat/SoldierStep.h"

namespace battle {
namespace {

constexpr std::int32_t kOutOfAction = 3;

// Going down or already down: his eyes no longer count.
bool casualty_blinds(std::int32_t casualtyState) {
    return casualtyState == 6 || casualtyState == 7 || casualtyState == 8;
}

} // namespace

void update_soldiers(std::int32_t stepMs) {
    const scenario* battle = scenario_instance;
    if (battle == nullptr || battle->finished != 0) {
        return;
    }
    for (soldier* member = battle->soldier_list; member != nullptr; member = member->next_in_battle) {
        combat::update_soldier(*member, stepMs);
    }
}

void spotting_pass() {
    const scenario* battle = scenario_instance;
    if (battle == nullptr) {
        return;
    }
    // All flags are cleared before anyone looks: clearing inside the second loop would wipe marks
    // made for soldiers later in the chain.
    for (soldier* member = battle->soldier_list; member != nullptr; member = member->next_in_battle) {
        member->spotted = 0;
    }
    for (soldier* member = battle->soldier_list; member != nullptr; member = member->next_in_battle) {
        if (member->facts.unit_class >= 0 && member->status < kOutOfAction &&
            !casualty_blinds(member->casualty_state) && member->riding == 0) {
            combat::spot_enemies(*member);
        }
    }
}

} // namespace battle
