/*
 * Drives the firing frames and the pose of a soldier's model. bone_adjustment_step launches the
 * shot and leaves the flash size in muzzle_scale, which apply_bone_adjustments later puts on the
 * bones. start_blend_hierarchies makes the two extra hierarchies that blend_step uses to carry the
 * old pose into the new one. While a blend runs the skinned atomics follow the first of them, and
 * its last step hands them back to the soldier's own hierarchy.
 */
#include "combat/BoneAdjustments.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierModels.h"
#include "combat/AnimationFacts.h"
#include "combat/ShotLaunch.h"
#include "combat/SoldierAmmunition.h"
#include "engine/core/math/Matrix.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "util/RandomDraws.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"

#include <algorithm>
#include <array>

namespace combat {
namespace {

constexpr std::array<std::int32_t, 20> kWeaponBones{13, 21, 21, 21, 13, 21, 21, 21, 21, 21,
                                                    13, 21, 21, 21, 21, 21, 21, 21, 21, 21};
constexpr std::int32_t kGoingDown = 6;
constexpr std::uint32_t kFlashSpread = 50;
constexpr float kFlashStep = 0.01f;
constexpr float kFlashLow = 0.75f;
constexpr std::uint32_t kBlendScheme = 1;

// These sets fire through the heavy weapon's own step.
bool fires_by_heavy_step(std::int32_t modelSet) {
    return modelSet == 5 || modelSet == 7 || (modelSet >= 11 && modelSet <= 19);
}

bool fire_model(const battle::soldier& member) {
    const std::int32_t model = animation_facts(member.animation.record_index).model;
    return model != 0 && model != kSecondModelField;
}

// The node is not range-checked here; apply_bone_adjustments tests has_weapon_bones first. The
// scale is combined with the matrix already there, so applying it twice to one pose multiplies it
// twice.
void scale_node(engine::Hierarchy* hierarchy, std::int32_t node, float scale) {
    engine::Matrix* matrices = engine::HierarchyGetMatrixArray(hierarchy);
    if (matrices == nullptr) {
        return;
    }
    const engine::Vector3 factors{scale, scale, scale};
    engine::MatrixScale(&matrices[node], &factors, engine::MatrixCombinePreConcat);
}

void bind_atomics(ClumpWrapperClass* wrapper, engine::Hierarchy* hierarchy) {
    if (wrapper == nullptr || wrapper->GetClump() == nullptr || hierarchy == nullptr) {
        return;
    }
    for (engine::Atomic* atomic : ClumpAtomics(wrapper->GetClump())) {
        // Only geometry with skin data follows a hierarchy, so other atomics of the clump are
        // passed over.
        if (atomic->geometry != nullptr && engine::GeometryGetSkin(atomic->geometry) != nullptr) {
            engine::SkinAtomicSetHierarchy(atomic, hierarchy);
        }
    }
}

void finish_pose(engine::Hierarchy* hierarchy, battle::soldier& member) {
    if (hierarchy == nullptr) {
        return;
    }
    // The matrices are rebuilt before the scales go on; in the other order the rebuild would wipe
    // out the hidden weapon and the flash size.
    engine::HierarchyUpdateMatrices(hierarchy);
    apply_bone_adjustments(hierarchy, member);
}

} // namespace

battle::weapon_instance* weapon_instance_in_use(const battle::soldier& member) {
    const std::int32_t slot = member.selected_weapon_slot();
    if (slot < 0 || slot >= battle::kThrownSlot) {
        return nullptr;
    }
    return battle::weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
}

std::int32_t weapon_bone_value(std::int32_t modelSet) {
    if (modelSet < 0 || modelSet >= static_cast<std::int32_t>(kWeaponBones.size())) {
        return 0;
    }
    return kWeaponBones[static_cast<std::size_t>(modelSet)];
}

bool has_weapon_bones(std::int32_t modelSet, std::int32_t nodeCount) {
    const std::int32_t value = weapon_bone_value(modelSet);
    // The value must be a valid node number, so a set with value 13 needs at least 14 nodes. Being
    // above 0 also keeps the weapon's node, value - 1, from going negative.
    return value > 0 && value < nodeCount;
}

void bone_adjustment_step(battle::soldier& member) {
    battle::UnitAnimationRecord& a = member.animation;
    if (!fire_model(member)) {
        a.muzzle_scale = 0.0f;
        return;
    }
    const std::int32_t frame = static_cast<std::int32_t>(a.frame_counter);
    // An unchanged frame keeps the scale it had.
    if (frame == a.last_frame) {
        return;
    }
    a.last_frame = frame;
    const AnimationFacts facts = animation_facts(a.record_index);
    // Testing for "at or past" the fire frame still launches the shot when the counter skips that
    // exact frame, and fired holds it to one shot until it is set back to 0. Sets that use the
    // heavy step launch nothing here but still get their flash below.
    if (frame >= facts.fire_frame && a.fired == 0 && !fires_by_heavy_step(member.model_set)) {
        launch_round(member);
        play_fire_sound(member, false);
        if (battle::weapon_instance* weapon = weapon_instance_in_use(member); weapon != nullptr) {
            member.rounds_available = use_ammunition(member, weapon);
        }
        a.fired = 1;
    }
    // The window excludes its end: fire frame 10 with a window of 3 shows the flash on frames 10,
    // 11 and 12.
    if (frame >= facts.fire_frame && frame < facts.fire_frame + facts.fire_window) {
        // The draw gives 0 to 49 hundredths on top of 0.75, so the scale lies between 0.75 and
        // 1.24.
        a.muzzle_scale = static_cast<float>(QN_Util::CountedEngineRand() % kFlashSpread) * kFlashStep + kFlashLow;
    } else {
        a.muzzle_scale = 0.0f;
    }
}

void apply_bone_adjustments(engine::Hierarchy* hierarchy, battle::soldier& member) {
    if (hierarchy == nullptr || !has_weapon_bones(member.model_set, hierarchy->nodeCount)) {
        return;
    }
    const std::int32_t flashBone = weapon_bone_value(member.model_set);
    if (member.casualty_state == kGoingDown) {
        scale_node(hierarchy, flashBone - 1, 0.0f);
    }
    scale_node(hierarchy, flashBone, fire_model(member) ? member.animation.muzzle_scale : 0.0f);
}

void start_blend_hierarchies(battle::soldier& member) {
    // Earlier blend hierarchies are released first, so restarting a blend does not leak them. A
    // soldier without a hierarchy then ends up with none.
    battle::release_blend_hierarchies(member);
    const engine::Hierarchy* source = member.hierarchy;
    if (source == nullptr) {
        return;
    }
    for (engine::Hierarchy*& blend : member.blend_hierarchies) {
        blend = engine::HierarchyCreateFromHierarchy(source, source->flags, source->maxKeyFrameSize);
    }
    // Only the first receives the blended pose and is shown, so it alone needs the blend scheme
    // and the source's root frame; the second just plays the previous animation.
    engine::Hierarchy* first = member.blend_hierarchies[0];
    if (first != nullptr) {
        engine::HierarchySetKeyFrameScheme(first, kBlendScheme);
        first->rootFrame = source->rootFrame;
    }
}

void blend_step(float seconds, battle::soldier& member) {
    battle::UnitAnimationRecord& a = member.animation;
    if (a.blend_time_left <= 0.0f) {
        return;
    }
    ClumpWrapperClass* wrapper = member.shown_model();
    engine::Hierarchy* own = member.hierarchy;
    engine::Hierarchy* first = member.blend_hierarchies[0];
    engine::Hierarchy* second = member.blend_hierarchies[1];
    const bool blendable = own != nullptr && first != nullptr && second != nullptr &&
                           member.previous_animation != nullptr && a.blend_duration > 0.0f;
    if (blendable) {
        bind_atomics(wrapper, first);
        engine::HierarchySetCurrentAnimation(second, member.previous_animation);
        // The weight grows as time runs out: with a duration of 0.2 and 0.15 left it is 1 - 0.75 =
        // 0.25. It uses the time left before this step is subtracted, so a full timer starts at
        // weight 0.
        engine::HierarchyBlend(first, second, own, 1.0f - a.blend_time_left / a.blend_duration);
    }
    // Time runs down even when nothing can be blended, so the closing step below is still reached.
    a.blend_time_left -= seconds;
    if (a.blend_time_left > 0.0f) {
        if (blendable) {
            finish_pose(first, member);
        }
        return;
    }
    // The last step returns the atomics to his own hierarchy; otherwise they would stay on the
    // blend's final pose.
    bind_atomics(wrapper, own);
    finish_pose(own, member);
    a.blend_time_left = 0.0f;
}

void choose_weapon_bone(engine::Hierarchy* hierarchy, battle::soldier& member) {
    const std::int32_t nodes = hierarchy != nullptr ? hierarchy->nodeCount : 0;
    member.animation.bone_count = std::min(nodes, battle::kBoneRecords);
    // Cleared before the tests, so every early return leaves null and not a pointer from an
    // earlier hierarchy.
    member.weapon_bone = nullptr;
    if (member.kind != 0 || member.riding != 0 || !has_weapon_bones(member.model_set, nodes)) {
        return;
    }
    engine::Matrix* matrices = engine::HierarchyGetMatrixArray(hierarchy);
    if (matrices != nullptr) {
        // This points into the hierarchy's own matrix array, so it must be chosen again whenever
        // the hierarchy is replaced or freed.
        member.weapon_bone = &matrices[weapon_bone_value(member.model_set) - 1];
    }
}

} // namespace combat
