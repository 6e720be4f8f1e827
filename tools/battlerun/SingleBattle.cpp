#include "tools/battlerun/SingleBattle.h"

#include "ai/PlayerManager.h"
#include "gamedata/Battle.h"
#include "gamedata/Campaign.h"
#include "gamedata/ScenarioPaths.h"
#include "platform/fs/FileSystem.h"
#include "screens/BattleRoad.h"
#include "shell/base/SharedState.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <cstdio>

namespace battlerun {
namespace {

// Why the battle of that name did not load: a missing file is no battle at all, a file that is there is damaged.
std::string WhyNotLoaded(const std::string& name) {
    const QN_Util::String entry(name.c_str());
    const QN_Util::String path = RV_GameSystem::BattleEntryPath(false, entry);
    if (!RV_GameSystem::IsPlainEntryName(entry) || !platform::fs::FileExists(path.ToChars())) {
        return "no battle \"" + name + "\"";
    }
    std::string fault = RV_GameSystem::Battle::LoadFault(path, RV_GameSystem::kBattleFile);
    if (fault.empty()) {
        fault = "it does not load";
    }
    return "the battle file " + std::string(path.ToChars()) + " cannot be played: " + fault;
}

// What the battle file at the path is played otherwise than written, a line each, in the words the game writes to its
// log.
void WarnOfBattleFile(const QN_Util::String& path, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "tavo-battlerun: warning: the battle file %s: %s\n", path.ToChars(), warning.c_str());
    }
}

// What a person's slot fields: the force named for it, or without one the battle file's list of its side. Empty, with
// the chosen list filled, or the fault of a group of no known type.
std::string ChooseForce(std::int32_t slot, const std::vector<ScriptedForce>& bought, RVI::GroupList& chosen) {
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    const auto named =
        std::find_if(bought.begin(), bought.end(), [&](const ScriptedForce& force) { return force.player == slot; });
    if (named == bought.end()) {
        chosen.Assign(RV_GameSystem::CurrentCampaign->GetGroupList(players.GetPlayerSide(slot)));
        return {};
    }
    chosen.Clear();
    for (const battle::BoughtGroups& groups : named->groups) {
        for (std::int32_t n = 0; n < groups.count; ++n) {
            if (!chosen.AddGroup(groups.row)) {
                return "player " + std::to_string(slot) + "'s force names group type " + std::to_string(groups.row) +
                       ", which the group database lacks";
            }
        }
    }
    return {};
}

} // namespace

std::string MissingWorld() {
    const std::string world = RV_GameSystem::CurrentCampaign->GetWorldFilePath().ToChars();
    return platform::fs::FileExists(world) ? "" : "its world " + world + " is missing";
}

bool CreateSingleBattle(const std::string& name, std::string& message, const std::vector<ScriptedForce>& bought) {
    if (!screens::MakeBattleCurrent(QN_Util::String(name.c_str()))) {
        message = WhyNotLoaded(name);
        return false;
    }
    const QN_Util::RefPtr<RV_GameSystem::Battle> battle(RV_GameSystem::CurrentCampaign->GetCurrentBattle());
    const QN_Util::String path = battle->GetFileName();
    WarnOfBattleFile(path, battle->GetLoadWarnings());
    message = MissingWorld();
    if (!message.empty()) {
        message = "the battle \"" + name + "\" cannot be played: " + message;
        return false;
    }
    // The forces go to the battle as the purchase's Next hands them on, built from the seed the run gave the
    // generators, as the purchase builds from the seed it kept. The computer's slots buy their own in the build.
    screens::TaskForces forces = screens::CopyFromPlayers(screens::kNoSlotSkipped);
    for (std::int32_t slot = 0; static_cast<std::size_t>(slot) < forces.chosen.size(); ++slot) {
        if (RVI::thePlayerManager->IsComputerSlot(slot)) {
            continue;
        }
        message = ChooseForce(slot, bought, forces.chosen[static_cast<std::size_t>(slot)]);
        if (!message.empty()) {
            return false;
        }
    }
    screens::CreateBattleFromForces(forces, QN_Util::LastCRandSeed);
    if (!shell::BattleCreated) {
        message = "the battle \"" + name + "\" was not created";
        return false;
    }
    // What the set-up found only on the loaded map.
    WarnOfBattleFile(path, battle->GetSetUpWarnings());
    return true;
}

} // namespace battlerun
