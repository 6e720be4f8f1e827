#include "gamedata/AIOptionsC.h"
#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/ControlEvents.h"
#include "net/DataChecksum.h"
#include "net/FileXfer.h"
#include "net/FrameLog.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "net/Packet.h"
#include "net/PingSeed.h"
#include "platform/timer/Clock.h"
#include "shell/base/SharedState.h"
#include "tests/net/support/LoopbackTransport.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/TwoMachinesFixture.h"
#include "tests/net/support/WireBytes.h"
#include "util/DataFileChecksums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace QN_Net;
using nettest::NetMachine;

const std::string kLostNotice = "box 1 1 Connection lost. Press OK to abort.";

// The in-memory line between the two machines: a step is instant.
struct InMemoryLinks : nettest::LoopbackLine {
    static constexpr int kStepLimit = 2000;
    void Pause() {}
};

// A host and a client joined in one process through an in-memory line.
class TwoMachinesTest : public nettest::TwoMachinesFixture<InMemoryLinks> {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.manager.HostSession());
        host_.Step();
        ASSERT_TRUE(client_.manager.JoinSession("127.0.0.1"));
        host_.manager.RecordFrames(&hostLog_);
        ASSERT_TRUE(StepUntil([&] { return Synchronised(); }));
    }

    // Both in the lobby, and the client welcomed.
    bool Synchronised() {
        return host_.manager.phase == Event::kLobbyPhase && client_.manager.phase == Event::kLobbyPhase &&
               client_.roles.GetPlayerName(0) == host_.roles.GetPlayerName(0);
    }
    // The turns and hashes of a machine's first steps.
    static std::vector<std::pair<std::int64_t, std::uint64_t>> Prefix(const NetMachine& machine, std::size_t count) {
        return {machine.hashes.begin(), machine.hashes.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    FrameLog hostLog_;
};

TEST_F(TwoMachinesTest, FromJoinToTheBattlesEndBothMachinesHashAlikeAtEveryStep) {
    host_.hashes.clear();
    client_.hashes.clear();
    ASSERT_TRUE(BothEnter(Event::kDeploymentPhase));
    Order<OrderMove>(host_, nettest::Groups({0, 1}), 3, 0, engine::Vector3{100.0f, 0.0f, 100.0f});
    Order<OrderMove>(client_, nettest::Groups({2}), 3, 0, engine::Vector3{800.0f, 0.0f, 800.0f});
    host_.manager.StartGame();
    client_.manager.StartGame();
    ASSERT_TRUE(StepUntil([&] { return host_.manager.started && client_.manager.started; }));
    ASSERT_TRUE(StepUntil([&] { return host_.manager.phase == Event::kBattlePhase; }));
    for (int leg = 0; leg < 5; ++leg) {
        Order<OrderMove>(host_, nettest::Groups({0}), 1, leg > 0 ? 1 : 0, engine::Vector3{10.0f * leg, 0.0f, 5.0f});
        Order<OrderAttackGroup>(client_, nettest::Groups({3}), 0, 0, 1);
        for (int i = 0; i < 13; ++i) {
            Step();
        }
    }
    Order<OrderSupport>(client_, 0, 0, engine::Vector3{500.0f, 0.0f, 500.0f});
    host_.manager.EnqueueEvent(new EventEndBattle(host_.manager.phase, host_.manager.nextFrameTurn, 0));
    client_.manager.EnqueueEvent(new EventEndBattle(client_.manager.phase, client_.manager.nextFrameTurn, 1));
    ASSERT_TRUE(StepUntil([&] { return host_.screens.Count("debriefing") == 1; }));
    for (int i = 0; i < 30; ++i) {
        Step();
    }

    EXPECT_EQ(host_.battle.orders.size(), 13u);
    EXPECT_EQ(host_.battle.draws, client_.battle.draws);
    ASSERT_GT(host_.hashes.size(), 150u);
    const std::size_t common = std::min(host_.hashes.size(), client_.hashes.size());
    EXPECT_GE(common + 11, std::max(host_.hashes.size(), client_.hashes.size())) << "at most a frame apart";
    EXPECT_EQ(Prefix(host_, common), Prefix(client_, common));
    EXPECT_EQ(client_.screens.Count("debriefing"), 0) << "the client's follows the data sync";
    ASSERT_EQ(host_.roles.battleEndTurns.size(), 1u);
    EXPECT_EQ(host_.roles.battleEndTurns, client_.roles.battleEndTurns) << "the battle ended at one turn on both";
    for (std::size_t i = 0; i < host_.battle.orders.size(); ++i) {
        EXPECT_EQ(nettest::MessageOf(host_.battle.orders[i].Get()), nettest::MessageOf(client_.battle.orders[i].Get()));
    }
}

// The battle starts once both players' starts have executed. A start that executes alone waits with its notice on
// its own machine until the other's closes it; two starts in one frame start the battle with no wait to show.
class StartWaitTest : public TwoMachinesTest, public testing::WithParamInterface<int> {};

TEST_P(StartWaitTest, OnlyAStartThatExecutesAloneShowsTheWait) {
    const int clientLateBy = GetParam();
    const std::string wait = "box 0 0 Waiting for other player to finish deployment...";
    // Each machine's start goes into the frame of the turn it was posted at, as in a network run that replays.
    host_.manager.framesTakeBoundaryEvents = true;
    ASSERT_TRUE(BothEnter(Event::kDeploymentPhase));
    NetManager& host = host_.manager;
    ASSERT_TRUE(StepUntil([&] { return host.turn == host.nextFrameTurn - host.frameLength + 1; }));
    host_.screens.calls.clear();
    client_.screens.calls.clear();
    host.StartGame();
    for (int i = 0; i < clientLateBy; ++i) {
        Step();
    }
    client_.manager.StartGame();
    ASSERT_TRUE(StepUntil([&] { return host.started && client_.manager.started; }));
    const std::vector<std::string> waited{wait, "close wait"};
    EXPECT_EQ(host_.screens.calls, clientLateBy > 0 ? waited : std::vector<std::string>{"close wait"});
    EXPECT_EQ(client_.screens.calls, std::vector<std::string>{"close wait"});
}

// Both at once, and the client a frame and more behind.
INSTANTIATE_TEST_SUITE_P(ClientLate, StartWaitTest, testing::Values(0, 12, 40));

TEST_F(TwoMachinesTest, TheJoinWelcomesTheClientWithTheHostsNameAndTheOtherSide) {
    EXPECT_EQ(client_.roles.GetPlayerName(0), host_.roles.GetPlayerName(0));
    EXPECT_EQ(client_.roles.GetPlayerSide(1), 1 - host_.roles.GetPlayerSide(0));

    host_.manager.EnqueueEvent(new ClientWelcome("Rommel", 1));
    ASSERT_TRUE(StepUntil([&] { return client_.roles.GetPlayerSide(0) == 1; }));
    EXPECT_EQ(client_.roles.GetPlayerName(0), QN_Util::String("Rommel"));
    EXPECT_EQ(client_.roles.GetPlayerSide(1), 0);
    EXPECT_EQ(host_.roles.GetPlayerSide(0), 0) << "the host ignores its own welcome";
    EXPECT_NE(host_.roles.GetPlayerName(0), QN_Util::String("Rommel"));
}

TEST_F(TwoMachinesTest, AClientWithOtherDataIsCutOffOnBothMachines) {
    std::vector<std::uint8_t> table(QN_Util::DataFileChecksums.begin(), QN_Util::DataFileChecksums.end());
    table[6] ^= 0x01;
    client_.manager.EnqueueEvent(new DataChecksum(Event::kAnyPhase, Event::kUnscheduled, Event::kNobody, table));
    ASSERT_TRUE(StepUntil([&] { return !host_.manager.sessionConnected && !client_.manager.sessionConnected; }));
}

TEST_F(TwoMachinesTest, TheHostFrameListsItsOwnEventsTheSeedAndThenTheClients) {
    const std::size_t from = hostLog_.Size();
    host_.manager.EnqueueEvent(new EventStartInGameFade(Event::kAnyPhase, -1, -1));
    host_.manager.EnqueueEvent(new EventHostToScenario(Event::kLobbyPhase, 0, 0));
    client_.manager.EnqueueEvent(new EventPauseGame(Event::kAnyPhase, -1, 1));
    client_.manager.EnqueueEvent(new EventUnpauseGame(Event::kLobbyPhase, 0, 1));
    for (int i = 0; i < 40; ++i) {
        Step();
    }
    std::vector<std::string> merged;
    for (std::size_t f = from; f < hostLog_.Size(); ++f) {
        const auto& bytes = hostLog_.Entries()[f].frame;
        const Packet packet(bytes.data(), bytes.size());
        const auto* frame = static_cast<const Frame*>(packet.GetEvent());
        ASSERT_NE(frame, nullptr);
        for (const auto& event : frame->events) {
            merged.emplace_back(event->GetClassInfo()->name);
        }
        merged.emplace_back("|");
    }
    // The host's queue-0 event and seed, its lobby event, then the client's events in their order.
    const std::vector<std::string> expected = {
        "EventStartInGameFade", "SeedRandom", "EventHostToScenario", "|", "SeedRandom", "EventPauseGame",
        "EventUnpauseGame",     "|",          "SeedRandom",          "|", "SeedRandom", "|"};
    EXPECT_EQ(std::vector(merged.begin(),
                          merged.begin() + static_cast<std::ptrdiff_t>(std::min(merged.size(), expected.size()))),
              expected);
}

TEST_F(TwoMachinesTest, AClientWhoseHostFrameIsLateStallsForAsLongAsItIsLate) {
    // Steps the client stood stalled per frame it executed, with the host's frames held back by `delay` steps.
    const auto stallPerFrame = [&](int delay) {
        links_.DelayFrom(0, delay);
        for (int i = 0; i < 60; ++i) {
            Step();
        }
        int stalled = 0;
        int frames = 0;
        for (int i = 0; i < 200; ++i) {
            const std::int64_t boundary = client_.manager.nextFrameTurn;
            Step();
            stalled += client_.manager.stalled ? 1 : 0;
            frames += client_.manager.nextFrameTurn != boundary ? 1 : 0;
        }
        return static_cast<double>(stalled) / frames;
    };
    EXPECT_EQ(stallPerFrame(0), 0.0);
    EXPECT_EQ(stallPerFrame(10), 0.0);
    EXPECT_NEAR(stallPerFrame(13), 3.0, 0.01);
    EXPECT_NEAR(stallPerFrame(20), 10.0, 0.01);
}

TEST_F(TwoMachinesTest, ACutLineEndsBothWithOneNoticeAndBothPlayOnAlone) {
    links_.Cut();
    Step();
    for (NetMachine* machine : {&host_, &client_}) {
        EXPECT_EQ(machine->screens.Count(kLostNotice), 1);
        EXPECT_FALSE(machine->manager.sessionConnected);
        EXPECT_FALSE(machine->roles.IsNetworkGame());
    }
    const std::int64_t hostTurn = host_.manager.turn;
    const std::int64_t clientTurn = client_.manager.turn;
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_EQ(host_.manager.turn, hostTurn + 30);
    EXPECT_EQ(client_.manager.turn, clientTurn + 30);
}

// Where the line is cut decides what each machine plays on as: before the battle the session ends and both are back
// in single play; during it each keeps its own slot, the computer taking the other, started at once once the battle
// runs.
struct CutLineCase {
    const char* what;
    std::int32_t phase;
    bool started;
    std::int32_t clientSlot;
    int computerStarts;
};

class CutLineTest : public TwoMachinesTest, public ::testing::WithParamInterface<CutLineCase> {};

TEST_P(CutLineTest, EachMachinePlaysOnWithTheSlotThePhaseGives) {
    const CutLineCase& c = GetParam();
    ASSERT_TRUE(BothEnter(c.phase));
    host_.manager.started = c.started;
    client_.manager.started = c.started;
    links_.Cut();
    Step();
    EXPECT_EQ(host_.manager.LocalSlot(), 0) << c.what;
    EXPECT_EQ(client_.manager.LocalSlot(), c.clientSlot) << c.what;
    for (NetMachine* machine : {&host_, &client_}) {
        EXPECT_FALSE(machine->roles.IsNetworkGame()) << c.what;
        EXPECT_EQ(machine->roles.computerStarts, c.computerStarts) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, CutLineTest,
                         ::testing::Values(CutLineCase{"lobby", Event::kLobbyPhase, false, 0, 0},
                                           CutLineCase{"deployment", Event::kDeploymentPhase, false, 1, 0},
                                           CutLineCase{"battle", Event::kBattlePhase, true, 1, 1},
                                           CutLineCase{"debriefing", Event::kDebriefingPhase, true, 0, 0}));

// The notices a machine's screens were given, and the cancel dispatches.
std::vector<std::string> Notices(const NetMachine& machine) {
    std::vector<std::string> notices;
    for (const std::string& call : machine.screens.calls) {
        if (call.starts_with("box ") || call == "dispatch") {
            notices.push_back(call);
        }
    }
    return notices;
}

// The event that ends the session, who posts it, and the one text each machine shows for it (0: the player who
// cancelled goes straight back, with no notice).
enum class Ending { ClientCancels, HostCancels, FileMismatch, ChecksumsDiffer };
struct SessionEndCase {
    const char* what;
    Ending ending;
    int hostText;
    int clientText;
};

void PrintTo(const SessionEndCase& c, std::ostream* out) {
    *out << c.what;
}

class SessionEndTest : public TwoMachinesTest, public ::testing::WithParamInterface<std::tuple<SessionEndCase, bool>> {
protected:
    static std::vector<std::string> Expected(int text) {
        return {text == 0 ? std::string("dispatch")
                          : "box 1 1 " + std::string(QN_Util::String::FromResource(text).ToChars())};
    }
    void Post(Ending ending) {
        switch (ending) {
            case Ending::ClientCancels:
                client_.manager.EnqueueEvent(
                    new EventClientCanceled(client_.manager.phase, client_.manager.nextFrameTurn, 1));
                break;
            case Ending::HostCancels:
                host_.manager.EnqueueEvent(
                    new EventClientCanceled(host_.manager.phase, host_.manager.nextFrameTurn, 0));
                break;
            case Ending::FileMismatch:
                host_.manager.EnqueueEvent(
                    new EventFileMismatch(host_.manager.phase, host_.manager.nextFrameTurn, Event::kNobody));
                break;
            case Ending::ChecksumsDiffer: {
                std::vector<std::uint8_t> table(QN_Util::DataFileChecksums.begin(), QN_Util::DataFileChecksums.end());
                table[6] ^= 0x01;
                client_.manager.EnqueueEvent(
                    new DataChecksum(Event::kAnyPhase, Event::kUnscheduled, Event::kNobody, table));
                break;
            }
        }
    }
};

// Both machines execute the frame that ends the session, and the first to do so leaves at once: the other hears of it
// before its own boundary. It still executes that frame as the session's, so each machine gives the one notice the
// event gives it, whichever machine steps first.
TEST_P(SessionEndTest, EachMachineGivesTheOneNoticeItsEventGives) {
    const auto& [c, hostFirst] = GetParam();
    host_.screens.calls.clear();
    client_.screens.calls.clear();
    Post(c.ending);
    NetMachine& first = hostFirst ? host_ : client_;
    NetMachine& second = hostFirst ? client_ : host_;
    for (int i = 0;
         i < InMemoryLinks::kStepLimit && (host_.manager.sessionConnected || client_.manager.sessionConnected); ++i) {
        first.Step();
        second.Step();
    }
    for (int i = 0; i < 30; ++i) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(Notices(host_), Expected(c.hostText)) << c.what;
    EXPECT_EQ(Notices(client_), Expected(c.clientText)) << c.what;
    for (const NetMachine* machine : {&host_, &client_}) {
        EXPECT_FALSE(machine->manager.sessionConnected) << c.what;
        EXPECT_FALSE(machine->roles.IsNetworkGame()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SessionEndTest,
    ::testing::Combine(::testing::Values(SessionEndCase{"the client cancels", Ending::ClientCancels, 63, 0},
                                         SessionEndCase{"the host cancels", Ending::HostCancels, 0, 63},
                                         SessionEndCase{"a file mismatch", Ending::FileMismatch, 64, 64},
                                         SessionEndCase{"the client's checksums differ", Ending::ChecksumsDiffer, 64,
                                                        64}),
                       ::testing::Bool()));

// A client that finds in the host's frame a message no sound host sends executes the rest of that frame as the host
// does before it leaves, so that both leave from one state: here both still in the lobby, the host's request for the
// deployment unanswered, rather than the client entering it alone.
TEST_F(TwoMachinesTest, AClientThatCutsOffItsHostMidFrameLeavesFromTheHostsState) {
    host_.manager.EnqueueEvent(new FileXfer(QN_Util::String("game\\battles\\Unasked.btl")));
    host_.manager.SetPhase(Event::kDeploymentPhase);
    // The client asks too, once the host's frame with both is on its way: its own request misses that frame.
    for (int i = 0; i < InMemoryLinks::kStepLimit && !host_.manager.queues[0].IsEmpty(); ++i) {
        host_.Step();
        if (host_.manager.queues[0].IsEmpty()) {
            break;
        }
        client_.Step();
    }
    ASSERT_TRUE(host_.manager.queues[0].IsEmpty());
    client_.manager.SetPhase(Event::kDeploymentPhase);
    std::int32_t phaseLeft[2] = {-1, -1};
    for (int i = 0; i < InMemoryLinks::kStepLimit && (phaseLeft[0] == -1 || phaseLeft[1] == -1); ++i) {
        Step();
        for (NetMachine* machine : {&host_, &client_}) {
            std::int32_t& left = phaseLeft[machine == &client_ ? 1 : 0];
            if (left == -1 && !machine->manager.sessionConnected) {
                left = machine->manager.phase;
            }
        }
    }
    EXPECT_EQ(phaseLeft[0], Event::kLobbyPhase);
    EXPECT_EQ(phaseLeft[1], Event::kLobbyPhase);
}

TEST_F(TwoMachinesTest, AHostileHostFrameEndsBothWithOneNotice) {
    datakit::ObjectStreamWriter frame;
    nettest::EventHead(frame, "HostFrame", 1, 10, -3).Int(1);
    nettest::EventHead(frame, "HostFrame", 1, 10, -3).Int(0);
    links_.ReplaceNextFrom(0, std::vector<std::uint8_t>(frame.Bytes().begin(), frame.Bytes().end()));
    ASSERT_TRUE(StepUntil([&] { return !client_.manager.sessionConnected && !host_.manager.sessionConnected; }));
    Step();
    EXPECT_EQ(client_.screens.Count(kLostNotice), 1);
    EXPECT_EQ(host_.screens.Count(kLostNotice), 1);
}

TEST_F(TwoMachinesTest, AClientFrameWithAnEventAClientMayNotSendEndsTheSession) {
    client_.manager.EnqueueEvent(new SeedRandom(0, -1, -1, 666));
    ASSERT_TRUE(StepUntil([&] { return !host_.manager.sessionConnected; }));
    StepUntil([&] { return !client_.manager.sessionConnected; });
    EXPECT_FALSE(client_.manager.sessionConnected);
    EXPECT_EQ(host_.screens.Count(kLostNotice), 1);
    EXPECT_EQ(client_.screens.Count(kLostNotice), 1);
}

TEST_F(TwoMachinesTest, TheHostDropsClientOrdersForItsGroupsOrItsSupportAndStampsTheRestWithTheClientsSlot) {
    ASSERT_TRUE(BothEnter(Event::kBattlePhase));
    Order<OrderMove>(client_, nettest::Groups({0}), 1, 0, engine::Vector3{});
    Order<OrderMove>(client_, nettest::Groups({2, 1}), 1, 0, engine::Vector3{});
    client_.Post(new OrderSupport(0, 0, 0, {5.0f, 0.0f, 5.0f}));
    OrderMove* forged = new OrderMove(0, nettest::Groups({3}), 0, 0, {});
    forged->turn = client_.manager.nextFrameTurn;
    client_.Post(forged);
    ASSERT_TRUE(StepUntil([&] { return !host_.battle.orders.empty(); }));
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    ASSERT_EQ(host_.battle.orders.size(), 1u);
    EXPECT_EQ(host_.battle.orders[0]->selection.GetPrimaryGroup(), 3);
    EXPECT_EQ(host_.battle.orders[0]->player, 1);
    ASSERT_EQ(client_.battle.orders.size(), 1u);
    EXPECT_EQ(client_.battle.orders[0]->player, 1);
}

TEST_F(TwoMachinesTest, ASilentPeerIsPingedAfterThirtySecondsAndGivenUpAfterSixty) {
    platform::timer::ManualClock clock(5000);
    const platform::timer::ScopedClock useClock(clock);
    links_.DropNextFrom(0);
    // The host frame is lost: the client waits for it, the host for the client's next frame.
    ASSERT_TRUE(StepUntil([&] { return client_.manager.stalled && host_.manager.stalled; }));
    const int sentBefore = links_.SentBy(1);
    client_.Step();
    clock.Advance(29999);
    client_.Step();
    EXPECT_EQ(links_.SentBy(1), sentBefore);
    clock.Advance(1);
    client_.Step();
    EXPECT_EQ(links_.SentBy(1), sentBefore + 1) << "the ping";
    clock.Advance(30000);
    client_.Step();
    EXPECT_EQ(client_.screens.Count(kLostNotice), 1);
    EXPECT_FALSE(client_.manager.sessionConnected);
}

// A network game of a single battle is told of the loss as every other game is.
TEST_F(TwoMachinesTest, ALostLineIsToldInASingleBattleToo) {
    QN_Util::RefPtr<QN_AI::AIOptionsC> options(new QN_AI::AIOptionsC());
    options->gameType = 0;
    const QN_Util::ScopedInstall useOptions(QN_AI::TheOptions, *options);
    links_.Cut();
    Step();
    for (const NetMachine* machine : {&host_, &client_}) {
        EXPECT_EQ(machine->screens.Count(kLostNotice), 1);
    }
}

TEST_F(TwoMachinesTest, AnEchoedPingKeepsTheWaitGoingWithoutANotice) {
    platform::timer::ManualClock clock(0);
    const platform::timer::ScopedClock useClock(clock);
    links_.DropNextFrom(0);
    ASSERT_TRUE(StepUntil([&] { return client_.manager.stalled && host_.manager.stalled; }));
    for (int round = 0; round < 4; ++round) {
        client_.Step();
        clock.Advance(30000);
        client_.Step();
        host_.Step();
        client_.Step();
        EXPECT_FALSE(client_.manager.pingArmed) << round;
    }
    EXPECT_EQ(client_.screens.Count(kLostNotice), 0);
    EXPECT_TRUE(client_.manager.sessionConnected);
}

TEST_F(TwoMachinesTest, TheHostsFrameLogRunBackOfflineHashesAlikeAtEveryStep) {
    ASSERT_TRUE(BothEnter(Event::kBattlePhase));
    for (int i = 0; i < 6; ++i) {
        Order<OrderMove>(host_, nettest::Groups({1}), 2, 0, engine::Vector3{3.0f * i, 0.0f, 1.0f});
        Order<OrderDefend>(client_, nettest::Groups({2}), 0);
        for (int s = 0; s < 17; ++s) {
            Step();
        }
    }
    ASSERT_GE(hostLog_.Size(), 8u);

    // A machine that starts as the host did when its log began, and takes its frames from the log.
    NetMachine replay;
    replay.roles.SetupHost();
    replay.manager.turnClockRunning = true;
    replay.manager.PlayFrames(&hostLog_);
    for (int i = 0; i < 1000; ++i) {
        replay.Step();
    }
    // The replay runs on to the boundary after the last logged frame; the host may have stopped short of it.
    const std::size_t common = std::min(replay.hashes.size(), host_.hashes.size());
    ASSERT_GT(common, 60u);
    EXPECT_LT(replay.hashes.size(), common + 10);
    EXPECT_EQ(Prefix(replay, common), Prefix(host_, common));
    EXPECT_EQ(replay.battle.draws, host_.battle.draws);
}

// A host whose frames take what it had queued at its boundary puts an event in the frame the event's turn gives, as a
// client's frame would, however late the client's frames reach it: a network run then replays.
TEST_F(TwoMachinesTest, AHostTakingItsBoundaryEventsPutsAnEventInTheFrameItsTurnGives) {
    host_.manager.framesTakeBoundaryEvents = true;
    ASSERT_TRUE(BothEnter(Event::kBattlePhase));
    for (const int delay : {0, 4, 8}) {
        links_.DelayFrom(1, delay);
        NetManager& host = host_.manager;
        ASSERT_TRUE(StepUntil([&] { return host.turn == host.nextFrameTurn - host.frameLength + 4; }));
        const std::int64_t posted = host.turn;
        const std::size_t before = host_.battle.orders.size();
        Order<OrderMove>(host_, nettest::Groups({0}), 1, 0, engine::Vector3{});
        ASSERT_TRUE(StepUntil([&] { return host_.battle.orders.size() > before; }));
        EXPECT_EQ(host_.battle.framesExecutedAt.back() - posted, 16)
            << "posted 4 turns past a boundary, " << delay << " pumps late";
    }
}

// A client whose offline turn clock already runs may join in the step right after one of its boundaries, when it
// holds no ready frame: it still reaches a boundary and speaks first, so neither machine waits for ever.
TEST(TwoMachinesJoinTest, AClientJoiningRightAfterAnOfflineBoundaryStillSendsItsFirstFrame) {
    nettest::LoopbackLine line;
    NetMachine host(&line.host);
    NetMachine client(&line.client);
    ASSERT_TRUE(host.manager.HostSession());
    client.manager.turnClockRunning = true;
    while (client.manager.turn != 11) {
        client.Step();
    }
    ASSERT_FALSE(client.manager.frameReady);
    ASSERT_TRUE(client.manager.JoinSession("127.0.0.1"));
    for (int i = 0; i < 200 && (client.manager.phase != Event::kLobbyPhase || host.manager.phase != Event::kLobbyPhase);
         ++i) {
        host.Step();
        client.Step();
    }
    EXPECT_EQ(client.manager.phase, Event::kLobbyPhase);
    EXPECT_EQ(host.manager.phase, Event::kLobbyPhase);
}

// A line to everyone executes on both machines, and each files it in the log its own panels show.
TEST_F(TwoMachinesTest, EachMachineFilesALineToEveryoneInItsOwnChatLog) {
    const auto logSize = [](NetMachine& machine) {
        const ActiveManager active(machine.manager);
        return GetChatLogSize();
    };
    for (NetMachine* machine : {&host_, &client_}) {
        const ActiveManager active(machine->manager);
        SetChatLogLimit(5);
    }
    host_.Post(new Chat(0, "hello", Chat::kEveryone));
    ASSERT_TRUE(StepUntil([&] { return logSize(host_) >= 1 && logSize(client_) >= 1; }));
    EXPECT_EQ(logSize(host_), 1);
    EXPECT_EQ(logSize(client_), 1);
}

// Back in the lobby after a battle, each machine's notices that the other player is back are filed as the system's,
// the client's too, although they pass through the host, which stamps the client's own lines with its slot.
TEST_F(TwoMachinesTest, TheNoticesOfAPlayerBackInTheLobbyAreTheSystemsOnBothMachines) {
    const auto joinedLines = [](NetMachine& machine) {
        const ActiveManager active(machine.manager);
        std::vector<std::int32_t> speakers;
        for (std::int32_t line = 0; line < GetChatLogSize(); ++line) {
            const Chat* chat = GetChatLogEntry(static_cast<std::uint32_t>(line));
            if (std::string(chat->GetText().ToChars()).find("has joined the game.") != std::string::npos) {
                speakers.push_back(chat->player);
            }
        }
        return speakers;
    };
    for (NetMachine* machine : {&host_, &client_}) {
        const ActiveManager active(machine->manager);
        SetChatLogLimit(5);
    }
    host_.Post(new EventPlayerReadyAgain(Event::kLobbyPhase, Event::kUnscheduled, 0));
    client_.Post(new EventPlayerReadyAgain(Event::kLobbyPhase, Event::kUnscheduled, 1));
    ASSERT_TRUE(StepUntil([&] { return !joinedLines(host_).empty() && !joinedLines(client_).empty(); }));
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_EQ(joinedLines(host_), std::vector<std::int32_t>{Event::kNobody});
    EXPECT_EQ(joinedLines(client_), std::vector<std::int32_t>{Event::kNobody});
}

TEST_F(TwoMachinesTest, AnAttackGroupOrderOfKindTwoReachesBothDispatchersAlike) {
    ASSERT_TRUE(BothEnter(Event::kBattlePhase));
    Order<OrderAttackGroup>(client_, nettest::Groups({2}), 2, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return client_.battle.orders.size() == 1 && host_.battle.orders.size() == 1; }));
    EXPECT_EQ(host_.battle.orders[0]->kind, 2);
    EXPECT_EQ(nettest::MessageOf(host_.battle.orders[0].Get()), nettest::MessageOf(client_.battle.orders[0].Get()));
}

// A client whose program ends sends no quit: the transport tells the host that it left. In the lobby its log tells
// the host; on the later screens the host is told as by a quit, or it would wait for the gone client for ever.
struct LeftClientCase {
    const char* screen;
    std::int32_t state;
    int notices;
};

class LeftClientTest : public TwoMachinesTest, public ::testing::WithParamInterface<LeftClientCase> {
protected:
    ~LeftClientTest() override { shell::ScreenState = 0; }
};

TEST_P(LeftClientTest, PastTheLobbyTheHostIsToldThatTheClientLeft) {
    shell::ScreenState = GetParam().state;
    dp_player entry;
    entry.name = "Dora";
    host_.manager.OnHostSessionMessage(DP_EVENT_PLAYER_LEFT, &entry);
    for (int i = 0; i < InMemoryLinks::kStepLimit && host_.manager.sessionConnected; ++i) {
        host_.Step();
    }
    EXPECT_FALSE(host_.manager.sessionConnected);
    EXPECT_EQ(host_.screens.Count("box 1 1 The client has left the game."), GetParam().notices);
}

INSTANTIATE_TEST_SUITE_P(Screens, LeftClientTest,
                         ::testing::Values(LeftClientCase{"HostLobby", 6, 0}, LeftClientCase{"MissionSelection", 8, 1},
                                           LeftClientCase{"Purchase", 12, 1}, LeftClientCase{"Battle", 13, 1},
                                           LeftClientCase{"Debriefing", 14, 0}),
                         [](const ::testing::TestParamInfo<LeftClientCase>& info) {
                             return std::string(info.param.screen);
                         });

// A client told that its host left (the host closing its session on purpose) ends its session quietly, whether or not
// a frame of the host ever reached it: in the lobby it is back in single play, mid-battle it keeps the battle and
// plays on alone, building its frames itself. Neither tells of a lost connection.
TEST(HostLeftTest, AClientWhoseHostLeftEndsItsSessionWithoutTheLostConnectionBox) {
    for (const std::int32_t phase : {Event::kLobbyPhase, Event::kBattlePhase}) {
        nettest::RoleMachine rig;
        NetMachine& client = rig.machine;
        const ActiveManager active(client.manager);
        rig.BeClient();
        client.manager.phase = phase;
        client.manager.turnClockRunning = true;
        ASSERT_TRUE(client.manager.hostFrame.Get() == nullptr) << "no frame of the host has arrived";
        client.manager.OnClientSessionMessage(DP_EVENT_PLAYER_LEFT, nullptr);
        for (int i = 0; i < 30; ++i) {
            client.Step();
        }
        EXPECT_FALSE(client.manager.sessionConnected) << phase;
        EXPECT_EQ(client.screens.Count(kLostNotice), 0) << phase;
        EXPECT_FALSE(client.roles.IsNetworkGame()) << phase;
        EXPECT_GE(client.manager.turn, 20) << "the client plays its turns alone: " << phase;
    }
}

} // namespace
