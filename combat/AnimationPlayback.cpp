/*
 * Advances a soldier's animation clock and brings his model's pose up to it. play_animation_step
 * adds the step's time, calls update_animation once when a non-looping animation reaches its end,
 * and redraws the pose when the frame changes. animation_cycle_step reads the frame counter kept
 * there to fire a round at the right frame. Time, frame and fired marks live in the soldier's
 * animation record, which the functions share.
 */
#include "combat/AnimationPlayback.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/UnitActions.h"
#include "combat/ActionAnimation.h"
#include "combat/AnimationFacts.h"
#include "combat/BoneAdjustments.h"
#include "combat/FireResolution.h"
#include "combat/ShotLaunch.h"
#include "combat/SoldierAmmunition.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "world/models/ClumpWrapper.h"

#include <algorithm>
#include <array>

namespace combat {
namespace {

// Frames a second of the animations' frame counter.
constexpr float kFrameRate = 14.925373f;
// A step's time beyond this (or below 0) is no step at all.
constexpr float kLongestStep = 20000.0f;
// Animations shorter than this change their frame every step.
constexpr float kShortAnimation = 0.5f;
constexpr std::int32_t kFiringNumbers = 10;
constexpr std::int32_t kAfterBurstMs = 1000;
constexpr std::int32_t kRestingRequest = 208;

// Ground covered sets the pace when there is any: 0.3 units at a ground speed of 1.5 advance the
// animation by 0.2, so the legs keep up with the movement. Otherwise the elapsed seconds are
// scaled by the two factors.
float step_time(const battle::soldier& member, float distance, float seconds) {
    const battle::UnitAnimationRecord& a = member.animation;
    const float time =
        a.ground_speed > 0.0f && distance > 0.0f ? distance / a.ground_speed : a.speed_factor * a.step_factor * seconds;
    return time < 0.0f || time > kLongestStep ? 0.0f : time;
}

// The hierarchies of his model and of his second model catch up with the animation's time. One that does not loop
// stops on its last pose instead of wrapping round to its first: a fallen man stays down.
void show_frame(battle::soldier& member) {
    const battle::UnitAnimationRecord& a = member.animation;
    const bool holdsEnd = animation_facts(a.record_index).loops == 0 && a.duration > 0.0f;
    const float shown = holdsEnd ? std::min(a.time, a.duration) : a.time;
    // hierarchy_time is the time last shown, so steps that changed no frame are made up for here.
    // With a duration of 2.0, a time of 2.3 shows 2.0, and later calls add 0.
    const float elapsed = shown - member.hierarchy_time;
    member.hierarchy_time = shown;
    // True when the two values cancel out, as 1 and -1 do, or when both are 0.
    const bool backwards = member.route_direction + member.animation.play_value == 0;
    const bool infantry = !member.is_vehicle();
    if (infantry) {
        bone_adjustment_step(member);
    }
    const std::array<ClumpWrapperClass*, 2> channels{member.shown_model(), member.models[2]};
    for (ClumpWrapperClass* channel : channels) {
        engine::Hierarchy* hierarchy = channel != nullptr ? channel->GetHierarchy() : nullptr;
        if (hierarchy == nullptr || hierarchy->currentAnimation == nullptr) {
            continue;
        }
        if (backwards) {
            engine::HierarchySubAnimationTime(hierarchy, elapsed);
        } else {
            engine::HierarchyAddAnimationTime(hierarchy, elapsed);
        }
        // Bone adjustments follow the matrix update so that they act on the pose of this frame.
        engine::HierarchyUpdateMatrices(hierarchy);
        if (infantry) {
            apply_bone_adjustments(hierarchy, member);
        }
    }
}

} // namespace

bool play_animation_step(battle::soldier& member, float distance, float seconds) {
    battle::UnitAnimationRecord& a = member.animation;
    const float before = a.time;
    a.time += step_time(member, distance, seconds);
    a.frame_counter = a.time * kFrameRate;
    bool changed = false;
    // At most one frame is counted per step. With a frame_time of 0.1 and frame_number 4, the
    // frame changes once the time reaches 0.5.
    if (a.time >= static_cast<float>(a.frame_number + 1) * a.frame_time || a.duration < kShortAnimation) {
        ++a.frame_number;
        changed = true;
    }
    // Comparing the time before and after the step makes the end count once, though the time may
    // run on past the duration.
    const bool ends =
        animation_facts(a.record_index).loops == 0 && a.duration > 0.0f && before < a.duration && a.time >= a.duration;
    // Runs before the frame is shown, so a follow-up animation it switches to is already in the
    // record that show_frame reads.
    if (ends) {
        update_animation(member);
    }
    // Vehicles are shown every step, even without a new frame.
    if (changed || member.is_vehicle()) {
        show_frame(member);
    }
    blend_step(seconds, member);
    return changed;
}

// Acts only for animation numbers divisible by 10, and launches one round per animation: `fired`
// is set after the round, and later calls just queue idle while it stays set.
void animation_cycle_step(battle::soldier& member) {
    battle::UnitAnimationRecord& a = member.animation;
    if (a.animation_number % kFiringNumbers != 0) {
        return;
    }
    if (a.fired != 0) {
        member.queue_action(battle::unit_action::kIdle, battle::unit_action::kRequest, 0, 0);
        return;
    }
    const std::int32_t frame = static_cast<std::int32_t>(a.frame_counter);
    // Several steps can fall within one frame, and only the first of them gets past this test.
    if (frame == a.last_frame) {
        return;
    }
    a.last_frame = frame;
    if (frame < animation_facts(a.record_index).fire_frame) {
        return;
    }
    launch_round(member);
    play_fire_sound(member, false);
    member.rounds_available = use_ammunition(member, weapon_instance_in_use(member));
    ++member.burst_count;
    // The count has to exceed the length: with a burst_length of 3, the fourth round ends the
    // burst.
    if (member.burst_count > member.burst_length) {
        member.burst_count = 0;
        if (member.tracked_enemy != battle::kNone) {
            release_target(member);
        } else {
            stop_firing(member);
        }
        member.queue_action(battle::unit_action::kIdle, battle::unit_action::kRequest, kAfterBurstMs, 0);
    }
    a.fired = 1;
}

void ResetSoldierAnimations(battle::scenario& battle) {
    // Everyone crouches, even those set up standing or prone.
    for (battle::soldier* member = battle.soldier_list; member != nullptr; member = member->next_in_battle) {
        if (member->riding == 0) {
            // Set before the animation is requested, since the animation is picked by posture.
            // Riders keep both posture and animation.
            member->animation.posture = battle::posture::kCrouching;
            play_action_animation(*member, kRestingRequest);
        }
    }
}

} // namespace combat
