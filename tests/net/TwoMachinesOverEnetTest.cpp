#include "net/ControlEvents.h"
#include "net/DirectPlayTransport.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/TwoMachinesFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <map>
#include <thread>

namespace {

using namespace QN_Net;
using nettest::NetMachine;

// Two transports, each with its own ENet objects, joined over loopback.
struct EnetLinks {
    // Steps are far quicker than a datagram's trip, so a machine waiting for the other's frame stalls for many.
    static constexpr int kStepLimit = 40000;
    EnetLinks() {
        for (DirectPlayTransport* link : {&host, &client}) {
            link->SetLinkTimeout(3000);
            EXPECT_TRUE(link->dp_startup(nullptr));
        }
    }
    void Pause() { std::this_thread::sleep_for(std::chrono::microseconds(50)); }

    // The transports' log goes to a folder of the test's own.
    testsupport::FixtureFolder folder;
    testsupport::ScopedCurrentFolder inside{folder.Path()};
    DirectPlayTransport host;
    DirectPlayTransport client;
};

// Two managers in one process joined over loopback through the real transport.
class TwoMachinesOverEnetTest : public nettest::TwoMachinesFixture<EnetLinks> {
protected:
    TwoMachinesOverEnetTest() { host_.manager.transportSettings.port = 0; }

    // The turns a machine hashed since its turn counter last started again. Starting the game asks for the battle
    // phase, which resets the count once it executes: until then a machine still numbers deployment turns.
    static std::map<std::int64_t, std::uint64_t> BattleTurns(const NetMachine& machine) {
        auto start = machine.hashes.begin();
        for (auto entry = machine.hashes.begin(); entry != machine.hashes.end(); ++entry) {
            if (entry != machine.hashes.begin() && entry->first <= std::prev(entry)->first) {
                start = entry;
            }
        }
        return {start, machine.hashes.end()};
    }

    bool Join() {
        if (!host_.manager.HostSession()) {
            return false;
        }
        host_.Step();
        client_.manager.transportSettings.port = links_.host.HostPort();
        return client_.manager.JoinSession("127.0.0.1");
    }
};

TEST_F(TwoMachinesOverEnetTest, ABattleOverLoopbackHashesAlikeAtEveryStep) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(StepUntil(
        [&] { return host_.manager.phase == Event::kLobbyPhase && client_.manager.phase == Event::kLobbyPhase; }));
    ASSERT_TRUE(BothEnter(Event::kDeploymentPhase));
    Order<OrderMove>(host_, nettest::Groups({0, 1}), 3, 0, engine::Vector3{100.0f, 0.0f, 100.0f});
    Order<OrderMove>(client_, nettest::Groups({2}), 3, 0, engine::Vector3{800.0f, 0.0f, 800.0f});
    host_.manager.StartGame();
    client_.manager.StartGame();
    ASSERT_TRUE(StepUntil([&] { return host_.manager.phase == Event::kBattlePhase && client_.manager.started; }));
    // The turn count starts again with the battle; from here on a turn names one step on both machines.
    host_.hashes.clear();
    client_.hashes.clear();
    for (int leg = 0; leg < 3; ++leg) {
        Order<OrderMove>(host_, nettest::Groups({0}), 1, leg > 0 ? 1 : 0, engine::Vector3{10.0f * leg, 0.0f, 5.0f});
        Order<OrderAttackGroup>(client_, nettest::Groups({3}), 0, 0, 1);
        const std::int64_t until = host_.manager.turn + 13;
        ASSERT_TRUE(StepUntil([&] { return host_.manager.turn >= until; }));
    }
    host_.manager.EnqueueEvent(new EventEndBattle(host_.manager.phase, host_.manager.nextFrameTurn, 0));
    client_.manager.EnqueueEvent(new EventEndBattle(client_.manager.phase, client_.manager.nextFrameTurn, 1));
    ASSERT_TRUE(StepUntil([&] { return host_.screens.Count("debriefing") == 1; }));
    // The client runs the host's last frame only once it has arrived over the link.
    ASSERT_TRUE(StepUntil([&] { return client_.battle.draws.size() >= host_.battle.draws.size(); }));

    EXPECT_EQ(host_.battle.draws, client_.battle.draws);
    // The host may run up to a frame ahead: the battle turns both stepped through must hash alike.
    const auto hostTurns = BattleTurns(host_);
    std::size_t common = 0;
    for (const auto& [turn, hash] : BattleTurns(client_)) {
        const auto same = hostTurns.find(turn);
        if (same != hostTurns.end()) {
            EXPECT_EQ(same->second, hash) << "turn " << turn;
            ++common;
        }
    }
    EXPECT_GE(common, 20u) << "two frames of the legs at least";
}

TEST_F(TwoMachinesOverEnetTest, AJoinWithFailedChecksumsIsRefusedAndShowsTheMismatch) {
    links_.client.SetChecksumsFailed(true);
    EXPECT_FALSE(Join());
    EXPECT_EQ(client_.manager.lastTransportError, dplay::kDataMismatch);
    const std::string notice = "box 1 " + std::to_string(static_cast<int>(NoticeAction::DispatchClientCanceled)) + " " +
                               QN_Util::String::FromResource(64).ToChars();
    EXPECT_EQ(client_.screens.Count(notice), 1);
    EXPECT_FALSE(client_.manager.sessionConnected);
}

TEST_F(TwoMachinesOverEnetTest, AClientThatLeavesIsAnnouncedOnceAndTheHostPlaysOn) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(StepUntil([&] { return client_.manager.phase == Event::kLobbyPhase; }));
    const std::size_t chatBefore = host_.session.chat.size();
    links_.client.dp_shutdown();
    ASSERT_TRUE(StepUntil([&] { return !host_.manager.sessionConnected; }));
    const std::int64_t turn = host_.manager.turn;
    for (int i = 0; i < 30; ++i) {
        host_.Step();
    }
    EXPECT_EQ(host_.session.chat.size(), chatBefore + 1);
    EXPECT_EQ(host_.manager.turn, turn + 30);
}

TEST_F(TwoMachinesOverEnetTest, AHostThatGoesEndsTheClientsSessionWithOneNotice) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(StepUntil([&] { return client_.manager.phase == Event::kLobbyPhase; }));
    links_.host.dp_shutdown();
    ASSERT_TRUE(StepUntil([&] { return !client_.manager.sessionConnected; }));
    for (int i = 0; i < 30; ++i) {
        client_.Step();
    }
    EXPECT_EQ(client_.screens.Count("box 1 1 Connection lost. Press OK to abort."), 1);
    EXPECT_FALSE(client_.roles.IsNetworkGame());
}

// A client's Back posts his quit: the host tells of it and drops him, and the client, who left on purpose, is not
// told that the connection was lost.
TEST_F(TwoMachinesOverEnetTest, AClientsOwnQuitEndsHisSessionWithoutANotice) {
    ASSERT_TRUE(Join());
    ASSERT_TRUE(StepUntil([&] { return client_.manager.phase == Event::kLobbyPhase; }));
    client_.manager.EnqueueEvent(new EventPlayerQuit(Event::kAnyPhase, Event::kUnscheduled, 1));
    ASSERT_TRUE(StepUntil([&] { return !client_.manager.sessionConnected && !host_.manager.sessionConnected; }));
    for (int i = 0; i < 30; ++i) {
        client_.Step();
        links_.Pause();
    }
    EXPECT_EQ(host_.screens.Count("box 1 1 The client has left the game."), 1);
    EXPECT_EQ(client_.screens.Count("box 1 1 Connection lost. Press OK to abort."), 0);
    EXPECT_FALSE(client_.roles.IsNetworkGame());
}

} // namespace
