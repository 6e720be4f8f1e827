#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "gamedata/DatabaseLookups.h"
#include "net/NetManager.h"
#include "screens/BattleRoad.h"
#include "screens/StaticScreens.h"
#include "screens/TaskForcePurchase.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "tools/battlerun/HeadlessGame.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/screens/support/ScreenRig.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace battlerun {
namespace {

using screens::TaskForceScreen;
using screens::taskForceScreen;

constexpr int kMostPasses = 200;
constexpr const char* kBattle = "Hill 108 Small";
constexpr std::uint32_t kSeed = 7;
constexpr std::int32_t kAvailableX = 400;
constexpr std::int32_t kChosenX = 720;
constexpr std::int32_t kNextX = 710;
constexpr std::int32_t kButtonsY = 686;
constexpr std::int32_t kRevertX = 156;
constexpr std::int32_t kRevertY = 406;
constexpr std::int32_t kAlliesSwitchX = 108;
constexpr std::int32_t kAxisSwitchX = 204;
constexpr std::int32_t kSwitchY = 295;
constexpr std::int32_t kHuman = 0;

std::int32_t LineY(std::int32_t line) {
    return TaskForceScreen::kListTop + line * TaskForceScreen::kLineHeight + TaskForceScreen::kLineHeight / 2;
}

std::vector<RVI::GroupList::Entry> EntriesOf(const RVI::GroupList& list) {
    std::vector<RVI::GroupList::Entry> entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        entries.push_back(list.GetEntry(i));
    }
    return entries;
}

// The purchase over the road's battle made current in single play, in the game without a window, with a window
// stack and a mouse for the screens.
class TaskForceScreenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string message;
        ASSERT_TRUE(game_.Start(testsupport::ProgramDataSet(), message)) << message;
        ASSERT_TRUE(screens::MakeBattleCurrent(kBattle));
    }

    static bool OnTop(const shell::GameWindowClass& window) { return screens::test::ScreenRig::OnTop(window); }
    bool PassUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < kMostPasses && !done(); ++pass) {
            rig_.Pass();
        }
        return done();
    }
    // Opens the purchase and waits out its fade-in.
    void OpenPurchase() {
        rig_.stack.CloseAll();
        rig_.stack.Open(&taskForceScreen, 0);
        rig_.Passes(14);
    }
    bool NextEnabled() const { return taskForceScreen.GetGadget(TaskForceScreen::kNext)->enabled; }
    RVI::GroupList& Chosen() { return taskForceScreen.forces.chosen[kHuman]; }
    RVI::GroupList& Available() { return taskForceScreen.forces.available[kHuman]; }

    // The digest of each share of the battle's state but the lock-step manager's, which each way into a battle leaves
    // at its own phase and turn, and the draws the build took.
    static std::vector<std::uint64_t> BattleShares() {
        std::vector<std::uint64_t> digests;
        const QN_Util::StateHashShares shares = QN_Util::InstalledStateHashShares();
        for (std::size_t slot = 0; slot < shares.size(); ++slot) {
            if (slot != static_cast<std::size_t>(QN_Util::StateHashSlot::Net) && shares[slot] != nullptr) {
                QN_Util::StateHashShares alone{};
                alone[0] = shares[slot];
                digests.push_back(QN_Util::ComputeStateHash(alone));
            }
        }
        digests.push_back(static_cast<std::uint64_t>(QN_Util::CRandDrawCount));
        digests.push_back(static_cast<std::uint64_t>(QN_Util::EngineRandDrawCount));
        return digests;
    }
    HeadlessGame game_;
    screens::test::ScreenRig rig_;
};

// Opening the purchase again starts from the players' lists once more: nothing bought before Back, and nothing of an
// earlier opening, is added twice; a cancel or action left armed while it was closed is cleared.
TEST_F(TaskForceScreenTest, ReEntryStartsFromThePlayersListsOnce) {
    const RVI::CPlayerManager& players = *RVI::thePlayerManager;
    const auto heldChosen = EntriesOf(*players.GetPlayerGroups(kHuman));
    const auto heldAvailable = EntriesOf(*players.GetAvailableGroups(kHuman));
    const std::int32_t heldPoints = players.GetPlayerPoints(kHuman);
    for (int opening = 0; opening < 3; ++opening) {
        taskForceScreen.ClientCanceled();
        OpenPurchase();
        EXPECT_TRUE(OnTop(taskForceScreen)) << opening << ": a stale cancel does not leave";
        EXPECT_EQ(taskForceScreen.action, screens::Screen::kNoAction);
        EXPECT_EQ(EntriesOf(Chosen()), heldChosen) << opening;
        EXPECT_EQ(EntriesOf(Available()), heldAvailable) << opening;
        EXPECT_EQ(taskForceScreen.forces.points[kHuman], heldPoints) << opening;
        const std::int32_t total = Chosen().GetTotal();
        rig_.Click(kAvailableX, LineY(0));
        ASSERT_EQ(Chosen().GetTotal(), total + 1) << opening;
        EXPECT_EQ(EntriesOf(*players.GetPlayerGroups(kHuman)), heldChosen) << "nothing reaches the players";
    }
}

// A click buys from the local lists only; viewing the computer's lists, a click moves nothing and a second-button
// click shows the group in the panel.
TEST_F(TaskForceScreenTest, ClicksBuyAndReturnOnTheLocalListsOnly) {
    OpenPurchase();
    ASSERT_FALSE(Available().IsEmpty());
    const RVI::GroupList::Entry first = Available().GetEntry(0);
    const std::int32_t points = taskForceScreen.forces.points[kHuman];
    const std::int32_t total = Chosen().GetTotal();
    rig_.Click(kAvailableX, LineY(0));
    EXPECT_EQ(Chosen().GetTotal(), total + 1);
    EXPECT_EQ(taskForceScreen.forces.points[kHuman], points - RVI::GetGroupTypeCost(first.groupType));
    rig_.Click(kChosenX, LineY(Chosen().GetCount() - 1));
    EXPECT_EQ(Chosen().GetTotal(), total);
    EXPECT_EQ(taskForceScreen.forces.points[kHuman], points) << "bought here: refunded";

    const bool humanAllied = RVI::thePlayerManager->GetPlayerSide(kHuman) == TaskForceScreen::kAlliedSide;
    rig_.Click(humanAllied ? kAxisSwitchX : kAlliesSwitchX, kSwitchY);
    rig_.Pass();
    const std::int32_t computer = 1 - kHuman;
    ASSERT_EQ(taskForceScreen.viewedSlot, computer);
    const auto computerAvailable = EntriesOf(taskForceScreen.forces.available[computer]);
    ASSERT_FALSE(computerAvailable.empty());
    rig_.Click(kAvailableX, LineY(0));
    EXPECT_EQ(EntriesOf(taskForceScreen.forces.available[computer]), computerAvailable);
    taskForceScreen.ShowGroupInfo(TaskForceScreen::kNoGroup);
    rig_.MoveTo(kAvailableX, LineY(0));
    rig_.mouse.buttons[1] = shell::MouseState::kDownBit;
    rig_.Pass();
    rig_.mouse.buttons[1] = 0;
    rig_.Pass();
    EXPECT_FALSE(taskForceScreen.GetGadget(TaskForceScreen::kPanelFlag)->hidden) << "the computer's group is shown";
}

// The group panel names the group of the line last clicked on either list, as a second-button click does.
TEST_F(TaskForceScreenTest, ThePanelShowsTheGroupLastClicked) {
    OpenPurchase();
    ASSERT_GE(Available().GetCount(), 2);
    const auto panelName = [] {
        const auto* name = static_cast<const QN_UI::TextEdit*>(taskForceScreen.GetGadget(TaskForceScreen::kPanelName));
        return std::string(name->GetText().ToChars());
    };
    const auto nameOf = [](std::int32_t type) {
        return std::string(RV_GameSystem::GroupDatabase::GetGroupName(type).ToChars());
    };
    const std::int32_t first = Available().GetEntry(0).groupType;
    const std::int32_t second = Available().GetEntry(1).groupType;
    taskForceScreen.ShowGroupInfo(TaskForceScreen::kNoGroup);
    rig_.Click(kAvailableX, LineY(1));
    EXPECT_EQ(panelName(), nameOf(second)) << "bought";
    rig_.Click(kAvailableX, LineY(0));
    EXPECT_EQ(panelName(), nameOf(first)) << "the line above";
    std::int32_t line = 0;
    while (line < Chosen().GetCount() && Chosen().GetEntry(line).groupType != second) {
        ++line;
    }
    ASSERT_LT(line, Chosen().GetCount());
    rig_.Click(kChosenX, LineY(line));
    EXPECT_EQ(panelName(), nameOf(second)) << "returned";
}

// Revert brings back the lists and points as they were, and Next follows the reverted force at once: a force bought
// and reverted to nothing may not go.
TEST_F(TaskForceScreenTest, RevertRestoresTheListsAndNextFollows) {
    OpenPurchase();
    const auto heldChosen = EntriesOf(Chosen());
    const auto heldAvailable = EntriesOf(Available());
    const std::int32_t points = taskForceScreen.forces.points[kHuman];
    ASSERT_TRUE(heldChosen.empty()) << "the battle gives no force to start from";
    EXPECT_FALSE(NextEnabled()) << "an empty force cannot go";
    rig_.Click(kAvailableX, LineY(0));
    ASSERT_EQ(Chosen().GetTotal(), 1);
    EXPECT_TRUE(NextEnabled());
    rig_.Click(kRevertX, kRevertY);
    EXPECT_EQ(EntriesOf(Chosen()), heldChosen);
    EXPECT_EQ(EntriesOf(Available()), heldAvailable);
    EXPECT_EQ(taskForceScreen.forces.points[kHuman], points);
    EXPECT_FALSE(NextEnabled()) << "reverted to nothing: Next is disabled at once";
}

// In single play Next sets both flags at once: "Loading Battlefield..." shows on the next update, the battle is built
// on the one after with the keep-alive check off, and the fade starts on the third with it on again; then the battle
// screen opens in deployment.
TEST_F(TaskForceScreenTest, NextShowsTheBoxBuildsAndFadesOnThreeUpdates) {
    OpenPurchase();
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    rig_.Click(kAvailableX, LineY(0));
    ASSERT_TRUE(NextEnabled());
    rig_.Click(kNextX, kButtonsY);
    EXPECT_TRUE(screens::messageBoxScreen.visible);
    EXPECT_FALSE(shell::BattleCreated);
    rig_.Pass();
    EXPECT_TRUE(shell::BattleCreated);
    EXPECT_FALSE(manager.keepAliveEnabled);
    EXPECT_EQ(taskForceScreen.action, screens::Screen::kNoAction);
    rig_.Pass();
    EXPECT_EQ(taskForceScreen.action, TaskForceScreen::kBattleAction);
    EXPECT_TRUE(manager.keepAliveEnabled);
    // It opens beneath the loading box, which stays until the battle fades in.
    ASSERT_TRUE(PassUntil([] { return screens::inGameScreen.visible; }));
    EXPECT_EQ(manager.requestedPhase, QN_Net::Event::kDeploymentPhase);
    EXPECT_EQ(shell::ScreenState, screens::kBattleState);
}

// A battle built through the purchase is the runner's from the same forces and seed, though the generators were drawn
// from and reseeded between Next and the build, as frames do on a machine that builds later.
TEST_F(TaskForceScreenTest, ABattleBuiltHereIsTheRunnersFromTheSameForcesAndSeed) {
    // The runner's way (screens/BattleRoad.h), with the first group on offer bought.
    screens::TaskForces forces = screens::CopyFromPlayers(screens::kNoSlotSkipped);
    ASSERT_TRUE(screens::BuyGroup(forces, kHuman, 0));
    QN_Util::SeedCRand(kSeed);
    QN_Util::SeedEngineRand(kSeed);
    screens::CreateBattleFromForces(forces, QN_Util::LastCRandSeed);
    ASSERT_TRUE(shell::BattleCreated);
    const std::vector<std::uint64_t> direct = BattleShares();

    // Mission selection frees the battle before the purchase opens.
    battle::free_battle();
    ASSERT_FALSE(shell::BattleCreated);
    ASSERT_TRUE(screens::MakeBattleCurrent(kBattle));
    QN_Util::SeedCRand(kSeed);
    QN_Util::SeedEngineRand(kSeed);
    OpenPurchase();
    rig_.Click(kAvailableX, LineY(0));
    rig_.Click(kNextX, kButtonsY);
    QN_Util::SeedCRand(1234);
    QN_Util::SeedEngineRand(1234);
    QN_Util::CountedCRand();
    ASSERT_TRUE(PassUntil([] { return shell::BattleCreated; }));
    EXPECT_EQ(BattleShares(), direct);
}

} // namespace
} // namespace battlerun
