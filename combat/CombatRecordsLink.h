#pragma once

#include "combat/CombatGridLink.h"

namespace combat {

// The battle's way to combat: the grids (from CombatGridLink) and the operations on its vehicle records, crews
// and weapon positions, and the soldiers' models.
class CombatRecordsLink : public CombatGridLink {
public:
    using CombatGridLink::CombatGridLink;

    void setup_vehicle(battle::team_record& record, battle::team& owner, std::int32_t vehicleRow,
                       std::int32_t supply) override;
    void reload_weapons(battle::team_record& record) override;
    std::int32_t assign_crew(battle::team_record& record) override;
    void assign_weapon_position(battle::soldier& member, battle::team_record& record, std::int32_t list,
                                std::int32_t mount) override;
    std::int32_t use_team_record_ammunition(battle::team_record& record, std::int32_t amount, std::int32_t kind,
                                            std::int32_t list, std::int32_t mount) override;

    void choose_model_set(battle::soldier& member) override;
    void free_models(battle::soldier& member) override;
    std::int32_t face_texture_count() override;
    void preload_rifle_animations() override;
    void reset_soldier_animations(battle::scenario& battle) override;
};

} // namespace combat
