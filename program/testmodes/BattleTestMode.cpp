#include "program/testmodes/BattleTestMode.h"

#include "program/testmodes/ShownBattleScreen.h"
#include "program/testmodes/WorldTestMode.h"

#include "ai/MapManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "net/NetManager.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/ScriptedBattle.h"
#include "tools/battlerun/SingleBattle.h"
#include "world/cover/CoverMap.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

bool CreateNamedBattle(const std::string& name, const std::vector<battlerun::ScriptedForce>& bought = {}) {
    std::string message;
    if (!battlerun::CreateSingleBattle(name, message, bought)) {
        std::fprintf(stderr, "BattleTest: %s\n", message.c_str());
        return false;
    }
    return true;
}

// The variable's number, or the fallback when it is not set; false when it is set to anything else.
bool RunNumber(const char* variable, std::int64_t fallback, std::int64_t least, std::int64_t most,
               std::int64_t& value) {
    const char* text = std::getenv(variable);
    value = fallback;
    if (text == nullptr || battlerun::ReadRunNumber(text, least, most, value)) {
        return true;
    }
    std::fprintf(stderr, "BattleTest: %s is no number from %lld to %lld\n", variable, static_cast<long long>(least),
                 static_cast<long long>(most));
    return false;
}

// The order file's run, or null (with the reason logged) when the file or a number is bad.
std::unique_ptr<battlerun::ScriptedBattle> ScriptedRun(const char* path) {
    constexpr std::int64_t kMostSteps = 10'000'000;
    constexpr std::int64_t kLargestSeed = 0xFFFFFFFF;
    const battlerun::RunPlan defaults;
    std::int64_t steps = 0;
    std::int64_t every = 0;
    std::int64_t seed = 0;
    if (!RunNumber("TAVO_TEST_STEPS", defaults.steps, 1, kMostSteps, steps) ||
        !RunNumber("TAVO_TEST_EVERY", defaults.every, 1, kMostSteps, every) ||
        !RunNumber("TAVO_TEST_SEED", defaults.seed, 0, kLargestSeed, seed)) {
        return nullptr;
    }
    battlerun::OrderScript script;
    std::string message;
    if (!battlerun::ReadOrderScript(path, script, message)) {
        std::fprintf(stderr, "BattleTest: %s\n", message.c_str());
        return nullptr;
    }
    const battlerun::RunPlan plan{static_cast<std::int32_t>(steps), static_cast<std::int32_t>(every),
                                  static_cast<std::uint32_t>(seed)};
    return std::make_unique<battlerun::ScriptedBattle>(
        std::move(script), plan, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

class BattleTestScreen : public ShownBattleScreen {
public:
    void Load() override {
        ShownBattleScreen::Load();
        if (tried_ || !orders.empty()) {
            return;
        }
        tried_ = true;
        if (!CreateNamedBattle(name)) {
            return;
        }
        Report();
        if (keptFrames > 0) {
            // The world test's view over the hill, in place of the battle's start over the map's middle.
            PlaceTestCamera();
            shown_ = 0;
        } else {
            Free();
        }
    }

    // A window closed while the order file still plays ends the run here, while the net manager it hooks into
    // still exists.
    void Unload() override {
        run_.reset();
        InGameScreen::Unload();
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

    // A scripted battle is made inside the game's loop, at its first step, so that the loop's steps drive it from
    // its creation on as the runner's do.
    void Update(float step) override {
        ShownBattleScreen::Update(step);
        if (orders.empty()) {
            return;
        }
        if (!tried_) {
            tried_ = true;
            run_ = ScriptedRun(orders.c_str());
            if (!run_) {
                return;
            }
            run_->SeedGenerators();
            if (!CreateNamedBattle(name, run_->Script().forces) || QN_Net::TheNetManager == nullptr) {
                run_.reset();
                return;
            }
            run_->Begin(*QN_Net::TheNetManager);
            if (keptFrames > 0) {
                PlaceTestCamera();
            }
            return;
        }
        if (run_ && run_->Done()) {
            run_.reset();
            std::fprintf(stderr, "BattleTest: played the order file\n");
            Report();
            Free();
        }
    }

    std::string name;
    std::string orders;
    // How many frames the battle stays on the screen before it is freed (TAVO_TEST_BATTLE_FRAMES; none by default).
    // A played order file is seen from the same camera when this is set, until the file's steps end.
    std::int32_t keptFrames = 0;

private:
    bool tried_ = false;
    // Frames drawn since the battle was made; -1 while there is none to show.
    std::int32_t shown_ = -1;
    std::unique_ptr<battlerun::ScriptedBattle> run_;
};

BattleTestScreen battleTestScreen;

} // namespace

void EnterBattleTestMode(ProgramSetup& setup, const char* name) {
    battleTestScreen.name = name;
    const char* orders = std::getenv("TAVO_TEST_ORDERS");
    battleTestScreen.orders = orders != nullptr ? orders : "";
    if (const char* frames = std::getenv("TAVO_TEST_BATTLE_FRAMES")) {
        battleTestScreen.keptFrames = std::atoi(frames);
    }
    setup.firstScreen = &battleTestScreen;
}
