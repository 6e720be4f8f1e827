#include "tools/battlerun/SingleBattle.h"

#include "gamedata/Battle.h"
#include "gamedata/Campaign.h"
#include "gamedata/ScenarioPaths.h"
#include "platform/fs/FileSystem.h"
#include "screens/BattleRoad.h"
#include "shell/base/SharedState.h"
#include "util/RandomDraws.h"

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

// Why a loaded battle was not created: what the set-up needs first is its world.
std::string WhyNotCreated(const std::string& name) {
    const std::string world = RV_GameSystem::CurrentCampaign->GetWorldFilePath().ToChars();
    const std::string why = platform::fs::FileExists(world) ? "" : ": its world " + world + " is missing";
    return "the battle \"" + name + "\" was not created" + why;
}

} // namespace

bool CreateSingleBattle(const std::string& name, std::string& message) {
    if (!screens::MakeBattleCurrent(QN_Util::String(name.c_str()))) {
        message = WhyNotLoaded(name);
        return false;
    }
    // Nothing bought: the forces go to the battle as the players received them, as the purchase's Next hands them on,
    // built from the seed the run gave the generators, as the purchase builds from the seed it kept.
    screens::TaskForces forces = screens::CopyFromPlayers(screens::kNoSlotSkipped);
    screens::CreateBattleFromForces(forces, QN_Util::LastCRandSeed);
    if (!shell::BattleCreated) {
        message = WhyNotCreated(name);
        return false;
    }
    return true;
}

} // namespace battlerun
