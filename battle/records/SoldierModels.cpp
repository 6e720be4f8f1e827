/*
 * Frees the engine objects a soldier draws with and clears his pointers to them. An animation may
 * be held by a wrapper and by previous_animation at once, so the wrappers spare that one and it is
 * destroyed separately.
 */
#include "battle/records/SoldierModels.h"

#include "battle/records/Soldier.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "world/models/ClumpWrapper.h"

namespace battle {

void destroy_animation(engine::Animation*& animation) {
    if (animation != nullptr) {
        engine::AnimationDestroy(animation);
        animation = nullptr;
    }
}

void release_wrapper(soldier& member, std::size_t index) {
    ClumpWrapperClass* wrapper = member.models[index];
    if (wrapper == nullptr) {
        return;
    }
    engine::Animation* animation = wrapper->GetAnimation();
    if (animation != nullptr && animation != member.previous_animation) {
        engine::AnimationDestroy(animation);
    }
    // The wrapper object itself stays in the soldier's array; free_unit_models deletes it
    // afterwards.
    wrapper->UnloadClump();
}

void release_blend_hierarchies(soldier& member) {
    for (engine::Hierarchy*& blend : member.blend_hierarchies) {
        if (blend != nullptr) {
            engine::HierarchyDestroy(blend);
            blend = nullptr;
        }
    }
}

void free_unit_models(soldier& member) {
    release_blend_hierarchies(member);
    for (std::size_t index = 0; index < member.models.size(); ++index) {
        release_wrapper(member, index);
        delete member.models[index];
        member.models[index] = nullptr;
    }
    // This has to follow the loop, which compares each wrapper's animation with this pointer to
    // avoid freeing it twice.
    destroy_animation(member.previous_animation);
    member.hierarchy = nullptr;
    member.weapon_bone = nullptr;
}

} // namespace battle
