/*
 * Hands the thinking of a soldier or a group to that object's own think method.
 */
#include "battle/ThinkingRules.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"

namespace battle {

void ThinkingRules::think_soldier(soldier& member) {
    member.think();
}

void ThinkingRules::think_group(full_group& group) {
    group.think();
}

} // namespace battle
