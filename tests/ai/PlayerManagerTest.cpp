#include "ai/MapManager.h"
#include "ai/PlayerLinks.h"
#include "battle/records/GroupMorale.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "util/ObjectStream.h"

#include "tests/ai/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace aitest {
namespace {

using RVI::CPlayerManager;

class PlayerManagerTest : public PlayerTest {
protected:
    // Both slots set up over one group each of the values given.
    void Forces(std::int32_t value0, std::int32_t value1) {
        ClassGroup(0, 0, 3, value0);
        ClassGroup(1, 1, 3, value1);
        SetUp(0);
        SetUp(1);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
};

TEST_F(PlayerManagerTest, RolesOfSinglePlayHostAndClient) {
    CPlayerManager& m = Manager();
    m.SetupSinglePlayer();
    EXPECT_EQ(m.IsClient(), 0);
    EXPECT_EQ(m.GetRemoteSlot(), 1);
    EXPECT_TRUE(m.IsComputerSlot(1));
    EXPECT_FALSE(m.IsComputerSlot(0));
    EXPECT_TRUE(m.IsLocalSlot(0) && m.IsLocalSlot(1));
    EXPECT_EQ(m.GetPlayerName(1), QN_Util::String("COMPUTER"));
    m.SetComputerPlaysBothSlots(true);
    EXPECT_TRUE(m.IsComputerSlot(0)) << "the runner's switch";
    // The slots whose orders, deploy moves included, this machine gives.
    const RVI::PlayerLinks links(m);
    EXPECT_TRUE(links.OrdersSlot(0) && links.OrdersSlot(1));

    m.SetupClient();
    EXPECT_EQ(m.IsClient(), 1);
    EXPECT_FALSE(m.IsComputerSlot(0) || m.IsComputerSlot(1)) << "the computer never plays a network game";
    EXPECT_EQ(m.GetLocalSide(), m.GetPlayerSide(1));
    EXPECT_TRUE(m.IsLocalSlot(1) && m.IsRemoteSlot(0));
    EXPECT_TRUE(!links.OrdersSlot(0) && links.OrdersSlot(1));
    EXPECT_EQ(m.GetPlayerName(0), QN_Util::String("UNINITIALIZED"));
    m.SetHostPlayer(QN_Util::String("Host"), 1);
    EXPECT_EQ(m.GetPlayerSide(0), 1);
    EXPECT_EQ(m.GetPlayerSide(1), 0);

    m.SetupHost();
    EXPECT_EQ(m.IsClient(), 0);
    EXPECT_TRUE(m.IsLocalSlot(0) && m.IsRemoteSlot(1));
    EXPECT_TRUE(links.OrdersSlot(0) && !links.OrdersSlot(1));
    for (const auto& [hostSide, remoteSide] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}) {
        m.GetPlayer(0)->SetSide(hostSide);
        m.SetRemotePlayer(QN_Util::String("Guest"));
        EXPECT_EQ(m.GetPlayerSide(1), remoteSide);
        EXPECT_EQ(m.GetPlayerName(1), QN_Util::String("Guest"));
    }
    EXPECT_EQ(m.FindPlayerBySide(1), 1);
    EXPECT_EQ(m.FindPlayerBySide(2), -1);
    EXPECT_EQ(m.GetPlayerName(5), QN_Util::String()) << "a slot that does not exist reads empty";
}

// A machine whose partner is gone mid-battle keeps its slot and side; the computer takes the other slot.
// The host's welcome, which the lock-step layer hands the roles on a client, names and places the client's slots.
TEST_F(PlayerManagerTest, TheHostsWelcomeReachesTheClientsPlayerManager) {
    CPlayerManager& m = Manager();
    RVI::PlayerLinks links(m);
    QN_Net::PlayerRoles& roles = links;
    roles.SetupClient();
    roles.SetHostPlayer(QN_Util::String("Host"), 1);
    EXPECT_EQ(m.GetPlayerName(0), QN_Util::String("Host"));
    EXPECT_EQ(roles.GetPlayerSide(0), 1);
    EXPECT_EQ(roles.GetPlayerSide(1), 0);
    EXPECT_EQ(links.GetLocalSide(), 0) << "the client plays the side the host does not";
}

// The phase change to deployment, which executes at the same frame on every machine and in the headless runner, also
// switches the victory locations' ownership refresh on there.
TEST_F(PlayerManagerTest, TheDeploymentPhaseSwitchesTheOwnershipUpdatesOn) {
    std::optional<RVI::CMapManager> own;
    if (RVI::theMapManager == nullptr) {
        own.emplace();
    }
    RVI::CMapManager& maps = *RVI::theMapManager;
    maps.Init();
    ASSERT_FALSE(maps.GetMap()->refreshArmed);
    RVI::PlayerLinks links(Manager());
    static_cast<QN_Net::PlayerRoles&>(links).OnDeploymentPhase();
    EXPECT_TRUE(maps.GetMap()->refreshArmed);
    maps.DisableOwnershipUpdates();
}

TEST_F(PlayerManagerTest, PlayingOnAloneKeepsTheLocalSlotAndGivesTheOtherToTheComputer) {
    CPlayerManager& m = Manager();
    struct Case {
        const char* what;
        void (CPlayerManager::*setup)();
        std::int32_t local;
    };
    const Case cases[] = {{"host", &CPlayerManager::SetupHost, 0}, {"client", &CPlayerManager::SetupClient, 1}};
    for (const Case& c : cases) {
        (m.*c.setup)();
        m.SetHostPlayer(QN_Util::String("Host"), 1);
        m.PlayOnAlone();
        EXPECT_FALSE(m.IsNetworkGame()) << c.what;
        EXPECT_EQ(m.IsClient(), c.local) << c.what;
        EXPECT_EQ(m.GetLocalSide(), m.GetPlayerSide(c.local)) << c.what;
        EXPECT_EQ(m.GetComputerSlot(), 1 - c.local) << c.what;
        EXPECT_TRUE(m.IsComputerSlot(1 - c.local)) << c.what;
        EXPECT_FALSE(m.IsComputerSlot(c.local)) << c.what;
        m.SetupSinglePlayer();
        EXPECT_EQ(m.IsClient(), 0) << c.what << ": single play starts afresh";
        EXPECT_EQ(m.GetComputerSlot(), 1) << c.what;
    }
}

TEST_F(PlayerManagerTest, ResultLevelsFollowTheScoreRatio) {
    struct Case {
        std::int32_t score0;
        std::int32_t score1;
        std::int32_t result0;
        std::int32_t result1;
    };
    const std::vector<Case> cases = {
        {100, 49, 4, 0}, {100, 50, 3, 1}, {100, 90, 2, 2}, {49, 100, 0, 4}, {0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        Battle().free_groups();
        Manager().CreatePlayers();
        Forces(c.score0, c.score1);
        ASSERT_EQ(Player(0).GetForceValue(), c.score0);
        ASSERT_EQ(Player(1).GetForceValue(), c.score1);
        EXPECT_EQ(Manager().GetBattleResult(0), c.result0) << c.score0 << "/" << c.score1;
        EXPECT_EQ(Manager().GetBattleResult(1), c.result1) << c.score0 << "/" << c.score1;
    }
}

TEST_F(PlayerManagerTest, ScoreFactorsTruncateEachProduct) {
    options_->scoreHandicap = {0, 2};
    Forces(7, 11);
    // 7 x 1.25 = 8.75 gives 8; 11 x 0.75 = 8.25 gives 8: a draw, where unscaled 7/11 is a minor result.
    EXPECT_EQ(Manager().GetBattleResult(0), CPlayerManager::kDraw);
    options_->scoreHandicap = {1, 1};
    EXPECT_EQ(Manager().GetBattleResult(0), CPlayerManager::kMinorDefeat);
}

// A raised score beyond what an int holds stops at the largest: 2e9 raised would be 2.5e9, to which 1.99e9 is a minor
// result; against 2147483647 it is a draw.
TEST_F(PlayerManagerTest, ARaisedScoreStopsAtTheLargestInt) {
    options_->scoreHandicap = {0, 1};
    Forces(2'000'000'000, 1'990'000'000);
    EXPECT_EQ(Manager().GetBattleResult(0), CPlayerManager::kDraw);
}

// Victory points and force value are scaled apart: with choice 0, 50 points give 62 and a force of 7 gives 8, a score
// of 70 where the scaled sum would give 71. The other side's plain score shows which: 35/70 is a minor result but
// 35/71 a major one; 63/70 is a draw but 63/71 a minor result.
TEST_F(PlayerManagerTest, VictoryPointsAndForceValueAreEachScaledAndTruncated) {
    struct Case {
        std::int32_t otherScore;
        std::int32_t result0;
        std::int32_t result1;
    };
    const std::vector<Case> cases = {
        {35, CPlayerManager::kMinorVictory, CPlayerManager::kMinorDefeat},
        {34, CPlayerManager::kMajorVictory, CPlayerManager::kMajorDefeat},
        {63, CPlayerManager::kDraw, CPlayerManager::kDraw},
    };
    RVI::CMapManager& map = *RVI::theMapManager;
    map.SetSize(10, 10);
    // One victory location that side 0 holds, worth one value: 50 points.
    map.SetCellValues({3, 4}, {0, 0, 1});
    ASSERT_EQ(map.GetVictoryPoints(0), 50);
    options_->scoreHandicap = {0, 1};
    for (const Case& c : cases) {
        Battle().free_groups();
        Manager().CreatePlayers();
        Forces(7, c.otherScore);
        EXPECT_EQ(Manager().GetBattleResult(0), c.result0) << "70 against " << c.otherScore;
        EXPECT_EQ(Manager().GetBattleResult(1), c.result1) << "70 against " << c.otherScore;
    }
    map.Init();
}

// The score counts what each side's groups are still worth and the locations it holds, not who still fights: a routed
// group keeps its value while its men live. Side 0 (a rifle squad of 12 that has routed, a machine-gun team of 3
// that fights, and a location worth 1) has 3 fighting soldiers against side 1's 13 (a whole rifle squad, and a
// machine-gun team down to 1 man), yet it scores 50 + 60 + 45 = 155 against 60 + (45 - 2) = 103, and 103 / 155 =
// 0.66 is a minor victory.
TEST_F(PlayerManagerTest, TheScoreCountsGroupValuesAndLocationsNotFightingSoldiers) {
    constexpr std::int32_t kRifleSquad = 1;
    constexpr std::int32_t kMachineGunTeam = 2;
    const auto group = [this](battle::Side side, std::int32_t typeId, int men) -> battle::full_group& {
        battle::full_group& made = NewGroup(side);
        made.type_index = RV_GameSystem::FindGroupIndex(typeId);
        made.player_slot = side;
        NewTeam(made, men);
        made.init_strength();
        return made;
    };
    group(0, kRifleSquad, 12).orders.morale.state = battle::Routed;
    group(0, kMachineGunTeam, 3);
    group(1, kRifleSquad, 12);
    battle::full_group& shotUp = group(1, kMachineGunTeam, 3);
    shotUp.first_soldier->life_state = battle::kDead;
    shotUp.first_soldier->next_in_group->life_state = battle::kDead;
    shotUp.update_strength();
    RVI::CMapManager& map = *RVI::theMapManager;
    map.SetSize(10, 10);
    map.SetCellValues({5, 1}, {0, RVI::CMapCell::kNobody, 1});
    SetUp(0);
    SetUp(1);

    EXPECT_EQ(Battle().fighting_soldiers(0), 3);
    EXPECT_EQ(Battle().fighting_soldiers(1), 13);
    EXPECT_EQ(map.GetVictoryPoints(0), 50);
    EXPECT_EQ(Player(0).GetForceValue(), 105);
    EXPECT_EQ(Player(1).GetForceValue(), 103);
    EXPECT_EQ(Manager().GetBattleScore(0), 155);
    EXPECT_EQ(Manager().GetBattleScore(1), 103);
    EXPECT_EQ(Manager().GetBattleResult(0), CPlayerManager::kMinorVictory);
    EXPECT_EQ(Manager().GetBattleResult(1), CPlayerManager::kMinorDefeat);
    map.Init();
}

TEST_F(PlayerManagerTest, ADefeatedSideLosesWhateverTheScores) {
    Forces(100, 1);
    Battle().losing_side = 0;
    EXPECT_EQ(Manager().GetBattleResult(0), CPlayerManager::kMajorDefeat);
    EXPECT_EQ(Manager().GetBattleResult(1), CPlayerManager::kMajorVictory);
}

TEST_F(PlayerManagerTest, TheMachineSetsUpEveryPlayerAndStopsAtTheEnd) {
    CPlayerManager& m = Manager();
    m.Init();
    m.Update();
    EXPECT_EQ(m.GetState(), CPlayerManager::kWaiting) << "the end input changes nothing while waiting";
    m.OnDeploymentPhase();
    m.Update();
    EXPECT_EQ(m.GetState(), CPlayerManager::kStarting);
    EXPECT_EQ(Player(0).GetInput(), RVI::CPlayer::kSetUpInput);
    EXPECT_EQ(Player(1).GetInput(), RVI::CPlayer::kSetUpInput);
    m.Update();
    EXPECT_EQ(m.GetState(), CPlayerManager::kRunning);
    EXPECT_EQ(Player(0).GetState(), RVI::CPlayer::kSettingUp);
    m.StartComputerPlayers();
    EXPECT_EQ(Player(1).GetInput(), RVI::CPlayer::kStartInput);
    EXPECT_EQ(Player(0).GetInput(), RVI::CPlayer::kSetUpDoneInput) << "the human slot never starts";
    m.SetupClient();
    m.PlayOnAlone();
    m.StartComputerPlayers();
    EXPECT_EQ(Player(0).GetInput(), RVI::CPlayer::kStartInput) << "the lost host's slot goes to the computer";
    m.SetupSinglePlayer();
    m.EndBattle();
    m.Update();
    EXPECT_EQ(m.GetState(), CPlayerManager::kEnded);
    const std::int32_t stateBefore = Player(1).GetState();
    m.Update();
    EXPECT_EQ(Player(1).GetState(), stateBefore) << "no player update after the end";
}

TEST_F(PlayerManagerTest, EndingABattleTwiceAwardsOnce) {
    Manager().Init();
    battle::full_group& group = ClassGroup(0, 0, 3);
    battle::soldier& rifleman = *NewTeam(group, 1).first_soldier;
    rifleman.facts.ratings[3] = 400;
    Manager().EndBattle();
    const std::int32_t once = rifleman.facts.ratings[3];
    EXPECT_GT(once, 400);
    Manager().EndBattle();
    EXPECT_EQ(rifleman.facts.ratings[3], once);
    EXPECT_EQ(Manager().GetInput(), CPlayerManager::kEndInput) << "every call still ends the players' updates";
    Manager().Init();
    Manager().EndBattle();
    EXPECT_GT(rifleman.facts.ratings[3], once) << "the next battle settles again";
}

} // namespace
} // namespace aitest
