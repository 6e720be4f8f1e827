// Reads arbitrary bytes as a saved game through the game's three readers (mission selection's campaign and game
// choice, the strategic map's players, the next battle's carried groups), then saves the game they made. A save that
// fails leaves the earlier file whole; one that succeeds reads back through the same readers to the same game.
#include "ai/PlayerManager.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "screens/SavedGame.h"
#include "util/FileBytes.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/FuzzDataSet.h"
#include "tests/gamedata/support/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr const char* kInput = "game\\save\\operations\\fuzz.sav";
constexpr const char* kAgain = "game\\save\\operations\\again.sav";

struct Game {
    bool campaign = false;
    bool options = false;
    std::int32_t players = 0;
    int groups = 0;
};

// Every reader over the file; what they find becomes the running game.
Game ReadGame(const char* path) {
    Game game;
    QN_Util::ObjectStream stream;
    stream.LoadFile(path);
    RV_GameSystem::CurrentCampaign = RV_GameSystem::FindCampaignInStream(stream);
    game.campaign = RV_GameSystem::CurrentCampaign.Get() != nullptr;
    game.options = QN_AI::TheOptions.Get()->CopyFromStream(stream);
    game.players = RVI::thePlayerManager->ReadPlayers(path);
    battle::scenario& state = *battle::scenario_instance;
    battle::release_carried_groups(state.carry_over_groups);
    state.carry_over_groups = battle::read_carried_groups(stream);
    for (const battle::full_group* group = state.carry_over_groups; group != nullptr; group = group->next_in_battle) {
        ++game.groups;
    }
    return game;
}

bool Write(const char* path, std::span<const std::uint8_t> bytes) {
    return QN_Util::ReplaceFileBytes(path, bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    gamedatatest::WriteFuzzDataSet({"game/save/operations/fuzz.sav", "game/save/operations/again.sav"});
    static QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC);
    if (!QN_AI::TheOptions.Install(*options) || RVI::thePlayerManager == nullptr) {
        std::abort();
    }
    battle::install_scenario(new battle::scenario());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RVI::thePlayerManager->CreatePlayers();
    if (!Write(kInput, {data, size})) {
        std::abort();
    }
    const Game read = ReadGame(kInput);
    const std::vector<std::uint8_t> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    if (!Write(kAgain, earlier)) {
        std::abort();
    }
    if (!screens::SaveCurrentGame(kAgain)) {
        if (QN_Util::ReadFileBytes(kAgain) != earlier) {
            std::abort();
        }
    } else {
        const Game again = ReadGame(kAgain);
        // The slots were taken whole from the file or kept; either way the save holds both.
        if (again.campaign != read.campaign || !again.options || again.players != RVI::CPlayerManager::kSlots ||
            again.groups != read.groups) {
            std::abort();
        }
    }
    battle::release_carried_groups(battle::scenario_instance->carry_over_groups);
    battle::scenario_instance->carry_over_groups = nullptr;
    RV_GameSystem::CurrentCampaign.Reset();
    return 0;
}
