/*
 * Turns an animation number into a record, a model and files, and puts them on the unit.
 * set_animation picks the record, follows its chain and settles the model;
 * load_model_and_animation then either swaps the animation on the clump already shown or builds a
 * new model in the other of the two main wrapper slots. A third slot holds the second model that
 * some records ask for. Once an animation is in place the playback counters start afresh, and
 * after them the hierarchy is set to its starting time, which needs the duration and play value
 * stored before it.
 */
#include "combat/UnitAnimationLoad.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierModels.h"
#include "battle/records/TeamRecord.h"
#include "combat/AnimationFacts.h"
#include "combat/AnimationFiles.h"
#include "combat/AnimationSelection.h"
#include "combat/BoneAdjustments.h"
#include "combat/GridUnits.h"
#include "combat/UnitAnimation.h"
#include "combat/UnitModels.h"
#include "combat/VehicleFrames.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "util/FileBytes.h"
#include "world/models/ClumpWrapper.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace combat {
namespace {

using namespace animation_files;
using battle::destroy_animation;
using battle::release_wrapper;

constexpr std::int32_t kSecondModel = 26666;
// Slots 0 and 1 take turns holding the main model, so the second model has slot 2 to itself.
constexpr std::size_t kSecondWrapper = 2;
// A vehicle's destroyed and immobilised animations lie this far past its first one; the immobilised vehicle's
// own animation of that number stays playable.
constexpr std::int32_t kDestroyedStep = 28;
constexpr std::int32_t kImmobilizedStep = 27;
constexpr std::int32_t kImmobilizedOwn = 11;

// The result points into the vector and copies nothing, so the vector must stay alive and
// unresized while the memory is read.
engine::StreamMemory memory_of(std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<std::byte*>(bytes.data()), static_cast<std::uint32_t>(bytes.size())};
}

bool load_animation(ClumpWrapperClass& wrapper, const std::string& name) {
    std::optional<std::vector<std::uint8_t>> bytes = QN_Util::ReadFileBytes(name);
    if (!bytes || bytes->empty()) {
        return false;
    }
    const engine::StreamMemory memory = memory_of(*bytes);
    return wrapper.LoadAnimationFromMemory(&memory);
}

// The animation file of the record, or the fallback when it is missing or lies outside the folders.
bool load_animation_or_fallback(ClumpWrapperClass& wrapper, const std::optional<std::string>& name,
                                const char* fallback) {
    return (name && load_animation(wrapper, *name)) || load_animation(wrapper, fallback);
}

bool load_model(ClumpWrapperClass& wrapper, const std::string& name, std::int32_t partMode) {
    std::optional<std::vector<std::uint8_t>> bytes = QN_Util::ReadFileBytes(name);
    if (!bytes || bytes->empty()) {
        return false;
    }
    engine::StreamMemory memory = memory_of(*bytes);
    // The bytes belong to the local vector, so this passes 1, where load_own_model passes 0 for a
    // block that the wrapper frees.
    return wrapper.CreateFromTemplate(&memory, 1, partMode) != 0;
}

// His model with his uniform and face written in; the plain file when the patched bytes cannot be had. Infantry
// made from the bytes get their detail levels.
bool load_own_model(ClumpWrapperClass& wrapper, const battle::soldier& member, std::int32_t model,
                    std::int32_t partMode) {
    engine::StreamMemory block{nullptr, 0};
    if (!load_model_bytes(model, member, block, 0)) {
        return load_model(wrapper, model_file(model, member.is_vehicle()), partMode);
    }
    // The wrapper frees the block.
    if (wrapper.CreateFromTemplate(&block, 0, partMode) == 0) {
        return false;
    }
    // The levels hang on the clump just made, so this has to follow CreateFromTemplate. Attaching
    // them also reads the level-9 file, which moves the skin variant on for the next soldier.
    if (!member.is_vehicle()) {
        attach_detail_levels(wrapper, kModelDetailLevels, model, 0, kModelDetailRange, member);
    }
    return true;
}

// Makes the slot's wrapper on first use and stores it in the member, so later calls for the same
// slot get the same object while it stays there.
ClumpWrapperClass& wrapper_at(battle::soldier& member, std::size_t index) {
    ClumpWrapperClass*& wrapper = member.models[index];
    if (wrapper == nullptr) {
        wrapper = new ClumpWrapperClass();
    }
    return *wrapper;
}

// Damage overrides the request, and destruction is tested before immobility: with a model_base of
// 100, a destroyed vehicle plays record 128 whatever was asked, and an immobilised one 127 unless
// the request is its base number + 11. Otherwise the number is looked up, and one without a record
// gets the fallback animation.
std::int32_t record_for(const battle::soldier& member, std::int32_t number) {
    const battle::team_record* record = battle::team_record_at(member.own_record);
    if (member.kind == kVehicle && record != nullptr) {
        if (record->destroyed != 0) {
            return record->model_base + kDestroyedStep;
        }
        if (record->immobilized != 0 && number != animation_base(member) + kImmobilizedOwn) {
            return record->model_base + kImmobilizedStep;
        }
    }
    const std::int32_t index = animation_record_index(number);
    return index >= 0 ? index : kFallbackAnimation;
}

// The model used when neither the chain nor the record names one: infantry carry theirs in the
// soldier object, a vehicle's comes from its team record. A vehicle without a record gets the
// fallback model.
std::int32_t own_model(const battle::soldier& member) {
    if (!member.is_vehicle()) {
        return member.unit_model_type;
    }
    const battle::team_record* record = battle::team_record_at(member.own_record);
    return record != nullptr ? animation_record_index(record->model_base) : kFallbackModel;
}

void set_hierarchy_time(battle::soldier& member) {
    if (member.hierarchy == nullptr) {
        return;
    }
    // Opposite signs cancel: a route direction of -1 with a play value of 1 sums to 0, so the
    // animation starts at its end, while 1 and 1 give 2 and it starts at 0. Two zeros also count
    // as backwards.
    const bool backwards = member.route_direction + member.animation.play_value == 0;
    engine::HierarchySetAnimationTime(member.hierarchy, backwards ? member.animation.duration : 0.0f);
    engine::HierarchyUpdateMatrices(member.hierarchy);
}

// Builds the model in the slot not in use and switches to it before the old wrapper is released,
// so the old clump stays in place while the files are read. The unit's outgoing animation goes
// too, so no blend carries over from one model to the next.
void new_model(std::int32_t record, battle::soldier& member, std::int32_t model,
               const std::optional<std::string>& animation) {
    const bool vehicle = member.is_vehicle();
    // Anything but 1 counts as slot 0, so `next` is 1 for a member whose slot was not yet set.
    const std::size_t old = static_cast<std::size_t>(member.model_in_use == 1 ? 1 : 0);
    const std::size_t next = 1 - old;
    ClumpWrapperClass& wrapper = wrapper_at(member, next);
    const std::int32_t partMode =
        member.kind == kVehicle ? ClumpWrapperClass::kPartsTagged : ClumpWrapperClass::kPartsAtomics;
    // Remembers whether the fallback took over, because the fallback model is then given the
    // fallback animation instead of the one asked for.
    std::int32_t shown = model;
    if (!load_own_model(wrapper, member, model, partMode)) {
        load_model(wrapper, kFallbackModelFile, partMode);
        shown = kFallbackModel;
    }
    member.model_in_use = static_cast<std::int32_t>(next);
    release_wrapper(member, old);
    destroy_animation(member.previous_animation);
    // Cleared before loading, so that a failed load leaves null here and not a hierarchy of the
    // model just released.
    member.hierarchy = nullptr;
    const bool loaded = shown == kFallbackModel
                            ? load_animation(wrapper, kFallbackAnimationFile)
                            : load_animation_or_fallback(wrapper, animation, kFallbackAnimationFile);
    if (loaded) {
        member.hierarchy = wrapper.GetHierarchy();
        // The id asked for is stored even when the fallback model stands in, so another request
        // for it keeps this clump and changes only the animation.
        member.animation.model = model;
    }
    // A vehicle's record reads its frames again from the new clump, as the old clump has been
    // released.
    if (battle::team_record* own = battle::team_record_at(member.own_record); vehicle && own != nullptr) {
        read_model_frames(*own, wrapper.GetClump());
    }
    static_cast<void>(record);
}

} // namespace

void start_playback(battle::soldier& member, std::int32_t record, float duration) {
    battle::UnitAnimationRecord& a = member.animation;
    // One frame or none would divide by zero: such an animation counts as two frames.
    const std::int32_t frames = std::max(animation_facts(record).frame_count, 2);
    a.duration = duration;
    // N frames have N - 1 steps between them: 31 frames over 1.5 seconds give 0.05 seconds a step.
    // A single frame, counted as two, gets the whole duration as its step.
    a.frame_time = duration / static_cast<float>(frames - 1);
    a.time = 0.0f;
    a.frame_counter = 0.0f;
    a.frame_number = 0;
    a.last_frame = battle::kNone;
    a.fired = 0;
    a.record_index = record;
    a.animation_number = record;
    member.hierarchy_time = 0.0f;
}

void load_model_and_animation(std::int32_t record, battle::soldier& member, std::int32_t model) {
    // Riders show no model of their own: the vehicle carries them.
    if (member.riding != 0) {
        return;
    }
    const std::optional<std::string> animation = animation_file(record, member.is_vehicle());
    ClumpWrapperClass* shownWrapper = member.shown_model();
    // The same model with a clump in place needs only a new animation; a missing wrapper or clump
    // forces the full build even when the id matches.
    if (model == member.animation.model && shownWrapper != nullptr && shownWrapper->GetClump() != nullptr) {
        // Just one outgoing animation is kept, so the older one goes before the one now playing
        // takes its place. That one is fetched before the load, since afterwards the wrapper holds
        // the new animation.
        destroy_animation(member.previous_animation);
        engine::Animation* playing = shownWrapper->GetAnimation();
        if (load_animation_or_fallback(*shownWrapper, animation, kFallbackAnimationFile)) {
            member.previous_animation = playing;
            member.hierarchy = shownWrapper->GetHierarchy();
        }
    } else {
        new_model(record, member, model, animation);
    }
    ClumpWrapperClass* wrapper = member.shown_model();
    // With no animation there is no duration to start from, so the playback counters keep their
    // values.
    if (wrapper == nullptr || wrapper->GetAnimation() == nullptr) {
        return;
    }
    start_playback(member, record, wrapper->GetAnimation()->duration);
    // Must follow start_playback, which stores the duration that a backwards start uses.
    set_hierarchy_time(member);
    if (!member.is_vehicle()) {
        start_blend_hierarchies(member);
        choose_weapon_bone(member.hierarchy, member);
    }
}

void load_second_model(std::int32_t record, battle::soldier& member, std::int32_t model) {
    const bool vehicle = member.is_vehicle();
    ClumpWrapperClass& wrapper = wrapper_at(member, kSecondWrapper);
    const std::string file = model_file(model, vehicle);
    // A wrapper that already holds this model file is kept and only its animation changes;
    // otherwise the slot is emptied and filled again.
    if (wrapper.GetClump() == nullptr || file != wrapper.ModelName()) {
        release_wrapper(member, kSecondWrapper);
        if (!load_model(wrapper, file, ClumpWrapperClass::kPartsAtomics)) {
            load_model(wrapper, kSecondFallbackModelFile, ClumpWrapperClass::kPartsAtomics);
        }
    }
    engine::Animation* playing = wrapper.GetAnimation();
    const bool second = animation_facts(record).model == kSecondModelField;
    // Nothing here blends, so the replaced animation is destroyed at once instead of being kept as
    // previous_animation. The pointer comparison spares an animation that the wrapper still holds.
    if (load_animation_or_fallback(wrapper, animation_file(record, vehicle, second), kSecondFallbackAnimationFile) &&
        playing != nullptr && playing != wrapper.GetAnimation()) {
        engine::AnimationDestroy(playing);
    }
}

std::int32_t set_animation(battle::soldier& member, std::int32_t number) {
    battle::UnitAnimationRecord& a = member.animation;
    if (number == a.animation_number) {
        return 0;
    }
    std::int32_t record = record_for(member, number);
    // Taken before the chain is followed, so the play value is the first record's, while the file
    // and frame count come from the record at the chain's end. It must be stored before loading,
    // because set_hierarchy_time reads it.
    a.play_value = animation_facts(record).play_value;
    const ChainEnd chain = follow_chain(record);
    record = chain.index;
    std::int32_t model = chain.model;
    // A model given by the chain wins. With 0 there, the last record's model field counts if it
    // lies above kModelIdsAbove; lower values are not taken as model ids and leave the unit its
    // own model.
    if (model == 0) {
        const std::int32_t named = animation_facts(record).model;
        model = named > kModelIdsAbove ? named : own_model(member);
    }
    load_model_and_animation(record, member, model);
    // The third slot follows the record: filled when the model field asks for the second model,
    // emptied otherwise, so that the second model does not linger into the next animation.
    if (animation_facts(record).model == kSecondModelField) {
        load_second_model(record, member, kSecondModel);
    } else if (ClumpWrapperClass* third = member.models[kSecondWrapper]; third != nullptr) {
        release_wrapper(member, kSecondWrapper);
    }
    return 1;
}

void preload_rifle_animations() {
    // Prone, crouched and upright turns.
    constexpr std::array<const char*, 3> kTurns{"models\\rifle\\031.anm", "models\\rifle\\004.anm",
                                                "models\\rifle\\050.anm"};
    // The files stand in the order of posture_turn_times. One that is missing, empty or unreadable
    // is passed over and leaves that posture's time as it was.
    for (std::size_t stance = 0; stance < kTurns.size(); ++stance) {
        std::optional<std::vector<std::uint8_t>> bytes = QN_Util::ReadFileBytes(kTurns[stance]);
        if (!bytes || bytes->empty()) {
            continue;
        }
        const engine::StreamMemory memory = memory_of(*bytes);
        engine::Animation* animation = read_animation_chunk(&memory);
        if (animation != nullptr) {
            posture_turn_times[stance] = animation->duration;
            // The duration is the one thing wanted, so the animation is not kept.
            engine::AnimationDestroy(animation);
        }
    }
}

} // namespace combat
