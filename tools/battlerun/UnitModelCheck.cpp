/*
 * Walks the current battle's soldier list and words a single complaint from two counts: members
 * that should show a model, and those of them without one.
 */
#include "tools/battlerun/UnitModelCheck.h"

#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "world/models/ClumpWrapper.h"

namespace battlerun {

std::string MissingUnitModels() {
    const battle::scenario* battle = battle::scenario_instance;
    std::int32_t shown = 0;
    std::int32_t missing = 0;
    // With no current battle the loop never runs, and the result is empty as if nothing were
    // missing.
    for (const battle::soldier* member = battle != nullptr ? battle->soldier_list : nullptr; member != nullptr;
         member = member->next_in_battle) {
        // Riders show none: the vehicle carries them.
        if (member->riding != 0) {
            continue;
        }
        ++shown;
        const ClumpWrapperClass* model = member->shown_model();
        // A wrapper that holds no clump counts as missing too.
        if (model == nullptr || model->GetClump() == nullptr) {
            ++missing;
        }
    }
    if (missing == 0) {
        return {};
    }
    return std::to_string(missing) + " of the battle's " + std::to_string(shown) +
           " soldiers, vehicles and guns have no model: the data set lacks its unit models (tavo-modelkit writes "
           "them)";
}

} // namespace battlerun
