#include "tests/e2e/KitPictures.h"
#include "tests/e2e/TwoMachines.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/fixtures/NetworkFixtures.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace e2e {
namespace {

// Two runs of the test modes' program meeting on 127.0.0.1 as in the walk of one battle ("host -Carl" and
// "client -127.0.0.1 -Dora"), here to see each way a session ends: a cancel, a run killed, a third run and a client
// whose data differ refused; and the host's own custom battle, which the client lacks, sent over and played.

// Both scripts post the start (what the deployment's start switch posts) a while after the battle screen opened.
constexpr const char* kStart = "when ScreenState is 13, after 100 steps: post start\n";
// The host's start of a second battle.
constexpr const char* kStartAgain = "when ScreenState is 13, entry 2, after 100 steps: post start\n";
// The host's surrender, once the battle has run for a while.
constexpr const char* kSurrender = "when ScreenState is 13, after 300 steps: post surrender\n";
// The first line of mission selection's list.
constexpr Point kFirstLine{400, 242};

constexpr const char* kHostInTheScenario = "The host has entered the game scenario screen.  Please wait.";
constexpr const char* kClientLeft = "The client has left the game.";
constexpr const char* kDataMismatch = "Data files do not match.  The game will abort.";
constexpr const char* kConnectionLost = "Connection lost. Press OK to abort.";
constexpr const char* kGameFull = "Game full, failed to join.";
// The command line's join gives up with the host's text, as the game always had it; the multiplayer choice's join
// has its own.
constexpr const char* kCommandLineJoinFailed = "Failed to create game session.";
constexpr const char* kJoinFailed = "Failed to join game session.";
// The multiplayer choice's Next and its switch, with its JOIN picture's corner.
constexpr Point kChoiceNext{710, 686};
constexpr int kSwitchLeft = 418;
constexpr int kSwitchTop = 360;

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A click on mission selection and the campaign's file it chooses, as the state line names it.
struct Choice {
    Point at;
    const char* shows;
};
constexpr Choice kSmallBattle{{kSmallBattleX, kSmallBattleY}, "hill 108 small.btl"};

class TwoMachinesCancelsTest : public TwoMachinesFixture {
protected:
    void MeetInTheLobbies(const std::string& hostScript = kStart) {
        TwoMachinesFixture::MeetInTheLobbies(hostScript, kStart);
    }

    // The host chooses the battle by the clicks on mission selection, each taken once his state line shows what it
    // chose; both go on to the strategic map, the host for the entry-th time of his run (the client's is its first).
    void IntoTheStrategicMap(const std::vector<Choice>& clicks, int hostEntry = 1) {
        ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait, hostEntry));
        for (const Choice& click : clicks) {
            ASSERT_TRUE(host_.ClickUntilStateHolds(click.at, click.shows));
        }
        ASSERT_TRUE(host_.ClickUntil(kNext, kStrategicMap, kClickWait, hostEntry));
        ASSERT_TRUE(client_.WaitForScreenState(kMissionSelection));
        ASSERT_TRUE(client_.ClickUntil(kNext, kStrategicMap, kClickWait));
    }

    // Then on to the purchase.
    void IntoThePurchase(const std::vector<Choice>& clicks, int hostEntry = 1) {
        IntoTheStrategicMap(clicks, hostEntry);
        ASSERT_TRUE(host_.ClickUntil(kNext, kPurchase, kClickWait, hostEntry));
        ASSERT_TRUE(client_.ClickUntil(kNext, kPurchase, kClickWait));
    }
};

// Where the host is when the client's Cancel reaches him: in mission selection, or in its map's preview, opened by the
// click.
struct HostAt {
    const char* name;
    std::int32_t screen;
    std::optional<Point> click;
};

class TwoMachinesCancelTest : public TwoMachinesCancelsTest, public testing::WithParamInterface<HostAt> {};

// The host's Next puts the client behind the waiting box; its Cancel ends the session on both: the client goes to the
// multiplayer choice, the host is told and goes there by the notice's OK.
TEST_P(TwoMachinesCancelTest, TheClientsCancelBehindTheWaitingBoxLeadsBothToTheMultiplayerChoice) {
    const HostAt& host = GetParam();
    MeetInTheLobbies();
    ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait));
    ASSERT_TRUE(client_.WaitForBox(kHostInTheScenario));
    if (host.click) {
        ASSERT_TRUE(host_.ClickUntil(*host.click, host.screen, kClickWait));
    }
    client_.Click(kBoxButton);
    EXPECT_TRUE(client_.WaitForScreenState(kMultiplayerChoice));
    ASSERT_TRUE(host_.WaitForBox(kClientLeft));
    host_.Click(kBoxButton);
    EXPECT_TRUE(host_.WaitForScreenState(kMultiplayerChoice));
}

INSTANTIATE_TEST_SUITE_P(Cancels, TwoMachinesCancelTest,
                         testing::Values(HostAt{"HostInMissionSelection", kMissionSelection, {}},
                                         HostAt{"HostInTheMapPreview", kMapPreview, kMapTab}),
                         [](const testing::TestParamInfo<HostAt>& info) { return std::string(info.param.name); });

// The host's Back from mission selection takes him back to his lobby and the client from behind the waiting box to
// his; the host's Next then leads on again as at first.
TEST_F(TwoMachinesCancelsTest, TheHostsBackFromMissionSelectionReturnsBothToTheLobbies) {
    MeetInTheLobbies();
    ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait));
    ASSERT_TRUE(client_.WaitForBox(kHostInTheScenario));
    ASSERT_TRUE(host_.ClickUntil(kBack, kHostLobby, kClickWait, 2));
    EXPECT_TRUE(WaitUntil([&] { return client_.State().find(", box") == std::string::npos; }, kPatience))
        << client_.State();
    EXPECT_NE(client_.State().find(", screen 7, phase 1,"), std::string::npos) << client_.State();
    ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait, 2));
    EXPECT_TRUE(client_.WaitForBox(kHostInTheScenario));
}

// Where the client presses Back: in mission selection, frozen on the host's battle, or on the strategic map.
struct ClientBack {
    const char* name;
    std::int32_t screen;
};

class TwoMachinesClientBackTest : public TwoMachinesCancelsTest, public testing::WithParamInterface<ClientBack> {};

// The client's Back, once the host is on the strategic map, takes him to the multiplayer choice, however soon the
// host drops him, and ends the session: the host is told and goes there by the notice's OK; the client, who left on
// purpose, is told nothing.
TEST_P(TwoMachinesClientBackTest, TheClientsBackEndsTheSession) {
    MeetInTheLobbies();
    ASSERT_TRUE(host_.ClickUntil(kNext, kMissionSelection, kClickWait));
    ASSERT_TRUE(host_.ClickUntilStateHolds(kSmallBattle.at, kSmallBattle.shows));
    ASSERT_TRUE(host_.ClickUntil(kNext, kStrategicMap, kClickWait));
    ASSERT_TRUE(client_.WaitForScreenState(kMissionSelection));
    if (GetParam().screen == kStrategicMap) {
        ASSERT_TRUE(client_.ClickUntil(kNext, kStrategicMap, kClickWait));
    }
    ASSERT_TRUE(client_.ClickUntil(kBack, kMultiplayerChoice, kClickWait));
    ASSERT_TRUE(host_.WaitForBox(kClientLeft));
    host_.Click(kBoxButton);
    EXPECT_TRUE(host_.WaitForScreenState(kMultiplayerChoice));
    EXPECT_EQ(client_.State().find(", box"), std::string::npos) << "the client left on purpose: " << client_.State();
}

INSTANTIATE_TEST_SUITE_P(Backs, TwoMachinesClientBackTest,
                         testing::Values(ClientBack{"FromMissionSelection", kMissionSelection},
                                         ClientBack{"FromTheStrategicMap", kStrategicMap}),
                         [](const testing::TestParamInfo<ClientBack>& info) { return std::string(info.param.name); });

// A run killed on the strategic map, in the purchase, the battle or the debriefing: the other is told and its notice's
// OK leads to the multiplayer choice. A host learns of a killed client either from the transport (the client has
// left) or from its unanswered pings (the connection is lost), whichever comes first.
struct Loss {
    const char* name;
    std::int32_t screen;
    bool hostKilled;
    std::vector<std::string> told;
};

class TwoMachinesLossTest : public TwoMachinesCancelsTest, public testing::WithParamInterface<Loss> {};

TEST_P(TwoMachinesLossTest, TheOtherIsToldAndReachesTheMultiplayerChoice) {
    const Loss& loss = GetParam();
    // The host's script surrenders the battle that leads to a debriefing.
    MeetInTheLobbies(std::string(kStart) + (loss.screen == kDebriefing ? kSurrender : ""));
    if (loss.screen == kStrategicMap) {
        IntoTheStrategicMap({kSmallBattle});
    } else {
        IntoThePurchase({kSmallBattle});
    }
    if (loss.screen >= kBattleScreen) {
        IntoTheBattle();
    }
    if (loss.screen == kDebriefing) {
        ASSERT_TRUE(host_.WaitForScreenState(kDebriefing, kScriptPatience));
        ASSERT_TRUE(client_.WaitForScreenState(kDebriefing, kScriptPatience));
    }
    Machine& killed = loss.hostKilled ? host_ : client_;
    const Machine& other = loss.hostKilled ? client_ : host_;
    killed.Kill();
    ASSERT_TRUE(other.WaitForAnyBox(loss.told));
    other.Click(kBoxButton);
    EXPECT_TRUE(other.WaitForScreenState(kMultiplayerChoice));
}

INSTANTIATE_TEST_SUITE_P(
    Losses, TwoMachinesLossTest,
    testing::Values(Loss{"ClientKilledOnTheStrategicMap", kStrategicMap, false, {kClientLeft, kConnectionLost}},
                    Loss{"ClientKilledInThePurchase", kPurchase, false, {kClientLeft, kConnectionLost}},
                    Loss{"HostKilledInThePurchase", kPurchase, true, {kConnectionLost}},
                    Loss{"ClientKilledInTheBattle", kBattleScreen, false, {kClientLeft, kConnectionLost}},
                    Loss{"HostKilledInTheBattle", kBattleScreen, true, {kConnectionLost}},
                    Loss{"HostKilledInTheDebriefing", kDebriefing, true, {kConnectionLost}}),
    [](const testing::TestParamInfo<Loss>& info) { return std::string(info.param.name); });

// How the client leaves the battle: its window closed, or its program killed.
struct Leave {
    const char* name;
    bool killed;
};

class TwoMachinesRejoinTest : public TwoMachinesCancelsTest, public testing::WithParamInterface<Leave> {};

// The machine executed a frame of the battle phase in the round or a later one.
bool BattleRanFrom(const Machine& machine, int round) {
    return std::ranges::any_of(machine.Frames(), [&](const auto& frame) {
        return frame.first.round >= round && frame.first.phase == kBattlePhase;
    });
}

// After the client left a running battle, the host's OK on the notice leads to the multiplayer choice, where he hosts
// again; the client starts the game again and joins, and the new session plays as the first did: the host chooses the
// mission, both reach the purchase and the battle starts on both, each frame of the session alike on both machines.
TEST_P(TwoMachinesRejoinTest, TheClientLeftABattleAndTheNextSessionPlays) {
    MeetInTheLobbies(std::string(kStart) + kStartAgain);
    IntoThePurchase({kSmallBattle});
    IntoTheBattle();
    ASSERT_TRUE(WaitUntil([&] { return LastTurnOf(host_, kBattlePhase) > 0; }, kScriptPatience)) << "the battle runs";
    if (GetParam().killed) {
        client_.Kill();
    } else {
        ASSERT_TRUE(client_.CloseWindow());
    }
    ASSERT_TRUE(host_.WaitForAnyBox({kClientLeft, kConnectionLost}));
    // Played on alone, the battle's frames are the host's own: the next session's frames count from the next round.
    const int sessionRound = host_.Frames().rbegin()->first.round + 1;
    host_.Click(kBoxButton);
    ASSERT_TRUE(host_.WaitUntilItTakesClicks(kMultiplayerChoice));
    ASSERT_TRUE(host_.ClickUntil(kChoiceNext, kHostLobby, kClickWait, 2));

    ASSERT_NO_FATAL_FAILURE(JoinTheHost(kStart));
    ASSERT_NO_FATAL_FAILURE(IntoTheStrategicMap({kSmallBattle}, 2));
    ASSERT_TRUE(host_.WaitUntilItTakesClicks(kStrategicMap, 2));
    ASSERT_NE(host_.State().find(", screen 11,"), std::string::npos) << "the host's players: " << host_.State();
    ASSERT_TRUE(host_.ClickUntil(kNext, kPurchase, kClickWait, 2));
    ASSERT_TRUE(client_.ClickUntil(kNext, kPurchase, kClickWait));
    IntoTheBattle(2, 1);
    EXPECT_TRUE(
        WaitUntil([&] { return BattleRanFrom(host_, sessionRound) && BattleRanFrom(client_, 0); }, kScriptPatience))
        << "the battle started";
    // The host's lobby still holds what his earlier battle left in the world and the computer opponent, which the next
    // battle's creation sets afresh: from there on every frame agrees with the client's, whose rounds count from his
    // run's start.
    const int roundsBefore = host_.Frames().rbegin()->first.round - client_.Frames().rbegin()->first.round;
    ExpectTheSameFrames(
        host_, client_,
        [&](FrameKey key) {
            return key.round >= sessionRound && (key.phase == kDeploymentPhase || key.phase == kBattlePhase);
        },
        roundsBefore);
}

INSTANTIATE_TEST_SUITE_P(Leaves, TwoMachinesRejoinTest,
                         testing::Values(Leave{"WindowClosed", false}, Leave{"Killed", true}),
                         [](const testing::TestParamInfo<Leave>& info) { return std::string(info.param.name); });

// A third run that joins through the multiplayer choice is refused as the session is full; the two in the session
// are not disturbed.
TEST_F(TwoMachinesCancelsTest, AThirdRunIsRefusedAsTheGameIsFull) {
    MeetInTheLobbies();
    Machine third;
    datakit::OptionsFields options;
    options.hostAddress = "127.0.0.1";
    third.Folder().WriteFile("options.sav", datakit::OptionsFile(options));
    // The menu's multiplayer button, the join switch (the address is the options' host address) and Next.
    third.Start({}, port_, R"(at 400: move 380 685
at 402: press left
at 404: release left
when ScreenState is 5, after 40 steps: move 485 400
when ScreenState is 5, after 42 steps: press left
when ScreenState is 5, after 44 steps: release left
when ScreenState is 5, after 60 steps: move 710 686
when ScreenState is 5, after 62 steps: press left
when ScreenState is 5, after 64 steps: release left
)");
    EXPECT_TRUE(third.WaitForBox(kGameFull, kScriptPatience));
    EXPECT_NE(host_.State().find(", screen 6, phase 1,"), std::string::npos) << host_.State();
    EXPECT_NE(client_.State().find(", screen 7, phase 1,"), std::string::npos) << client_.State();
}

// A client whose database differs from the host's in one byte is refused: it is told and leaves for the multiplayer
// choice.
TEST_F(TwoMachinesCancelsTest, AClientWhoseDataDifferIsRefused) {
    const std::string names = client_.Folder().PathOf(datakit::kMismatchedDatabase);
    client_.Folder().WriteFile(datakit::kMismatchedDatabase, datakit::WithOneByteChanged(FileBytes(names)));
    ASSERT_NE(port_, 0);
    host_.Start({"host", "-Carl"}, port_, IntroSkippedInto(kHostLobby));
    ASSERT_TRUE(host_.WaitForScreenState(kHostLobby, kScriptPatience));
    client_.Start({"client", "-127.0.0.1", "-Dora"}, port_, IntroSkippedInto(kJoinLobby));
    ASSERT_TRUE(client_.WaitForBox(kDataMismatch, kScriptPatience));
    client_.Click(kBoxButton);
    EXPECT_TRUE(client_.WaitForScreenState(kMultiplayerChoice));
}

// A join from the command line to a port where no host listens gives up after its attempts; the notice's OK leads to
// the multiplayer choice showing the join to the address given, not the host with this machine's address: its Next
// joins that address again (the options' own address is none, so that only the command line's can be tried).
TEST_F(TwoMachinesCancelsTest, AFailedCommandLineJoinLeavesTheJoinToTheAddressGiven) {
    datakit::OptionsFields options;
    options.hostAddress = "1.2.3";
    client_.Folder().WriteFile("options.sav", datakit::OptionsFile(options));
    client_.DrawForWatching();
    client_.Start({"client", "-127.0.0.1", "-Dora"}, port_, IntroSkippedInto(kJoinLobby));
    ASSERT_TRUE(client_.WaitForBox(kCommandLineJoinFailed, kScriptPatience));
    ASSERT_TRUE(client_.ClickUntil(kBoxButton, kMultiplayerChoice, kClickWait));
    client_.WaitForCapture(
        [](const Pixels& pixels) { return PictureAt(pixels, datakit::kJoinSwitchFile, kSwitchLeft, kSwitchTop); },
        kClickWait);
    EXPECT_TRUE(PictureAt(client_.Capture(), datakit::kJoinSwitchFile, kSwitchLeft, kSwitchTop)) << "JOIN chosen";
    client_.Click(kChoiceNext);
    EXPECT_TRUE(client_.WaitForBox(kJoinFailed, kBattlePatience));
    EXPECT_EQ(client_.Entries(kHostLobby), 0) << "nothing was hosted";
}

// The host's custom battle, three folders deep and carrying CONSOLE lines, which the client lacks: the client asks
// for it, takes the host's bytes and plays it in step. The lines are the developer console's: the shipped game runs
// none, and a battle's file is never where they are read.
TEST_F(TwoMachinesCancelsTest, TheHostsCustomBattleArrivesAndPlaysInStep) {
    const auto [file, bytes] = datakit::ConsoleLinesBattle();
    host_.Folder().WriteFile(file, bytes);
    MeetInTheLobbies();
    const std::string campaign = "campaign game\\save\\custombattles\\console lines.btl";
    IntoThePurchase({{kSavedSwitch, "\\custombattles\\"}, {kFirstLine, "console lines.btl"}});
    EXPECT_NE(host_.State().find(campaign), std::string::npos) << host_.State();
    EXPECT_NE(client_.State().find(campaign), std::string::npos) << client_.State();
    EXPECT_EQ(FileBytes(client_.Folder().PathOf(file)), bytes) << "the host's file, whole";
    IntoTheBattle();
    for (const Machine* machine : {&host_, &client_}) {
        EXPECT_TRUE(WaitUntil([&] { return LastTurnOf(*machine, kBattlePhase) > 100; }, kBattlePatience))
            << "the battle runs";
    }
    ExpectTheSameFrames(host_, client_,
                        [](FrameKey key) { return key.phase == kDeploymentPhase || key.phase == kBattlePhase; });
}

} // namespace
} // namespace e2e
