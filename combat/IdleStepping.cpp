/*
 * Runs a soldier's idle sequence from a table of timed steps. Each call serves the first waiting
 * request, then counts down a private copy of the current step; when that runs out, the step's
 * behaviour is called and the next step is loaded. While a request is still waiting,
 * step_idle_sequence leaves the current step's countdown alone. Sequence, step number and step
 * copy belong together, so a change of sequence resets the step and reloads the copy.
 */
#include "combat/IdleStepping.h"

#include "battle/records/IdleSequences.h"
#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"
#include "combat/CombatDraws.h"
#include "combat/CoverSearch.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierPaths.h"
#include "combat/UnitTurning.h"
#include "util/SimMath.h"

namespace combat {
namespace {

constexpr float kLookDistance = 100.0f;
constexpr std::int32_t kReversing = -1;
constexpr std::int32_t kCoverFootprint = 0;

bool known_sequence(std::int32_t sequence) {
    return sequence >= 0 && sequence < battle::kIdleSequences;
}

// The caller must have checked the sequence with known_sequence, as the table is indexed directly.
const battle::IdleSequence& sequence_of(const battle::soldier& member) {
    return battle::idle_sequence_table[static_cast<std::size_t>(member.idle.sequence)];
}

void call_behaviour(battle::soldier& member, std::int32_t behaviour) {
    switch (behaviour) {
        case battle::idle_behaviour::kTurnRight:
            idle_turn_right(member);
            break;
        case battle::idle_behaviour::kSeekCover:
            idle_seek_cover(member);
            break;
        case battle::idle_behaviour::kWait:
            idle_wait(member);
            break;
        default:
            break;
    }
}

} // namespace

bool serve_idle_requests(battle::soldier& member, std::int32_t stepMs) {
    battle::SequenceRequest& first = member.sequence_requests[0];
    // The call that uses up the delay still returns false. A delay of 100 with steps of 50 goes to
    // 50, then 0, and the sequence starts on the third call.
    if (first.delay > 0) {
        first.delay -= stepMs;
        return false;
    }
    if (first.sequence != battle::kNone) {
        // A sequence outside the table is dropped with its request.
        if (known_sequence(first.sequence)) {
            member.idle.previous_sequence = member.idle.sequence;
            member.idle.sequence = first.sequence;
            member.idle.step = 0;
            load_idle_step(member);
        }
        member.pop_idle_request();
    }
    return true;
}

void load_idle_step(battle::soldier& member) {
    // On a bad sequence or step number the old copy stays as it was.
    if (!known_sequence(member.idle.sequence) || member.idle.step < 0 ||
        member.idle.step >= battle::IdleSequence::kSteps) {
        return;
    }
    const battle::IdleSequenceStep& step = sequence_of(member).steps[static_cast<std::size_t>(member.idle.step)];
    battle::IdleStep& copy = member.idle.current;
    copy = {step.duration, step.spread, step.ids, step.callback};
    // A negative spread centres the variation on the duration: -200 gives a width of 200 and, for
    // draws from 0 up, a shift of -100 to 99. A spread of 200 only lengthens the step, by 0 to
    // 199. Zero takes no draw.
    if (step.spread < 0) {
        const std::int32_t width = -step.spread;
        copy.countdown += general_draw() % width - width / 2;
    } else if (step.spread > 0) {
        copy.countdown += general_draw() % step.spread;
    }
}

void step_idle_sequence(battle::soldier& member, std::int32_t stepMs) {
    if (serve_idle_requests(member, stepMs)) {
        count_down_idle_step(member, stepMs);
    }
}

void count_down_idle_step(battle::soldier& member, std::int32_t stepMs) {
    // Sequence 0 is never counted down, so it calls no behaviour.
    if (member.idle.sequence == 0 || !known_sequence(member.idle.sequence)) {
        return;
    }
    battle::IdleStep& copy = member.idle.current;
    copy.countdown -= stepMs;
    // A step ends only below zero: a countdown of 100 with steps of 50 goes to 50, 0 and -50, and
    // the behaviour runs on the third call.
    if (copy.countdown >= 0) {
        return;
    }
    call_behaviour(member, copy.callback);
    const battle::IdleSequence& sequence = sequence_of(member);
    // With three entries, finishing step 2 raises the number to 3, which ends the sequence.
    if (++member.idle.step >= sequence.entry_count) {
        if (sequence.loops != 0) {
            member.idle.step = 0;
        } else if (sequence.next_sequence == battle::kNone || !known_sequence(sequence.next_sequence)) {
            // The last step's behaviour runs again at every step from now on.
            member.idle.step = sequence.entry_count;
            // Returning without a reload leaves the countdown below zero, which is what brings the
            // next call back here.
            return;
        } else {
            member.idle.previous_sequence = member.idle.sequence;
            member.idle.sequence = sequence.next_sequence;
            member.idle.step = 0;
        }
    }
    // The reload replaces the whole copy, so time overrun by the old step is not carried into the
    // new one.
    load_idle_step(member);
}

// At heading 0 the point lies 100 units along x from him, at his own height.
void idle_turn_right(battle::soldier& member) {
    // The heading's right-hand side is a quarter turn on: (cos h, sin h) in x and z.
    const engine::Vector3 point{member.position.x + QN_Util::SimCos(member.heading) * kLookDistance, member.position.y,
                                member.position.z + QN_Util::SimSin(member.heading) * kLookDistance};
    turn_towards(member, point, 0);
}

void idle_seek_cover(battle::soldier& member) {
    const std::int32_t stance = member.animation.posture;
    // Any stance other than crouching or standing is searched for as prone.
    const std::int32_t postureIndex = stance == battle::posture::kCrouching || stance == battle::posture::kStanding
                                          ? stance
                                          : battle::posture::kProne;
    engine::Vector3 cover = member.position;
    if (choose_cover_position(member, cover, member.cover_search_size, member.heading, postureIndex, kCoverFootprint) ==
        battle::kNone) {
        return;
    }
    set_move_target(member, cover);
    combat::move_towards(member, member.position, member.move_target);
    // Without a path there is no turn and no move action, though the move target has already been
    // set.
    if (member.path == nullptr) {
        return;
    }
    const engine::Vector3& goal = member.move_target;
    // A man moving in reverse faces away from his goal, so the goal is mirrored through his
    // position: standing at x 10 with the goal at x 30, he faces x -10.
    const engine::Vector3 faced =
        member.route_direction != kReversing
            ? goal
            : engine::Vector3{2.0f * member.position.x - goal.x, 2.0f * member.position.y - goal.y,
                              2.0f * member.position.z - goal.z};
    turn_towards(member, faced, 0);
    member.queue_action(battle::unit_action::kMove, battle::unit_action::kRequest, 0, 0);
}

// Does nothing, so a step can serve purely as a delay.
void idle_wait(battle::soldier& /*member*/) {}

} // namespace combat
