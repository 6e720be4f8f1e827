#pragma once

#include <cstdint>

namespace battle {

class EnemySideTable;

// The default battle settings file, read as the last step of every battle set-up.
inline constexpr const char* kDefaultSettingsFile = "game\\battles\\default.ext";

// What the step leaves for the set-up store.
struct DefaultBattleSettings {
    // 1 once the step has run, whatever the file held.
    std::uint8_t default_file_loaded = 0;
    // The options' firing setting (0-9) minus 6, for the hit chances.
    float firing_modifier = 0.0f;
};

// Reads "default.ext": each entry of the enemy table it names goes into `enemies` (an entry whose side,
// slot or enemy lies outside the table, or that the file leaves without a value, is skipped), and its CONSOLE lines
// refill `shell::CustomBattleConsoleLines` from empty (lines past the table's end are dropped). Lines of a file that
// came from the other player are marked so, and never run. A missing file or key changes nothing it would have set.
DefaultBattleSettings read_default_battle_settings(std::int32_t firing_setting, bool file_from_peer,
                                                   EnemySideTable& enemies);

} // namespace battle
