#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/BattleLimits.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/Operation.h"
#include "net/NetManager.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "tools/battlerun/HeadlessGame.h"
#include "util/RandomDraws.h"

#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace battlerun {
namespace {

using screens::TaskForceScreen;
using screens::taskForceScreen;

constexpr int kMostPasses = 200;
// Next, which the strategic map and the purchase have in one place; the purchase's list of groups on offer.
constexpr std::int32_t kNextX = 710;
constexpr std::int32_t kNextY = 686;
constexpr std::int32_t kAvailableX = 400;
constexpr std::int32_t kHuman = 0;
constexpr std::int32_t kAxis = 1;
// The seed the machine started with.
constexpr std::uint32_t kStartSeed = 1944;
constexpr const char* kSquad = "Rifle Squad";
constexpr const char* kSaveName = "the ford";
// The operation's second battle, where an Allied victory at the ford leads.
constexpr std::int32_t kOrchard = 1;

// The men of a squad as its battle fields them: their names and the rounds issued to each, slot by slot and kind by
// kind.
struct Men {
    std::vector<std::string> names;
    std::vector<std::int32_t> rounds;
};

// How the squad bought for the ford is lost there, its side beaten: killed to the last man, or surrendered with every
// man fit.
enum class Loss { Killed, Surrendered };

// The person's squad of the battle built last.
battle::full_group* Squad() {
    for (battle::GroupIndex index = 0; index < battle::scenario_instance->group_count; ++index) {
        battle::full_group* group = battle::group_at(index);
        if (group->player_slot == kHuman &&
            std::string(RV_GameSystem::GroupDatabase::GetName(group->type_index).ToChars()) == kSquad) {
            return group;
        }
    }
    return nullptr;
}

Men MenOf(const battle::full_group& squad) {
    Men men;
    for (const battle::soldier* man = squad.first_soldier; man != nullptr; man = man->next_in_group) {
        men.names.push_back(man->name());
        for (const auto& slot : man->ammunition) {
            men.rounds.insert(men.rounds.end(), slot.begin(), slot.end());
        }
    }
    return men;
}

std::size_t SharedNames(const Men& one, const Men& other) {
    return static_cast<std::size_t>(std::count_if(one.names.begin(), one.names.end(), [&other](const std::string& n) {
        return std::find(other.names.begin(), other.names.end(), n) != other.names.end();
    }));
}

// Single play of the kit's operation "The Ford" as the Axis, in the game without a window, through its screens: the
// strategic map, the purchase, the battle built, its end and the debriefing's way on to the next battle. The game is
// saved, and its options kept at its end, in a data set of the test's own.
class NextBattleMenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string message;
        ASSERT_TRUE(game_.Start(testsupport::OwnDataSet(folder_.PathOf("data")), message)) << message;
    }

    static bool OnTop(const shell::GameWindowClass& window) { return screens::test::ScreenRig::OnTop(window); }
    bool PassUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < kMostPasses && !done(); ++pass) {
            rig_.Pass();
        }
        return done();
    }
    bool Settled(const screens::Screen& screen) {
        return PassUntil(
            [&screen] { return OnTop(screen) && !screen.IsFading() && screen.action == screens::Screen::kNoAction; });
    }

    // A new game of the operation, as mission selection starts it, with the Axis for the person: the battle before
    // freed and forgotten, and mission selection the screen the strategic map opens from.
    static void StartTheOperation() {
        if (battle::scenario_instance != nullptr) {
            battle::free_battle();
        }
        QN_Net::TheNetManager->ForgetEarlierBattle();
        shell::ScreenState = screens::kMissionSelectionState;
        QN_AI::AIOptionsC& options = *QN_AI::TheOptions.Get();
        options.gameType = RV_GameSystem::kOperationFile;
        options.isSavedGame = false;
        options.saveName = kSaveName;
        options.localSide = kAxis;
        RV_GameSystem::CurrentCampaign =
            RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kOperationFile, false, "The Ford");
        RVI::CPlayerManager& players = *RVI::thePlayerManager;
        players.CreatePlayers();
        players.SetPlayerSide(kHuman, kAxis);
        players.SetPlayerSide(RVI::CPlayerManager::kComputerSlot, 1 - kAxis);
    }

    // From the strategic map: its Next, the squad bought on the purchase and its Next; the squad of the battle built.
    battle::full_group* BuyTheSquadAndBuild() {
        EXPECT_TRUE(Settled(screens::strategicScreen));
        rig_.Click(kNextX, kNextY);
        EXPECT_TRUE(Settled(taskForceScreen));
        EXPECT_TRUE(taskForceScreen.forces.chosen[kHuman].IsEmpty()) << "no squad carried over";
        const RVI::GroupList& offered = taskForceScreen.forces.available[kHuman];
        std::int32_t line = 0;
        while (line < offered.GetCount() &&
               std::string(RV_GameSystem::GroupDatabase::GetName(offered.GetEntry(line).groupType).ToChars()) !=
                   kSquad) {
            ++line;
        }
        EXPECT_LT(line, offered.GetCount()) << "the squad on offer";
        rig_.Click(kAvailableX,
                   TaskForceScreen::kListTop + line * TaskForceScreen::kLineHeight + TaskForceScreen::kLineHeight / 2);
        rig_.Click(kNextX, kNextY);
        EXPECT_TRUE(PassUntil([] { return shell::BattleCreated; }));
        return shell::BattleCreated ? Squad() : nullptr;
    }

    // The squad lost, the Axis beaten and the battle's end settled as the executed end settles it; the debriefing
    // then steps the operation on, and its Next Battle saves the game, frees the battle and opens the strategic map.
    void LoseTheFord(battle::full_group& squad, Loss loss) {
        if (loss == Loss::Killed) {
            for (battle::soldier* man = squad.first_soldier; man != nullptr; man = man->next_in_group) {
                man->life_state = battle::kDead;
            }
        } else {
            squad.disband();
        }
        battle::scenario_instance->losing_side = kAxis;
        RVI::thePlayerManager->EndBattle();
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::debriefingScreen, 0);
        ASSERT_TRUE(Settled(screens::debriefingScreen));
        const QN_UI::GadgetRect next =
            screens::debriefingScreen.GetGadget(static_cast<std::size_t>(screens::DebriefingScreen::kNextBattle))->rect;
        rig_.Click((next.left + next.right) / 2, (next.top + next.bottom) / 2);
        screens::debriefingScreen.OnContinueOp();
        ASSERT_TRUE(PassUntil([] { return battle::scenario_instance == nullptr; }));
    }

    // The operation played from the machine's start: the squad bought at the ford and lost there, and the squad
    // bought fresh for the orchard.
    std::vector<Men> PlayTheFord(Loss loss) {
        QN_Util::SeedCRand(kStartSeed);
        QN_Util::SeedEngineRand(kStartSeed);
        StartTheOperation();
        rig_.stack.CloseAll();
        rig_.stack.Open(&screens::strategicScreen, 0);
        std::vector<Men> squads;
        battle::full_group* ford = BuyTheSquadAndBuild();
        if (ford == nullptr) {
            ADD_FAILURE() << "no squad at the ford";
            return squads;
        }
        squads.push_back(MenOf(*ford));
        LoseTheFord(*ford, loss);
        EXPECT_EQ(RV_GameSystem::CurrentCampaign->GetOperation(0)->GetCurrentBattleIndex(), kOrchard);
        battle::full_group* orchard = BuyTheSquadAndBuild();
        if (orchard == nullptr) {
            ADD_FAILURE() << "no squad at the orchard";
            return squads;
        }
        squads.push_back(MenOf(*orchard));
        return squads;
    }

    testsupport::FixtureFolder folder_;
    HeadlessGame game_;
    screens::test::ScreenRig rig_;
};

// A squad killed or surrendered at the ford is dropped, and the squad bought for the orchard is built fresh: new men,
// whose names and rounds are drawn anew, not the lost squad's again.
TEST_F(NextBattleMenTest, AFreshSquadAfterALostOneIsNewMen) {
    for (const Loss loss : {Loss::Killed, Loss::Surrendered}) {
        SCOPED_TRACE(loss == Loss::Killed ? "killed" : "surrendered");
        const std::vector<Men> squads = PlayTheFord(loss);
        ASSERT_EQ(squads.size(), 2u);
        const Men& ford = squads[0];
        const Men& orchard = squads[1];
        ASSERT_EQ(ford.names.size(), 12u);
        ASSERT_EQ(orchard.names.size(), ford.names.size());
        // Squads drawn apart from a list of some hundred names may share one or two.
        EXPECT_LE(SharedNames(ford, orchard), 2u) << "the ford's men came back";
        EXPECT_NE(orchard.rounds, ford.rounds);
    }
}

// The operation played twice from one start draws the same men for both battles, as two machines seeded alike do.
TEST_F(NextBattleMenTest, OneStartDrawsTheSameMenForBothBattles) {
    const std::vector<Men> first = PlayTheFord(Loss::Killed);
    const std::vector<Men> again = PlayTheFord(Loss::Killed);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    for (std::size_t battle = 0; battle < first.size(); ++battle) {
        EXPECT_EQ(again[battle].names, first[battle].names) << battle;
        EXPECT_EQ(again[battle].rounds, first[battle].rounds) << battle;
    }
}

} // namespace
} // namespace battlerun
