#include "program/testmodes/BattleTestMode.h"

#include "ai/MapManager.h"
#include "battle/BattleCreation.h"
#include "battle/BattleTables.h"
#include "battle/Scenario.h"
#include "gamedata/Campaign.h"
#include "shell/base/SharedState.h"
#include "world/cover/CoverMap.h"

#include <cstdio>
#include <string>

namespace {

// Counts the battle's objects and frees the battle again.
void ReportAndFree() {
    const battle::scenario& made = *battle::scenario_instance;
    std::fprintf(stderr, "BattleTest: created %d groups, %d teams, %d soldiers, weather %d, cover map %d x %d\n",
                 made.group_count, made.team_count, made.soldier_count, made.weather, TheCoverMap.LineLength(),
                 TheCoverMap.LineCount());
    const RVI::CMapManager& maps = *RVI::theMapManager;
    std::fprintf(stderr, "BattleTest: strategic map %d x %d, victory points %d and %d\n", maps.GetColumns(),
                 maps.GetRows(), maps.GetVictoryPoints(0), maps.GetVictoryPoints(1));
    battle::free_battle();
    std::fprintf(stderr, "BattleTest: map manager %s\n", maps.IsActive() ? "active" : "shut down");
    std::fprintf(stderr, "BattleTest: freed, %s\n", battle::scenario_instance == nullptr ? "no battle" : "a battle");
}

class BattleTestScreen : public screens::InGameScreen {
public:
    void Load() override {
        InGameScreen::Load();
        if (tried_) {
            return;
        }
        tried_ = true;
        RV_GameSystem::CurrentCampaign =
            RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kBattleFile, false, name.c_str());
        if (RV_GameSystem::CurrentCampaign.Get() == nullptr) {
            std::fprintf(stderr, "BattleTest: no battle \"%s\"\n", name.c_str());
            return;
        }
        battle::create_battle_from_task_forces(0, 0);
        if (!shell::BattleCreated) {
            std::fprintf(stderr, "BattleTest: not created\n");
            return;
        }
        ReportAndFree();
    }

    std::string name;

private:
    bool tried_ = false;
};

BattleTestScreen battleTestScreen;

} // namespace

void EnterBattleTestMode(ProgramSetup& setup, const char* name) {
    battleTestScreen.name = name;
    setup.firstScreen = &battleTestScreen;
}
