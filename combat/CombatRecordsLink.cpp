/*
 * Carries each call to a free function of the combat namespace and hands back its result where
 * there is one. The methods here keep no state and add no checks, so the rules for records, crews,
 * weapon positions and models are those of the functions they call.
 */
#include "combat/CombatRecordsLink.h"

#include "combat/AnimationPlayback.h"
#include "combat/AnimationSelection.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitAnimationLoad.h"
#include "combat/UnitModels.h"

namespace combat {

// The combat:: prefix is needed here and in the other methods that share a name with their target:
// without it the call would find this member first and recurse without end.
void CombatRecordsLink::setup_vehicle(battle::team_record& record, battle::team& owner, std::int32_t vehicleRow,
                                      std::int32_t supply) {
    combat::setup_vehicle(record, owner, vehicleRow, supply);
}

void CombatRecordsLink::reload_weapons(battle::team_record& record) {
    combat::reload_weapons(record);
}

std::int32_t CombatRecordsLink::assign_crew(battle::team_record& record) {
    return combat::assign_crew(record);
}

void CombatRecordsLink::assign_weapon_position(battle::soldier& member, battle::team_record& record, std::int32_t list,
                                               std::int32_t mount) {
    combat::assign_weapon_position(member, record, list, mount);
}

std::int32_t CombatRecordsLink::use_team_record_ammunition(battle::team_record& record, std::int32_t amount,
                                                           std::int32_t kind, std::int32_t list, std::int32_t mount) {
    return combat::use_ammunition(record, amount, kind, list, mount);
}

void CombatRecordsLink::choose_model_set(battle::soldier& member) {
    combat::choose_model_set(member);
}

// The free function has a name of its own, so this call needs no prefix.
void CombatRecordsLink::free_models(battle::soldier& member) {
    free_unit_models(member);
}

std::int32_t CombatRecordsLink::face_texture_count() {
    return count_face_textures();
}

void CombatRecordsLink::reset_soldier_animations(battle::scenario& battle) {
    ResetSoldierAnimations(battle);
}

void CombatRecordsLink::preload_rifle_animations() {
    combat::preload_rifle_animations();
}

} // namespace combat
