#include "program/testmodes/BattleTestMode.h"

#include "program/testmodes/WorldTestMode.h"

#include "ai/MapManager.h"
#include "battle/BattleCreation.h"
#include "battle/BattleTables.h"
#include "battle/Scenario.h"
#include "gamedata/Campaign.h"
#include "shell/base/SharedState.h"
#include "world/cover/CoverMap.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Counts the battle's objects.
void Report() {
    const battle::scenario& made = *battle::scenario_instance;
    std::fprintf(stderr, "BattleTest: created %d groups, %d teams, %d soldiers, weather %d, cover map %d x %d\n",
                 made.group_count, made.team_count, made.soldier_count, made.weather, TheCoverMap.LineLength(),
                 TheCoverMap.LineCount());
    const RVI::CMapManager& maps = *RVI::theMapManager;
    std::fprintf(stderr, "BattleTest: strategic map %d x %d, victory points %d and %d\n", maps.GetColumns(),
                 maps.GetRows(), maps.GetVictoryPoints(0), maps.GetVictoryPoints(1));
}

void Free() {
    battle::free_battle();
    std::fprintf(stderr, "BattleTest: map manager %s\n", RVI::theMapManager->IsActive() ? "active" : "shut down");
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
        Report();
        if (keptFrames > 0) {
            // The battle's own camera start is not placed yet: the world test's view shows the battle.
            PlaceTestCamera();
            shown_ = 0;
        } else {
            Free();
        }
    }

    void Render() override {
        InGameScreen::Render();
        if (shown_ < 0 || ++shown_ < keptFrames) {
            return;
        }
        std::fprintf(stderr, "BattleTest: shown %d frames\n", shown_);
        shown_ = -1;
        Free();
    }

    std::string name;
    // How many frames the battle stays on the screen before it is freed (TAVO_TEST_BATTLE_FRAMES; none by default).
    std::int32_t keptFrames = 0;

private:
    bool tried_ = false;
    // Frames drawn since the battle was made; -1 while there is none to show.
    std::int32_t shown_ = -1;
};

BattleTestScreen battleTestScreen;

} // namespace

void EnterBattleTestMode(ProgramSetup& setup, const char* name) {
    battleTestScreen.name = name;
    if (const char* frames = std::getenv("TAVO_TEST_BATTLE_FRAMES")) {
        battleTestScreen.keptFrames = std::atoi(frames);
    }
    setup.firstScreen = &battleTestScreen;
}
