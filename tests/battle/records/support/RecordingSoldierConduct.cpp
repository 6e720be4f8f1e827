/*
 * Records each call on a soldier's conduct as a line of text before anything else happens.
 * Placing, queueing, choosing cover and clearing the path then go on to the base class, so the
 * records change as they would without the recorder. Turning, sight, cell relation and restarting
 * orders change nothing and return the field the test has set.
 */
#include "tests/battle/records/support/RecordingSoldierConduct.h"

#include "battle/records/Soldier.h"

namespace battletest {
namespace {

std::string who(const battle::soldier& member) {
    return std::to_string(member.identity.soldier_index);
}

} // namespace

// The entry names just the soldier; the point and heading have to be checked on the record
// afterwards.
void RecordingSoldierConduct::place(battle::soldier& member, const engine::Vector3& point, float heading) {
    calls.push_back("place " + who(member));
    SoldierConduct::place(member, point, heading);
}

// The flag is passed on but left out of the text: soldier 3 with type 21, animation 5 and value 0
// gives "queue 3 21 5 0" whatever the flag.
void RecordingSoldierConduct::queue_action(battle::soldier& member, std::int32_t type, std::int32_t animationNumber,
                                           std::int32_t value, std::int32_t flag) {
    calls.push_back("queue " + who(member) + " " + std::to_string(type) + " " + std::to_string(animationNumber) + " " +
                    std::to_string(value));
    SoldierConduct::queue_action(member, type, animationNumber, value, flag);
}

std::int32_t RecordingSoldierConduct::turn_towards(battle::soldier& member, const engine::Vector3& /*point*/,
                                                   std::int32_t mode) {
    // The point is not written down, so two turns in the same mode towards different places give
    // the same entry.
    calls.push_back("turn " + who(member) + " mode " + std::to_string(mode));
    return turnTime;
}

std::int32_t RecordingSoldierConduct::choose_cover_position(battle::soldier& member, engine::Vector3& point,
                                                            std::int32_t size, float heading, std::int32_t postureIndex,
                                                            std::int32_t footprintArgument) {
    // Written before the base class runs, which receives the point by reference; neither the point
    // nor the heading shows in the entry.
    calls.push_back("cover " + who(member) + " size " + std::to_string(size) + " posture " +
                    std::to_string(postureIndex) + " footprint " + std::to_string(footprintArgument));
    return SoldierConduct::choose_cover_position(member, point, size, heading, postureIndex, footprintArgument);
}

std::int32_t RecordingSoldierConduct::relation_to_cell_occupant(battle::soldier& member, std::int32_t cell) {
    calls.push_back("occupant " + who(member) + " cell " + std::to_string(cell));
    return relation;
}

bool RecordingSoldierConduct::restart_orders(battle::soldier& member) {
    calls.push_back("restart " + who(member));
    return restarts;
}

// Answers true every time, with no field to change it, and leaves the soldier's record as it was.
bool RecordingSoldierConduct::stop_moving(battle::soldier& member) {
    calls.push_back("stop " + who(member));
    return true;
}

void RecordingSoldierConduct::clear_path(battle::soldier& member) {
    calls.push_back("clear path " + who(member));
    SoldierConduct::clear_path(member);
}

// The watcher comes first and the watched second; one answer serves every pair.
bool RecordingSoldierConduct::can_see_soldier(const battle::soldier& member, const battle::soldier& other) {
    calls.push_back("sees " + who(member) + " soldier " + who(other));
    return seesSoldiers;
}

bool RecordingSoldierConduct::can_see_point(const battle::soldier& member, const engine::Vector3& /*point*/) {
    calls.push_back("sees " + who(member) + " point");
    return seesPoints;
}

} // namespace battletest
