#include "battle/records/BattleLimits.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/Casualties.h"

// A lost vehicle takes its group with it: the men still present are hit where they are, so that no side counts a
// wrecked group's riders among its fighters.
namespace battle {

void team::put_out_of_action() {
    // Member order, one hit each: no draw, the same on every machine.
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        if (IsPresent(member->life_state)) {
            combat::take_incapacitating_hit(*member);
        }
    }
    team_state = kOutOfAction;
}

void full_group::set_destroyed() {
    for (team* member = first_team; member != nullptr; member = member->next_in_group) {
        member->put_out_of_action();
    }
    group_state = kDestroyed;
}

} // namespace battle
