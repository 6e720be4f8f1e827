#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

// The steps of a soldier's think, each on its own so that the rules can be held to one at a time.
namespace battle {

class soldier;

// Threat of his square, ammunition watch, the end of being engaged and of his group being under fire.
void think_prelude(soldier& member);
// Low and out marks of his default slot's weapon, each posted once until a resupply lifts the stock again.
void watch_ammunition(soldier& member);
// From the fallen of his side within 9 units, while his group defends, ambushes or hides; true when he took any.
bool resupply_from_fallen(soldier& member);
// The bonus per mille of the highest-ranking fit or wounded infantryman of his side who reaches him.
std::int32_t leadership_bonus(const soldier& member);
// v of the morale test: below 0 the level worsens; above half the strength it may improve.
std::int32_t morale_test_value(std::int32_t strength, std::int32_t bonus, std::int32_t typeFactor, std::int32_t threat,
                               std::int32_t r1, std::int32_t r2);
void morale_test(soldier& member);
// Posture or hatch, when his posture timer is due.
void periodic_checks(soldier& member);
void choose_posture(soldier& member);
void choose_hatch(soldier& member);
// The centre distance of the nearest enemy group in action; 99999 when there is none.
std::int32_t nearest_enemy_group_distance(const soldier& member);
// Off a cell another unit holds, when he is free to move.
void step_aside(soldier& member);

} // namespace battle
