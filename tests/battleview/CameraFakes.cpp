/*
 * Answers the camera's questions about terrain and follow targets from plain records that a test
 * fills in. Grid reads are checked against the grid's size, and a group or soldier absent from the
 * maps gives null, false, no index or a default record, depending on the question.
 */
#include "tests/battleview/CameraFakes.h"

#include <gtest/gtest.h>

namespace battleviewtest {

std::int32_t FakeSurroundings::ElementType(std::int32_t i, std::int32_t j) const {
    if (i < 0 || j < 0 || i >= columns || j >= rows) {
        readOutside = true;
        // This marks the test as failed without stopping it, so a type is still returned below.
        ADD_FAILURE() << "cell (" << i << ", " << j << ") read outside the " << columns << " x " << rows << " grid";
    }
    return elementType;
}

std::int32_t FakeSurroundings::BuildingOnCell(std::int32_t i, std::int32_t j) const {
    // Called only for its range check; the type it returns is not needed.
    ElementType(i, j);
    return building;
}

shell::Group* FakeFollowTargets::GroupObject(QN_AI::GroupIndex group) {
    const auto found = groups.find(group);
    // The address serves as an identity to compare or test for null. The record behind it is not a
    // shell::Group and must not be read as one.
    return found != groups.end() ? reinterpret_cast<shell::Group*>(&found->second) : nullptr;
}

shell::Soldier* FakeFollowTargets::SoldierObject(QN_AI::SoldierIndex soldier) {
    const auto found = soldiers.find(soldier);
    return found != soldiers.end() ? reinterpret_cast<shell::Soldier*>(&found->second) : nullptr;
}

QN_AI::SoldierIndex FakeFollowTargets::FirstLivingSoldier(QN_AI::GroupIndex group) const {
    const auto found = groups.find(group);
    return found != groups.end() ? found->second.firstLiving : QN_AI::SelectList::kNoSoldier;
}

bool FakeFollowTargets::UpdateGroupCentre(QN_AI::GroupIndex group, engine::Vector3& centre) {
    const auto found = groups.find(group);
    if (found == groups.end()) {
        return false;
    }
    centre = found->second.centre;
    return true;
}

bool FakeFollowTargets::CurrentOrder(QN_AI::GroupIndex group, Order& order) const {
    const auto found = groups.find(group);
    if (found == groups.end() || !found->second.hasOrder) {
        return false;
    }
    order = found->second.order;
    return true;
}

const FakeSoldier& FakeFollowTargets::Soldier(QN_AI::SoldierIndex soldier) const {
    // Static because a reference to it is returned.
    static const FakeSoldier none;
    const auto found = soldiers.find(soldier);
    return found != soldiers.end() ? found->second : none;
}

} // namespace battleviewtest
