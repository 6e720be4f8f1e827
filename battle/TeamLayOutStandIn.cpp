#include "battle/Soldier.h"
#include "battle/SoldierConduct.h"
#include "battle/Team.h"

namespace battle {

// Until the formation comes, every member stands at the team's destination.
void team::lay_out_at_destination() {
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        conduct().place(*member, destination, member->heading);
    }
}

} // namespace battle
