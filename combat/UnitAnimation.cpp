#include "combat/UnitAnimation.h"

#include "battle/Soldier.h"

namespace combat {

UnitAnimation& unit_animation() {
    return QN_Util::InstalledOrStandIn(unitAnimation);
}

std::int32_t UnitAnimation::animation_base(const battle::soldier& member) {
    const std::int32_t base = member.model_set * kSetBlock;
    return member.model_set >= kLateSets ? base + kLateSetOffset : base;
}

std::int32_t UnitAnimation::animation_for_action(const battle::soldier& member, std::int32_t code) {
    return animation_base(member) + code;
}

} // namespace combat
