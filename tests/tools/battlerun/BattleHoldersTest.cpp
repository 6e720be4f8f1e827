#include "program/BattleHolders.h"
#include "tools/battlerun/HeadlessGame.h"

#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace battlerun {
namespace {

// The runner's game fills every holder the simulation reaches while its battle runs, and leaves none filled once it
// has stopped: a holder still filled then would point at an object that is gone.
TEST(BattleHoldersTest, TheRunnersBattleFillsTheSimulationsHoldersAndItsStopEmptiesThem) {
    auto game = std::make_unique<HeadlessGame>();
    std::string message;
    ASSERT_TRUE(game->Start(testsupport::ProgramDataSet(), message)) << message;
    ASSERT_TRUE(game->CreateBattle("Hill 108 Small", message)) << message;
    game->FinishStep();
    for (int step = 0; step < 10; ++step) {
        game->Step();
    }
    EXPECT_EQ(UnfilledBattleHolders(false), "");

    game.reset();
    for (const BattleHolder& holder : BattleHolders()) {
        EXPECT_FALSE(holder.filled) << holder.name;
    }
}

} // namespace
} // namespace battlerun
