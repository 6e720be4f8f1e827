/*
 * Works off the battle's queue of support fire as each mission's timer runs out. An impact is
 * applied at its target, together with the soldier found near it; any other mission gives a sound
 * or a side message and then alerts the men around the target. One call handles as many due
 * missions as stand at the head of the queue.
 */
#include "battle/SupportFireSignals.h"
#include "battle/SupportMissions.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/SupportImpacts.h"
#include "battle/records/Team.h"
#include "combat/GroupReactions.h"

namespace battle {
namespace {

constexpr float kImpactRadius = 1.25f;
constexpr std::int32_t kAlertReach = 50;

// Men on foot near a warning or an aircraft look to their posture and cover at their next thought.
void alert_soldiers_near(const engine::Vector3& point) {
    for (int index = 0; index < table_marks.soldiers; ++index) {
        soldier* member = soldier_table[static_cast<std::size_t>(index)];
        if (member == nullptr || member->riding != 0 || !IsActive(member->life_state) ||
            chebyshev_distance(member->position, point) >= kAlertReach) {
            continue;
        }
        combat::queue_team_action(*member, member_event::kUnderFire);
        // A period of 0 with a fresh start lets the posture timer run out at once.
        member->posture_timer.period = 0;
        member->posture_timer.Reset();
    }
}

} // namespace

void scenario::update_support_fire() {
    while (!support_fire_queue.empty()) {
        const AISupportFireC& front = support_fire_queue.front();
        // Only the front is tested, so an inactive or unripe mission holds back everything queued
        // behind it.
        if (front.active == 0 || front.timer.GetElapsed() < front.timer.period) {
            return;
        }
        // Popping ends the use of `front`; the rest works on this copy.
        const AISupportFireC mission = support_fire_queue.pop_front();
        if (mission.is_impact()) {
            soldier* hit = find_soldier_near(mission.target, kImpactRadius);
            if (SupportImpacts* impacts = supportImpacts.Get()) {
                impacts->apply_support_impact(mission.weapon_row, mission.shot_kind, mission.target, hit);
            }
            continue;
        }
        if (SupportFireSignals* signals = supportFireSignals.Get(); signals != nullptr) {
            // Without a side the sound is played at the target; otherwise that side gets a message
            // chosen by the same sound value.
            if (mission.side == kNone) {
                signals->play_sound(mission.sound, mission.target);
            } else {
                signals->post_side_event(warning_message(mission.sound), mission.side);
            }
        }
        alert_soldiers_near(mission.target);
    }
}

} // namespace battle
