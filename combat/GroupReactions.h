#pragma once

#include <cstdint>

namespace battle {
class full_group;
class soldier;
} // namespace battle

// A group's answer to what happened to one of its men (battle::member_event), given at once where it happens: in
// the middle of a shot, a blast or a step.
namespace combat {

// Asks the soldier's group which action answers his event and queues it for him when there is one. `wasFighting`
// tells of a man gone out of action whether he was fit or wounded until then: a man already down who dies leaves his
// group as it was, so a group is said destroyed once, with the last of its fighters.
void queue_team_action(battle::soldier& member, std::int32_t event, bool wasFighting = true);
// The action the event asks of `member` (-1 none): contact and its messages, a stop under fire, a dead man's weapon
// handed over, the group's step done.
std::int32_t answer_member_event(battle::full_group& group, battle::soldier& member, std::int32_t event,
                                 bool wasFighting = true);
// The fallen man's first weapon goes to the nearest comrade without one within 10 units.
bool hand_over_weapon(battle::full_group& group, battle::soldier& fallen);

} // namespace combat
