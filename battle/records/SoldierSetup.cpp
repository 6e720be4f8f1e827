#include "battle/records/SoldierSetup.h"

#include "battle/records/BattleTables.h"
#include "battle/records/CombatLink.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/SoldierConduct.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"
#include "util/RandomDraws.h"

#include <algorithm>

namespace battle {
namespace {

constexpr std::int32_t kIdleAction = 1;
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
constexpr std::int32_t kPerMille = 1000;
constexpr std::int32_t kSupplySpread = 200;
constexpr std::array<std::int32_t, 4> kSupplyFactors{1000, 900, 600, 0};
constexpr std::int32_t kOtherSideSupplyFactor = 900;

std::size_t at(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

} // namespace

std::int32_t supply_factor(std::int32_t supplyStatus) {
    return supplyStatus >= 0 && supplyStatus < std::ssize(kSupplyFactors) ? kSupplyFactors[at(supplyStatus)]
                                                                          : kOtherSideSupplyFactor;
}

std::int32_t issued_ammunition(std::int32_t databaseAmount, std::int32_t supplyFactor, std::int32_t firstDraw,
                               std::int32_t secondDraw) {
    const std::int64_t share = secondDraw % kSupplySpread + supplyFactor - firstDraw % kSupplySpread;
    const std::int64_t amount = (databaseAmount * share + kPerMille / 2) / kPerMille;
    // A side without supply could be issued less than nothing: it goes in with none.
    return static_cast<std::int32_t>(std::max<std::int64_t>(amount, 0));
}

void soldier::prepare_for_battle() {
    model_variant = 0;
    cell = kPreparedCell;
    previous_cell = kNoCellYet;
    target_cell = kNoCellYet;
    action = kIdleAction;
    previous_action = kIdleAction;
    idle = IdleState();
    engine_sound = kNoSoundChannel;
    engine_sound_id = 0;
    animation.reset(combat().face_texture_count());

    clear_actions();
    sequence_requests.fill(SequenceRequest());

    cover_search_size = kCoverSearchSize;
    if (scenario_instance != nullptr) {
        eye_height = scenario_instance->eye_heights;
    }

    status = kFit;
    pending_status = kPendingDead;
    life_state = kFit;
    morale_strength = kStartMorale;
    morale_level = kStartMoraleLevel;
    hits_taken = 0;
    state_work = {};
    state_values = {};
    cover_heading = 0.0f;
    visible = 0;
    shown = 0;
    spotted = 0;
    spotted_timer = 0;
    closing_in = {};
    engaged_by = 0;
    next_on_side = nullptr;

    animation.posture = kCrouched;
    animation.speed_factor = 1.0f;
    animation.speed_ceiling = 1.0f;
    animation.side_step = 1;
    riding = 0;
    engagement_flags = {};
    threat_source = kNone;
    engagement_value = 0;
    // An expired timer: his first think clears `engaged_by` and starts it again.
    engaged_timer.start = 0;
    engaged_timer.period = 0;
    if (path != nullptr) {
        conduct().clear_path(*this);
    }
    facts.role_code = 0;

    target.slot = kNone;
    target.kind = kNone;
    tracked_enemy = kNone;
    area_target.fill(-1.0f);
    defend_range = kDefendRange;

    scen_init_unit();
}

void soldier::scen_init_unit() {
    const std::int32_t unitClass = is_vehicle() ? 0 : facts.unit_class;
    const RV_GameSystem::UnitDataBase& units = RV_GameSystem::Unit_data_base;
    const bool known = unitClass >= 0 && unitClass < units.count;
    // A class outside the database must not index it: the soldier goes into battle unarmed.
    if (unitClass < 0) {
        QN_Util::DebugLog(QN_Util::String(
            "soldier::scen_init_unit (a) - facts.unit_class was less than zero! (used as an array index)"));
    } else if (!known) {
        QN_Util::DebugLog(QN_Util::String("soldier::scen_init_unit - facts.unit_class is past the unit database."));
    }

    forced_kind = kNone;
    forced_slot = kNone;
    preferred_slot = kNone;
    resupply_timer.period = 0;
    resupply_timer.Reset();
    posture_timer.period = static_cast<std::uint32_t>(QN_Util::CountedCRand()) % kPosturePhaseSpread;
    posture_timer.Reset();
    smoke_timer.period = static_cast<std::uint32_t>(QN_Util::CountedCRand()) % kSmokePhaseSpread;
    smoke_timer.Reset();

    for (auto& kinds : ammunition) {
        kinds.fill(0);
    }
    weapons.fill(kNone);
    if (known) {
        const RV_GameSystem::UnitRecord& row = units.records[at(unitClass)];
        const std::int32_t supply = supply_factor(object_maker().supply_of_side(identity.side));
        for (std::int32_t slot = 0; slot < kIssuedSlots && !is_vehicle(); ++slot) {
            for (std::int32_t kind = 0; kind < kAmmunitionKinds; ++kind) {
                const int column = full_load_column(slot, kind);
                std::int32_t amount = std::max(row[column], 0);
                if (amount >= 1) {
                    const std::int32_t first = QN_Util::CountedCRand();
                    amount = issued_ammunition(amount, supply, first, QN_Util::CountedCRand());
                }
                ammunition[at(slot)][at(kind)] = amount;
                unit_row[column] = amount;
                if (amount != 0 && slot < kCarriedSlots && preferred_slot == kNone) {
                    preferred_slot = slot;
                    target.slot = slot;
                    forced_slot = slot;
                    target.kind = kind;
                    forced_kind = kind;
                }
            }
        }
        for (std::int32_t slot = 0; slot < kCarriedSlots; ++slot) {
            const std::int32_t weaponRow = row[RV_GameSystem::unit_slot::kFirstWeapon + slot];
            if (weaponRow != kNone) {
                weapons[at(slot)] = new_weapon_instance(weaponRow, slot, identity.side, kNone, kNone, kNone);
            }
        }
        identity.unit_type_id = row[RV_GameSystem::unit_slot::kId];
    }
    weapons[at(kThrownSlot)] = kThrownItemsEntry;
    weapons[at(kBareHandsSlot)] = kBareHandsEntry;
    combat().choose_model_set(*this);
}

WeaponInstanceIndex soldier::new_weapon_instance(std::int32_t weaponRow, std::int32_t slot, Side /*side*/,
                                                 std::int32_t firstId, std::int32_t secondId, std::int32_t thirdId) {
    if (slot < 0 || slot >= kCarriedSlots) {
        return kNone;
    }
    const WeaponInstanceIndex index = object_maker().new_weapon_instance();
    weapon_instance* instance = weapon_instance_at(index);
    if (instance == nullptr) {
        QN_Util::DebugLog(QN_Util::String("A soldier's weapon could not be made: no weapon instance was free."));
        return kNone;
    }
    instance->reset(index);
    instance->weapon_row = weaponRow;
    instance->owner_soldier = identity.soldier_index;
    instance->owner_team = identity.team_index;
    instance->id = firstId;
    instance->team_record = secondId;
    instance->mount = thirdId;
    instance->set = slot;
    instance->flags =
        static_cast<std::uint8_t>((instance->flags & ~weapon_instance::kLoaded) | weapon_instance::kMounted);
    instance->loaded_kind = kNone;
    instance->previous_kind = kNone;
    auto& stock = ammunition[at(slot)];
    for (std::int32_t kind = 0; kind < kAmmunitionKinds; ++kind) {
        if (stock[at(kind)] > 0) {
            --stock[at(kind)];
            instance->loaded_kind = kind;
            instance->flags |= weapon_instance::kLoaded;
            instance->previous_kind = kind;
            instance->next_kind = kind;
            break;
        }
    }
    instance->loaded_rounds = weapon_value(weaponRow, weapon_column::kRoundsPerStockUnit);
    // Smoke (kind 3) is not counted towards running low.
    const std::int64_t counted = std::int64_t{stock[0]} + stock[1] + stock[2] + stock[4];
    instance->stock_estimate = static_cast<std::int32_t>(counted / 4);
    return index;
}

} // namespace battle
