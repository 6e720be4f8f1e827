#pragma once

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/screens/support/ScreenRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace screens::test {

// The road's map screens in the default data set: the options, the player manager with its two slots of single
// play, and the window stack.
class StrategicTest : public gamedatatest::ScenarioFolderTest {
protected:
    // The operation the tests write.
    static constexpr const char* kOperation = "game\\operations\\Results.op";

    StrategicTest() {
        players_.CreatePlayers();
        players_.SetupSinglePlayer();
    }
    ~StrategicTest() override {
        rig_.stack.CloseAll();
        players_.ClearPlayers();
        RV_GameSystem::CurrentCampaign.Reset();
        shell::ScreenState = 0;
    }

    void MakeCurrent(const char* path, std::int32_t gameType) {
        switch (gameType) {
            case RV_GameSystem::kBattleFile:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::LoadFromBattle(path, gameType);
                break;
            case RV_GameSystem::kOperationFile:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::LoadFromOperation(path, gameType);
                break;
            default:
                RV_GameSystem::CurrentCampaign = RV_GameSystem::Campaign::Load(path, gameType);
                break;
        }
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    }
    // An operation fought on the worlds in turn, each battle leading to the next, with a result level for each of the
    // first battles: the next battle is the one to come.
    void MakeOperation(const std::vector<std::string>& worlds, const std::vector<std::int32_t>& levels) {
        std::vector<datakit::OperationBattleSample> battles;
        for (std::size_t k = 0; k < worlds.size(); ++k) {
            datakit::BattleSample battle = datakit::SampleBattle(worlds[k] + " Fight", 2);
            battle.worldFile = "models\\world\\" + worlds[k] + ".wld";
            const auto next = static_cast<std::int32_t>(k) + 1;
            battles.push_back({WriteBattle(battle.name, battle), {next, next, next, next, next}});
        }
        battles.back().links = {-1, -1, -1, -1, -1};
        WriteScenario(kOperation, datakit::OperationFile(battles));
        MakeCurrent(kOperation, RV_GameSystem::kOperationFile);
        for (const std::int32_t level : levels) {
            RV_GameSystem::CurrentCampaign->Advance(level);
        }
    }
    // An operation after three battles: an Allied major victory on key 3, a draw on key 7 and an Axis major victory
    // on key 12, the fourth battle (key 9) to come.
    void MakeOperationAfterThreeBattles() {
        MakeOperation({"Aurvers", "Colleville", "Hill 314", "Hill 108"}, {0, 2, 4});
    }
    // Mission selection's stand-in stays put without the battle it takes the road to.
    void KeepMissionSelectionStill() const {
        std::filesystem::remove(std::filesystem::path(fixture_.Path()) / "game/battles/hill 108 small.btl");
    }
    void Open(shell::GameWindowClass& screen, std::int32_t fromState) {
        shell::ScreenState = fromState;
        rig_.stack.CloseAll();
        rig_.stack.Open(&screen, 0);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    // The program's own manager, which the screens reach.
    RVI::CPlayerManager& players_ = *RVI::thePlayerManager;
    ScreenRig rig_;
};

} // namespace screens::test
