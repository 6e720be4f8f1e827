#pragma once

#include "util/String.h"

#include <string>

namespace battle {

class scenario;

// The custom battle files the console's "save_scen" writes: a skeleton of the running battle (its counts, its world
// and the standard enemy settings) in "game\save\custombattles\".
inline constexpr const char* kCustomBattleFolder = "game\\save\\custombattles\\";

// Writes the loaded battle as "game\save\custombattles\<name>.btl", naming the current campaign's world. False,
// writing nothing, when the name is not a plain file name, when there is no battle or world, or when the file cannot
// be written.
bool save_custom_battle(const std::string& name);
// The same for a given battle and world file ("models\world\<name>.wld").
bool save_custom_battle(const std::string& name, const scenario& battle, const QN_Util::String& world_file);

// The group and team sections of the custom battle format, which no writer of the game emits: per group of the
// battle's list "[GROUP_<index>] ", its centre (recomputed) as "DEPLOYPOS  = <x y z> " and its type id as
// "UNIQUE_ID  = <id> ", then an empty line; per team the same with "[TEAM_" and the type of the team's group.
std::string group_sections(scenario& battle);
std::string team_sections(const scenario& battle);

// "game\save\custombattles\<name>" for a plain file name; empty for any other.
QN_Util::String custom_battle_file(const std::string& name);
// The path a plain name is saved under: ".btl" is added unless the name already ends in it; empty for a name that
// is not plain.
QN_Util::String custom_battle_path(const std::string& name);

} // namespace battle
