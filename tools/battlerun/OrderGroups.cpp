/*
 * Checks parsed orders against the groups of the battle, which the parser cannot know, so the
 * battle has to exist before CheckOrderGroups runs. GroupsFault words the first fault of one
 * order, and the caller puts the line number before it.
 */
#include "tools/battlerun/OrderGroups.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"

namespace battlerun {
namespace {

// What is wrong with the order's groups, or empty.
std::string GroupsFault(const ScriptedOrder& order) {
    // Orders without groups, such as a start or a support call, pass this loop untouched.
    for (const std::int32_t index : order.groups) {
        const battle::full_group* group = battle::group_at(index);
        if (group == nullptr) {
            return "group " + std::to_string(index) + " is not in this battle";
        }
        if (group->player_slot != order.player) {
            return "group " + std::to_string(index) + " is player " + std::to_string(group->player_slot) +
                   "'s, not player " + std::to_string(order.player) + "'s";
        }
    }
    // A negative target means that the order aims at a point or at nothing. The target's owner is
    // not compared, so a group of either side is accepted.
    if (order.target_group >= 0 && battle::group_at(order.target_group) == nullptr) {
        return "the target group " + std::to_string(order.target_group) + " is not in this battle";
    }
    return {};
}

} // namespace

bool CheckOrderGroups(const OrderScript& script, std::string& error) {
    for (const ScriptedOrder& order : script.orders) {
        const std::string fault = GroupsFault(order);
        if (!fault.empty()) {
            error = "line " + std::to_string(order.line) + ": " + fault;
            return false;
        }
    }
    return true;
}

} // namespace battlerun
