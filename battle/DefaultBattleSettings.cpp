#include "battle/DefaultBattleSettings.h"

#include "battle/records/EnemySideTable.h"
#include "shell/base/SharedState.h"
#include "util/ParserClass.h"

#include <optional>

namespace battle {
namespace {

using QN_Util::ParserClass;
using QN_Util::ParserValue;
using QN_Util::String;

// The file names two entries of the enemy table; passes beyond them read nothing.
constexpr int kEnemyPasses = 2;
constexpr int kConsoleKeys = 100;
constexpr float kFiringBase = 6.0f;

std::optional<std::int32_t> IntValue(ParserClass& file, const String& key) {
    const ParserValue* value = file.GetValue(key);
    return value != nullptr ? std::optional(value->intValue) : std::nullopt;
}

void Update(std::optional<std::int32_t>& target, std::optional<std::int32_t> found) {
    if (found) {
        target = found;
    }
}

bool IsSide(std::int32_t side) {
    return side >= 0 && side < EnemySideTable::kSides;
}

// A key missing in a pass keeps the value of the pass before; before the first there is none but the starting enemy.
void ReadEnemyTable(ParserClass& file, EnemySideTable& enemies) {
    std::optional<std::int32_t> side;
    std::optional<std::int32_t> slot;
    std::optional<std::int32_t> enemy = IntValue(file, "NUM_ENEMY_ARRAY_LOOPS");
    for (int pass = 0; pass < kEnemyPasses; ++pass) {
        const String number = String::FromInt(pass);
        Update(side, IntValue(file, "WHICH_SIDE_" + number));
        Update(slot, IntValue(file, "FIRST_ENEMY_SLOT_" + number));
        Update(enemy, IntValue(file, "THE_ENEMY_" + number));
        if (side && slot && enemy && IsSide(*enemy)) {
            enemies.Set(*side, *slot, *enemy);
        }
    }
}

void ReadConsoleLines(ParserClass& file) {
    for (int i = 0; i < kConsoleKeys; ++i) {
        const ParserValue* line = file.GetValue("CONSOLE" + String::FromInt(i));
        if (line == nullptr || !shell::CustomBattleConsoleLines.Add(line->text.ToChars())) {
            return;
        }
    }
}

} // namespace

DefaultBattleSettings read_default_battle_settings(std::int32_t firing_setting, bool file_from_peer,
                                                   EnemySideTable& enemies) {
    shell::CustomBattleConsoleLines.Clear();
    if (file_from_peer) {
        shell::CustomBattleConsoleLines.MarkFromPeer();
    }
    ParserClass file;
    file.ParseFile(kDefaultSettingsFile);
    // The format's version keys are read by nobody: only the sections that carry settings are looked up.
    if (file.SetKey("END_STUFF")) {
        ReadEnemyTable(file, enemies);
        ReadConsoleLines(file);
    }
    DefaultBattleSettings settings;
    settings.default_file_loaded = 1;
    settings.firing_modifier = static_cast<float>(firing_setting) - kFiringBase;
    return settings;
}

} // namespace battle
