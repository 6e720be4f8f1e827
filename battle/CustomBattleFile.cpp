/*
 * Builds a text skeleton of a battle and writes it under the custom battle folder. The save that
 * takes only a name supplies the running battle and the current campaign's world to the fuller
 * one, which checks the name and then the world, composes the whole text in memory and only then
 * replaces the file. The path functions answer a refused name with an empty string, and each
 * caller has to test for that before using the path.
 */
#include "battle/CustomBattleFile.h"

#include "battle/records/BattleLog.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Team.h"
#include "gamedata/Campaign.h"
#include "gamedata/ScenarioPaths.h"
#include "util/ErrorBox.h"
#include "util/FileBytes.h"
#include "util/FileUtilities.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

namespace battle {
namespace {

constexpr std::u16string_view kBattleExtension = u".btl";
// Nobody compares it; it marks the file as one of ours.
constexpr const char* kFileCheck = "FILECHECK = 27183";

// The enemy settings of every custom battle: side 0 fights side 1 and side 1 side 0, as "default.ext" has them.
constexpr std::array<const char*, 8> kEndStuffLines = {
    "[END_STUFF]",     "NUM_ENEMY_ARRAY_LOOPS = 2", "WHICH_SIDE_0 = 0",       "FIRST_ENEMY_SLOT_0 = 0",
    "THE_ENEMY_0 = 1", "WHICH_SIDE_1 = 1",          "FIRST_ENEMY_SLOT_1 = 0", "THE_ENEMY_1 = 0",
};

bool EndsWithBattleExtension(const std::u16string& name) {
    // The sizes are unsigned, so a name shorter than the extension must leave here: the
    // subtraction below would wrap to a huge start position.
    if (name.size() < kBattleExtension.size()) {
        return false;
    }
    // Only the last four characters are lowered for the comparison, so "Raid.BTL" counts as having
    // the extension while the name keeps its spelling.
    const QN_Util::String tail(name.substr(name.size() - kBattleExtension.size()));
    return tail.ToLower().Text() == kBattleExtension;
}

std::string CountLine(const char* key, std::int32_t value) {
    return std::string(key) + " = " + std::to_string(value) + " \n";
}

// Each line ends in one blank and a line feed, as the parser has always been given them.
std::string CustomBattleText(const scenario& battle, const std::string& worldFile) {
    std::string text = "[General] \nZUNOLOAD = 1 \nVERSION = 1 \n";
    // The three counts come from the battle's own fields, not from walking its lists.
    text += CountLine("NUMGROUPS", battle.group_count);
    text += CountLine("NUMTEAMS", battle.team_count);
    text += CountLine("NUMUNITS", battle.soldier_count);
    text += "\n[Environment] \nWORLDFILE = \"" + worldFile + "\" \n\n";
    for (const char* line : kEndStuffLines) {
        text += std::string(line) + " \n";
    }
    text += "\n[END] \n";
    text += std::string(kFileCheck) + " \n";
    return text;
}

// C's "%f", in any locale.
std::string Fixed(float value) {
    // The longest finite float needs a sign, 39 digits, the point and 6 decimals, 47 characters in
    // all, so 64 always hold it. No terminating zero is written, which is why the length is taken
    // from result.ptr.
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 6);
    return std::string(text.data(), result.ptr);
}

// The head brings the opening bracket and the index is closed here: "[GROUP_" with index 3 becomes
// "[GROUP_3]".
std::string Section(const char* head, std::int32_t index, const engine::Vector3& position, std::int32_t typeId) {
    return std::string(head) + std::to_string(index) + "] \n" + "DEPLOYPOS  = <" + Fixed(position.x) + " " +
           Fixed(position.y) + " " + Fixed(position.z) + "> \n" + "UNIQUE_ID  = " + std::to_string(typeId) + " \n\n";
}

} // namespace

std::string group_sections(scenario& battle) {
    std::string text;
    for (full_group* group = battle.group_list; group != nullptr; group = group->next_in_battle) {
        // Recomputing the centre changes the group, which is why this function takes the battle as
        // non-const and team_sections does not.
        group->compute_centre();
        text += Section("[GROUP_", group->group_index, group->centre, group->type_id);
    }
    return text;
}

std::string team_sections(const scenario& battle) {
    std::string text;
    for (const team* member = battle.team_list; member != nullptr; member = member->next_in_battle) {
        const full_group* group = member->group();
        // A team without a group still gets its section, with kNone as its id.
        text += Section("[TEAM_", member->team_index, member->position, group != nullptr ? group->type_id : kNone);
    }
    return text;
}

QN_Util::String custom_battle_file(const std::string& name) {
    const QN_Util::String plain(name.c_str());
    // The zero is looked for in the std::string because the conversion from c_str() stops at it:
    // "raid", a zero and "x" would otherwise pass as the plain name "raid".
    if (name.find('\0') != std::string::npos || !RV_GameSystem::IsPlainEntryName(plain)) {
        return {};
    }
    return QN_Util::String(kCustomBattleFolder) + plain;
}

QN_Util::String custom_battle_path(const std::string& name) {
    const QN_Util::String path = custom_battle_file(name);
    // A refused name must stay empty here. With the extension added it would be a non-empty path,
    // and the save's test for an empty one would let it through. "raid" becomes "raid.btl" in the
    // folder, and "raid.btl" stays as it is.
    if (path.IsEmpty() || EndsWithBattleExtension(path.Text())) {
        return path;
    }
    return path + QN_Util::String(kBattleExtension.data());
}

bool save_custom_battle(const std::string& name, const scenario& battle, const QN_Util::String& world_file) {
    const QN_Util::String path = custom_battle_path(name);
    if (path.IsEmpty()) {
        BattleLog("Custom battle not saved: not a plain file name: " + name);
        return false;
    }
    // The file is loaded as a battle again: its world must be one the battle loader accepts, as one quoted text.
    if (!RV_GameSystem::IsDefinitionPath(world_file, RV_GameSystem::DefinitionFile::World) ||
        world_file.Text().find_first_of(u"\"\r\n") != std::u16string::npos) {
        BattleLog(std::string("Custom battle not saved: no world file: ") + world_file.ToChars());
        return false;
    }
    const std::string text = CustomBattleText(battle, world_file.ToChars());
    // A file of that name stays as it was unless the new one was written whole.
    platform::fs::CreateFolders(kCustomBattleFolder);
    if (!QN_Util::ReplaceFileBytes(path.ToChars(),
                                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        QN_Util::ShowErrorBox(QN_Util::FileMessage("Unable to open ", path.ToChars()));
        return false;
    }
    return true;
}

bool save_custom_battle(const std::string& name) {
    const scenario* battle = scenario_instance;
    if (battle == nullptr) {
        BattleLog("Custom battle not saved: no battle");
        return false;
    }
    const QN_Util::RefPtr<RV_GameSystem::Campaign>& campaign = RV_GameSystem::CurrentCampaign;
    // Without a campaign the world path is empty, and refusing it is left to the world check of
    // the other overload.
    return save_custom_battle(name, *battle, campaign ? campaign->GetWorldFilePath() : QN_Util::String());
}

} // namespace battle
