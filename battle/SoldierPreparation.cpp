/*
 * Readies a soldier record for a new battle and adds him to his team. The team must accept him
 * first; then his battle state is reset, his weapons and ammunition are issued from the unit
 * database, and last he gets a name and ratings. His kind, unit class, side and nationality are
 * read here but not set, so they must already be in the record.
 */
#include "battle/SoldierPreparation.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierSetup.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/AnimationSelection.h"
#include "combat/SoldierPaths.h"
#include "combat/UnitModels.h"
#include "gamedata/SoldierNames.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <string_view>

namespace battle {
namespace {

constexpr std::int32_t kPreparedCell = 100;
constexpr std::int32_t kNoCellYet = -1000;
constexpr std::int32_t kPendingDead = 4;
constexpr std::int32_t kStartMorale = 500;
constexpr std::int32_t kStartMoraleLevel = 2;
constexpr std::int32_t kCoverSearchSize = 5;
constexpr std::int32_t kCrouched = 1;
constexpr std::int32_t kDefendRange = 50;
constexpr std::uint32_t kPosturePhaseSpread = 5000;
constexpr std::uint32_t kSmokePhaseSpread = 90000;
constexpr int kIssuedSlots = 4;
constexpr int kCarriedSlots = 3;
constexpr std::int32_t kThrownItemsEntry = 1;
constexpr std::int32_t kBareHandsEntry = 0;

std::size_t at(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

// After last battle's man when he is the same unit, else a name of his nationality (or his vehicle's) afresh.
void name_new_soldier(soldier& member, const team& squad, const soldier* templateSoldier) {
    // Without a template, or with one of another unit, he starts afresh with random ratings.
    if (templateSoldier != nullptr && templateSoldier->facts.unit_id == member.facts.unit_id) {
        member.give_name(templateSoldier->name());
        // The first rating is copied before set_rank_class and ratings 1 to 7 after it; the end of
        // the range, index 8, is not copied.
        member.facts.ratings[0] = templateSoldier->facts.ratings[0];
        member.set_rank_class();
        std::copy(templateSoldier->facts.ratings.begin() + 1, templateSoldier->facts.ratings.begin() + 8,
                  member.facts.ratings.begin() + 1);
        member.facts.action_counts = templateSoldier->facts.action_counts;
        member.facts.medals = templateSoldier->facts.medals;
        return;
    }
    if (member.is_vehicle() && squad.vehicle_team_record != nullptr) {
        member.give_name(std::string_view(squad.vehicle_team_record->name.data()));
    } else {
        RV_GameSystem::SoldierName drawn{};
        RV_GameSystem::PickRandomName(member.identity.nationality, drawn);
        member.give_name(std::string_view(drawn.data()));
    }
    member.set_rank_class();
    member.randomise_ratings();
}

} // namespace

// Clears what the last battle left in the record, so that nothing of its targets, timers or
// actions carries over.
void prepare_for_battle(soldier& member) {
    member.model_variant = 0;
    member.cell = kPreparedCell;
    member.previous_cell = kNoCellYet;
    member.target_cell = kNoCellYet;
    member.action = unit_action::kIdle;
    member.previous_action = unit_action::kIdle;
    member.idle = IdleState();
    member.engine_sound = soldier::kNoSoundChannel;
    member.engine_sound_id = 0;
    member.animation.reset(combat::count_face_textures());

    member.clear_actions();
    member.sequence_requests.fill(SequenceRequest());

    member.cover_search_size = kCoverSearchSize;
    // Without a scenario his eye heights keep their old values.
    if (scenario_instance != nullptr) {
        member.eye_height = scenario_instance->eye_heights;
    }

    member.status = kFit;
    member.pending_status = kPendingDead;
    member.life_state = kFit;
    member.morale_strength = kStartMorale;
    member.morale_level = kStartMoraleLevel;
    member.hits_taken = 0;
    member.state_work = {};
    member.state_values = {};
    member.cover_heading = 0.0f;
    member.visible = 0;
    member.shown = 0;
    member.spotted = 0;
    member.spotted_timer = 0;
    member.closing_in = {};
    member.engaged_by = 0;
    member.next_on_side = nullptr;

    member.animation.posture = kCrouched;
    member.animation.speed_factor = 1.0f;
    member.animation.speed_ceiling = 1.0f;
    member.animation.side_step = 1;
    member.riding = 0;
    member.engagement_flags = {};
    member.threat_source = kNone;
    member.engagement_value = 0;
    // An expired timer: his first think clears `engaged_by` and starts it again.
    member.engaged_timer.start = 0;
    member.engaged_timer.period = 0;
    if (member.path != nullptr) {
        combat::clear_path(member);
    }
    member.facts.role_code = 0;

    member.target.slot = kNone;
    member.target.kind = kNone;
    member.tracked_enemy = kNone;
    member.area_target.fill(-1.0f);
    member.defend_range = kDefendRange;

    // Must come last: it fills in the target slot and kind that were set to kNone just above.
    scen_init_unit(member);
}

void scen_init_unit(soldier& member) {
    // Vehicles all use row 0 of the unit database, whatever class their facts hold.
    const std::int32_t unitClass = member.is_vehicle() ? 0 : member.facts.unit_class;
    const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
    const bool known = unitClass >= 0 && unitClass < units.count;
    // A class outside the database must not index it: the soldier goes into battle unarmed.
    if (unitClass < 0) {
        QN_Util::DebugLog(QN_Util::String(
            "soldier::scen_init_unit (a) - facts.unit_class was less than zero! (used as an array index)"));
    } else if (!known) {
        QN_Util::DebugLog(QN_Util::String("soldier::scen_init_unit - facts.unit_class is past the unit database."));
    }

    member.forced_kind = kNone;
    member.forced_slot = kNone;
    member.preferred_slot = kNone;
    member.resupply_timer.period = 0;
    member.resupply_timer.Reset();
    // A random first period, below 5000 here and below 90000 for smoke, keeps soldiers prepared
    // together from all acting at the same moment. After its first check the smoke timer runs with
    // the full period.
    member.posture_timer.period = static_cast<std::uint32_t>(QN_Util::CountedCRand()) % kPosturePhaseSpread;
    member.posture_timer.Reset();
    member.smoke_timer.period = static_cast<std::uint32_t>(QN_Util::CountedCRand()) % kSmokePhaseSpread;
    member.smoke_timer.Reset();

    // Emptied before the class is looked at, so a soldier of unknown class does not keep
    // ammunition from an earlier battle.
    for (auto& kinds : member.ammunition) {
        kinds.fill(0);
    }
    member.weapons.fill(kNone);
    if (known) {
        const RV_GameSystem::UnitRecord& row = units.records[at(unitClass)];
        const std::int32_t supply = supply_factor(object_maker().supply_of_side(member.identity.side));
        // A vehicle gets no ammunition from this loop, but the weapons and type id below are still
        // taken from its row.
        for (std::int32_t slot = 0; slot < kIssuedSlots && !member.is_vehicle(); ++slot) {
            for (std::int32_t kind = 0; kind < kAmmunitionKinds; ++kind) {
                const int column = full_load_column(slot, kind);
                // A negative entry in the table counts as no ammunition.
                std::int32_t amount = std::max(row[column], 0);
                if (amount >= 1) {
                    // The first number is drawn in a statement of its own because C++ does not fix
                    // the order in which arguments are evaluated. Two draws inside the call could
                    // change places and give different amounts from the same random sequence.
                    const std::int32_t first = QN_Util::CountedCRand();
                    amount = issued_ammunition(amount, supply, first, QN_Util::CountedCRand());
                }
                member.ammunition[at(slot)][at(kind)] = amount;
                member.unit_row[column] = amount;
                // The first slot with ammunition becomes his preferred one, together with its
                // kind; later ones find preferred_slot taken. If slot 0 is empty and slot 1 holds
                // kind 2, he starts with slot 1 and kind 2. The fourth issued slot is never
                // chosen.
                if (amount != 0 && slot < kCarriedSlots && member.preferred_slot == kNone) {
                    member.preferred_slot = slot;
                    member.target.slot = slot;
                    member.forced_slot = slot;
                    member.target.kind = kind;
                    member.forced_kind = kind;
                }
            }
        }
        for (std::int32_t slot = 0; slot < kCarriedSlots; ++slot) {
            const std::int32_t weaponRow = row[RV_GameSystem::unit_slot::kFirstWeapon + slot];
            // An empty entry leaves the slot at kNone, as filled in above.
            if (weaponRow != kNone) {
                member.weapons[at(slot)] =
                    member.new_weapon_instance(weaponRow, slot, member.identity.side, kNone, kNone, kNone);
            }
        }
        member.identity.unit_type_id = row[RV_GameSystem::unit_slot::kId];
    }
    // Set outside the check of the class, so even a soldier of unknown class has these two entries
    // before his model is chosen.
    member.weapons[at(kThrownSlot)] = kThrownItemsEntry;
    member.weapons[at(kBareHandsSlot)] = kBareHandsEntry;
    combat::choose_model_set(member);
}

bool add_new_soldier(team& squad, SoldierIndex index, const soldier* templateSoldier) {
    // When the team refuses him, the soldier's record has not yet been prepared or named.
    if (!squad.add_soldier(index)) {
        return false;
    }
    soldier& member = *soldier_at(index);
    prepare_for_battle(member);
    // The team takes over the kind of the vehicle added last.
    if (member.kind >= 1 && member.kind <= 3) {
        squad.vehicle_kind = member.kind;
    }
    name_new_soldier(member, squad, templateSoldier);
    return true;
}

} // namespace battle
