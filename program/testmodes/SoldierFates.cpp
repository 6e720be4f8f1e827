/*
 * Builds the lines by walking the group table and, within each group, the linked list of its
 * soldiers.
 */
#include "program/testmodes/SoldierFates.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"

std::vector<std::string> SoldierFates() {
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < battle::group_table.size(); ++index) {
        const battle::full_group* group = battle::group_table[index];
        // Empty slots are skipped but keep their numbers: with slot 1 empty, the lines name groups
        // 0 and 2.
        if (group == nullptr) {
            continue;
        }
        std::string line = "side " + std::to_string(group->side) + ", group " + std::to_string(index) + ", life states";
        for (const battle::soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            if (!member->is_vehicle()) {
                line += " " + std::to_string(member->life_state);
            }
        }
        lines.push_back(line);
    }
    return lines;
}
