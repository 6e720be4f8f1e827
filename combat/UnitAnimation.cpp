/*
 * Hands a unit's animation calls to the free functions of the combat namespace through virtual
 * methods, so that an installed object can stand in for them. unit_animation returns the installed
 * object when there is one, otherwise one shared default.
 */
#include "combat/UnitAnimation.h"

#include "battle/records/Soldier.h"
#include "combat/AnimationSelection.h"
#include "combat/UnitAnimationLoad.h"
#include "world/models/ClumpWrapper.h"

namespace combat {

UnitAnimation& unit_animation() {
    // The game installs none: its units switch their own models.
    static UnitAnimation models;
    UnitAnimation* watched = unitAnimation.Get();
    return watched != nullptr ? *watched : models;
}

std::int32_t UnitAnimation::animation_base(const battle::soldier& member) {
    return combat::animation_base(member);
}

std::int32_t UnitAnimation::animation_for_action(battle::soldier& member, std::int32_t code) {
    return combat::animation_for_action(member, code);
}

bool UnitAnimation::set_animation(battle::soldier& member, std::int32_t number) {
    // The 0 or 1 returned here is dropped: the answer below depends on what shows him afterwards,
    // even when the number was already his.
    combat::set_animation(member, number);
    const ClumpWrapperClass* shown = member.shown_model();
    // Riders show through their vehicle.
    return member.riding != 0 || (shown != nullptr && shown->GetClump() != nullptr);
}

} // namespace combat
