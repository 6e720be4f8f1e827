/*
 * Fills the scenario's supply, weather, linked battles and support counts from parsed key files.
 * Each reader selects a section and then looks up its keys, many of them numbered by slot, and a
 * missing section or key is not an error. Supply and links are reset before reading, so nothing of
 * an earlier scenario remains in them.
 */
#include "battle/records/ForceManagers.h"
#include "battle/records/Scenario.h"
#include "gamedata/MiniData.h"
#include "gamedata/NumberedKeys.h"
#include "util/ParserClass.h"

#include <algorithm>
#include <array>

namespace battle {
namespace {

constexpr std::int32_t kDefaultSupply = 1;
constexpr std::int32_t kBestSupply = 0;
constexpr std::int32_t kNoSupply = 3;
constexpr std::array<const char*, 2> kSupportSections{"SUPPORT_LIST_0", "SUPPORT_LIST_1"};

// Only statuses 0-3 have supply factors and vehicle supply levels; a file's 7 would otherwise index past them.
std::int32_t held_supply(std::int32_t status) {
    return std::clamp(status, kBestSupply, kNoSupply);
}

} // namespace

// The defaults are set before the file is tested, so even a failed load leaves a usable status in
// each slot. Only an unloaded file answers false.
bool scenario::read_battle_settings(QN_Util::ParserClass& file) {
    supply_status.fill(kDefaultSupply);
    if (!file.IsLoaded()) {
        return false;
    }
    if (!file.SetKey("MISCELLANEOUS")) {
        return true;
    }
    // The common status must come first, because a slot's own key overrides it. With a common 2
    // and an own 7 for slot 1, slot 1 gets 3 after clamping and the others keep 2.
    if (const QN_Util::ParserValue* common = file.GetValue("SUPPLY_STATUS")) {
        supply_status.fill(held_supply(common->intValue));
    }
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
        if (const QN_Util::ParserValue* own = file.GetValue(RV_GameSystem::NumberedName("SUPPLY_STATUS_", slot))) {
            supply_status[static_cast<std::size_t>(slot)] = held_supply(own->intValue);
        }
    }
    if (const QN_Util::ParserValue* value = file.GetValue("WEATHER")) {
        weather = value->intValue;
        // The range test guards the table lookup: a number outside it is still stored as the
        // weather, but the current value stays as it was.
        if (weather >= 0 && weather < RV_GameSystem::kWeatherCount) {
            current_weather_value = RV_GameSystem::WeatherValues[static_cast<std::size_t>(weather)];
        }
    }
    return true;
}

bool scenario::read_linked_battles(QN_Util::ParserClass& file) {
    for (QN_Util::String& name : linked_battles) {
        name = QN_Util::String();
    }
    if (!file.SetKey("LINKS")) {
        return true;
    }
    for (int k = 0; k < kLinkedBattles; ++k) {
        const QN_Util::ParserValue* value = file.GetValue(RV_GameSystem::NumberedName("SCENARIO_", k));
        if (value != nullptr && !value->text.IsEmpty()) {
            linked_battles[static_cast<std::size_t>(k)] = value->text;
        }
    }
    return true;
}

bool scenario::read_support_lists(QN_Util::ParserClass& file) {
    if (!file.IsLoaded()) {
        return true;
    }
    ForceManagers& players = force_managers();
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
        // The section follows the side and not the slot, so two slots on one side get equal
        // counts. A slot on neither side 0 nor side 1 keeps the counts it had.
        const Side side = players.side_of_slot(slot);
        if (side < 0 || side >= static_cast<Side>(kSupportSections.size())) {
            continue;
        }
        auto& counts = support_counts[static_cast<std::size_t>(slot)];
        const bool found = file.SetKey(kSupportSections[static_cast<std::size_t>(side)]);
        for (int k = 0; k < kSupportSlots; ++k) {
            // A missing section is treated like missing keys: the counts become 0 instead of
            // staying from before.
            const QN_Util::ParserValue* value =
                found ? file.GetValue(RV_GameSystem::NumberedName("SUPPORT_", k)) : nullptr;
            counts[static_cast<std::size_t>(k)] = value != nullptr ? value->intValue : 0;
        }
    }
    return true;
}

} // namespace battle
