/*
 * Checks how a NetManager carries posted events to execution at frame boundaries, which lie ten
 * turns apart, and how its phase, clocks, pause and state digest behave meanwhile. Most tests post
 * an event, advance a NetMachine step by step, and then read the manager's fields or the orders
 * recorded by the test battle. An event waits in the queue of its phase, goes into a frame and
 * runs when the turn reaches a boundary. A phase change takes effect at a frame too, so steps must
 * follow a request before its result can be seen.
 */
#include "net/NetManager.h"
#include "net/ControlEvents.h"
#include "net/PingSeed.h"
#include "platform/crt/CrtRandom.h"
#include "tests/net/support/NetMachine.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <type_traits>

namespace {

using namespace QN_Net;
using nettest::NetMachine;

// An event that notes the turn at which it ran.
class TurnProbe : public EventPauseGame {
public:
    TurnProbe(std::int32_t phase, std::int64_t* ranAt) : EventPauseGame(phase, 0, 0), ranAt_(ranAt) {}
    // Replaces the pause of the base class, so a probe that runs leaves the manager as it was. The
    // tests start the target at -1, which means "has not run", since turns count up from 0.
    void Execute() override { *ranAt_ = TheNetManager->turn; }

private:
    // Not owned: the integer must outlive every step in which the probe may still run.
    std::int64_t* ranAt_;
};

class NetManagerTest : public testing::Test {
protected:
    // Turns stand still without this flag, so no boundary would come; tests about a standing clock
    // switch it off again themselves.
    void SetUp() override { machine_.manager.turnClockRunning = true; }
    NetManager& Manager() { return machine_.manager; }
    // While the turn clock runs, each step advances the turn by one, so ten steps span one frame.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            machine_.Step();
        }
    }

    NetMachine machine_;
};

TEST_F(NetManagerTest, OfflineAnEventRunsNineToEighteenTurnsAfterItWasPosted) {
    Steps(25);
    std::set<std::int64_t> delays;
    // Each round posts one step later in the frame than the last, so the ten rounds cover every step of a frame.
    for (int offset = 0; offset < 10; ++offset) {
        std::int64_t ranAt = -1;
        const std::int64_t postedAt = Manager().turn;
        Manager().EnqueueEvent(new TurnProbe(Manager().phase, &ranAt));
        // 31 steps outlast the longest delay of 18, and as 31 = 3 * 10 + 1 they also shift the
        // next posting by one turn within the frame. Postings therefore fall at turns 25, 56, 87
        // and so on.
        Steps(31);
        ASSERT_GE(ranAt, 0) << offset;
        EXPECT_EQ(ranAt % 10, 0) << "only at frame boundaries";
        // A posting at turn 25 runs at 40, a delay of 15. The extremes come from turn 211, which
        // just catches the boundary at 220 (9), and turn 242, which misses 250 and runs at 260
        // (18).
        delays.insert(ranAt - postedAt);
    }
    EXPECT_EQ(delays.size(), 10u);
    EXPECT_EQ(*delays.begin(), 9);
    EXPECT_EQ(*delays.rbegin(), 18);
    EXPECT_FALSE(Manager().stalled);
}

TEST_F(NetManagerTest, TheBattleHearsOfEachExecutedFrameAtItsBoundary) {
    Steps(35);
    EXPECT_EQ(machine_.battle.framesExecutedAt, (std::vector<std::int64_t>{10, 20, 30}));
    const std::size_t executed = machine_.battle.framesExecutedAt.size();
    Manager().turnClockRunning = false;
    Steps(20);
    EXPECT_EQ(machine_.battle.framesExecutedAt.size(), executed) << "no frame while the turn stands";
}

TEST_F(NetManagerTest, WithoutTheTurnClockNoBoundaryIsReached) {
    Manager().turnClockRunning = false;
    std::int64_t ranAt = -1;
    Manager().EnqueueEvent(new TurnProbe(Event::kAnyPhase, &ranAt));
    // With a running clock, fifty steps would pass several boundaries, so a probe that has not run
    // by then was held back by the clock alone.
    Steps(50);
    EXPECT_EQ(Manager().turn, 0);
    EXPECT_EQ(ranAt, -1);
}

// A single-play battle screen starts the turns as the runner does after creating its battle: the frame built while the
// clock stood still goes back to the queues, so that what was posted since joins the first frame, at turn 10.
TEST_F(NetManagerTest, ABattlesTurnsStartAfreshWithTheFrameBuiltMeanwhileUndone) {
    Manager().turnClockRunning = false;
    std::int64_t before = -1;
    std::int64_t after = -1;
    Manager().EnqueueEvent(new TurnProbe(Event::kAnyPhase, &before));
    // Frames are built even while the turn stands: these steps take the first probe out of its
    // queue, whereas the second is posted too late for that frame.
    Steps(3);
    ASSERT_TRUE(Manager().frameReady);
    Manager().EnqueueEvent(new TurnProbe(Event::kAnyPhase, &after));
    // A value other than zero, so that a reset of the game clock by StartBattleTurns would show.
    Manager().gameClock = 500;
    Manager().StartBattleTurns();
    EXPECT_TRUE(Manager().turnClockRunning);
    EXPECT_FALSE(Manager().frameReady);
    EXPECT_EQ(Manager().turn, 0);
    EXPECT_EQ(Manager().nextFrameTurn, 10);
    EXPECT_EQ(Manager().gameClock, 500) << "the phase change sets the game clock going";
    // Both probes are queued again, the first having come back out of the undone frame.
    EXPECT_EQ(Manager().queues[0].Size(), 2);
    Steps(11);
    EXPECT_EQ(before, 10);
    EXPECT_EQ(after, 10);
}

// The battle before leaves the manager started, paused, in its own phase and with its clocks on. A single-play battle
// is created from a fresh manager's state, as the runner creates it; a network session keeps its own, which the two
// machines change together at a frame, whereas each creates its battle at a step of its own.
TEST_F(NetManagerTest, ANewBattleForgetsTheOneBeforeInSinglePlayOnly) {
    for (const bool networked : {false, true}) {
        NetMachine machine;
        NetManager& manager = machine.manager;
        if (networked) {
            // The roles must be set before ForgetEarlierBattle, which keeps the state only in a
            // network game.
            machine.roles.SetupHost();
        }
        manager.phase = Event::kBattlePhase;
        manager.started = true;
        manager.paused = true;
        // This and the values around it differ from those of a fresh manager, so each field shows
        // whether it was reset: the turn stays 77 in the network round and becomes 0 in the other.
        manager.turn = 77;
        manager.gameClock = 4200;
        manager.marks.readyAgainCount = 1;
        manager.ForgetEarlierBattle();
        EXPECT_EQ(manager.phase, networked ? Event::kBattlePhase : NetManager::kStartPhase) << networked;
        EXPECT_EQ(manager.started, networked) << networked;
        EXPECT_EQ(manager.paused, networked) << networked;
        EXPECT_EQ(manager.turn, networked ? 77 : 0) << networked;
        EXPECT_EQ(manager.gameClock, networked ? 4200 : 0) << networked;
        EXPECT_EQ(manager.marks.readyAgainCount, networked ? 1 : 0) << networked;
    }
}

TEST_F(NetManagerTest, ABattleEventPostedDuringDeploymentWaitsForTheBattle) {
    Manager().phase = Event::kDeploymentPhase;
    std::int64_t ranAt = -1;
    Manager().EnqueueEvent(new TurnProbe(Event::kBattlePhase, &ranAt));
    Steps(40);
    EXPECT_EQ(ranAt, -1);
    // The event is still in the queue of its own phase after four frames, neither dropped nor run.
    EXPECT_EQ(Manager().queues[4].Size(), 1);
    Manager().SetPhase(Event::kBattlePhase);
    // These steps must cover both the frame that switches the phase and the later one that runs
    // the waiting event.
    Steps(40);
    EXPECT_EQ(Manager().phase, Event::kBattlePhase);
    EXPECT_GE(ranAt, 0);
}

TEST_F(NetManagerTest, EventsOfNoPhaseOrOfAPhaseBeyondTheQueuesAreRefused) {
    for (const std::int32_t phase : {-1, 6, 99}) {
        // The test holds a reference of its own, so the event survives the refusal and its count
        // can be read. A count of 1 shows that no queue kept a reference.
        const QN_Util::RefPtr<Event> event(new EventPauseGame(phase, 0, 0));
        Manager().EnqueueEvent(event.Get());
        EXPECT_EQ(event->GetRefCount(), 1) << phase;
    }
    Manager().EnqueueEvent(nullptr);
}

TEST_F(NetManagerTest, APhaseChangeRestartsTheTurnCounterButNotTheSessionClock) {
    Steps(35);
    const std::int32_t session = Manager().sessionClock;
    Manager().SetPhase(Event::kDebriefingPhase);
    std::int32_t steps = 0;
    while (Manager().phase != Event::kDebriefingPhase && steps < 40) {
        machine_.Step();
        ++steps;
    }
    EXPECT_EQ(Manager().phase, Event::kDebriefingPhase);
    // The turn restarts at 0 on the switch and the same step then counts it up to 1.
    EXPECT_EQ(Manager().turn, 1);
    EXPECT_EQ(Manager().nextFrameTurn, 10);
    EXPECT_GT(Manager().sessionClock, session);
}

TEST_F(NetManagerTest, PausedTheTurnAndSessionClockRunButTheGameClockStands) {
    Manager().started = true;
    Steps(3);
    // Each step adds 35 to a running clock: 105 after three steps. The four paused steps take the
    // session clock to 245 while the game clock stays at 105.
    EXPECT_EQ(Manager().gameClock, 3 * 35);
    Manager().paused = true;
    Steps(4);
    EXPECT_EQ(Manager().turn, 7);
    EXPECT_EQ(Manager().sessionClock, 7 * 35);
    EXPECT_EQ(Manager().gameClock, 3 * 35);
}

TEST_F(NetManagerTest, TwoPhaseRequestsFromOneMachineOfANetworkGameDoNotSwitch) {
    machine_.roles.SetupHost();
    Manager().SetPhase(Event::kDeploymentPhase);
    // The repeated request comes from the same slot, so it only marks slot 0 again and cannot
    // stand in for the other player.
    Manager().SetPhase(Event::kDeploymentPhase);
    Steps(30);
    EXPECT_EQ(Manager().phase, NetManager::kStartPhase);
    EXPECT_TRUE(Manager().marks.flags[TwoPlayerMarks::Phase][0]);
    EXPECT_FALSE(Manager().marks.flags[TwoPlayerMarks::Phase][1]);
}

TEST_F(NetManagerTest, ASeedEventReseedsBothGeneratorsAndZeroesTheFourCounters) {
    QN_Util::CRandDrawCount = 5;
    QN_Util::CRandDrawCount2 = 6;
    QN_Util::EngineRandDrawCount = 7;
    QN_Util::EngineRandDrawCount2 = 8;
    platform::crt::srand(0);
    // These two draws are the reference sequence for seed 0. They also move the generator on, so
    // the same numbers can return below only if the event really reseeds it.
    const int first = platform::crt::rand();
    const int second = platform::crt::rand();
    SeedRandom seed(0, -1, -1, 0);
    seed.Execute();
    EXPECT_EQ(platform::crt::rand(), first);
    EXPECT_EQ(platform::crt::rand(), second);
    // The draws made directly from the platform generator are not counted, otherwise the sum would
    // not be zero here.
    EXPECT_EQ(QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2 + QN_Util::EngineRandDrawCount +
                  QN_Util::EngineRandDrawCount2,
              0);
}

// Without a player manager there is no session to pretend: no network game, slot 0 local, no player in any slot,
// and setting a session up changes none of that.
TEST(NetManagerWithoutRolesTest, AnswersThatNoSessionRuns) {
    // Built on its own because the fixture's machine comes with player roles.
    const NetManager manager;
    manager.Roles().SetupHost();
    manager.Roles().SetRemotePlayer(QN_Util::String("guest"));
    EXPECT_FALSE(manager.IsNetworkGame());
    EXPECT_EQ(manager.LocalSlot(), 0);
    for (std::int32_t slot = 0; slot < PlayerRoles::kSlots; ++slot) {
        EXPECT_EQ(manager.Roles().GetPlayerSide(slot), -1);
        EXPECT_TRUE(manager.Roles().GetPlayerName(slot).IsEmpty());
    }
}

TEST_F(NetManagerTest, APingChangesNothingWhenExecuted) {
    Steps(5);
    const std::uint64_t before = Manager().ComputeStateHash();
    // Executed directly instead of being posted, since the steps needed to deliver it would change
    // the hash themselves.
    Ping(0, -1, 0, 1).Execute();
    EXPECT_EQ(Manager().ComputeStateHash(), before);
}

TEST_F(NetManagerTest, TwoRunsOfOneEventListHashAlikeAtEveryStep) {
    const auto run = [] {
        NetMachine machine;
        machine.manager.turnClockRunning = true;
        machine.manager.phase = Event::kBattlePhase;
        for (int step = 0; step < 200; ++step) {
            if (step % 17 == 3) {
                OrderMove* move = new OrderMove(0, nettest::Groups({step % 2}), 1, 0, {1.0f * step, 0.0f, 5.0f});
                move->turn = machine.manager.nextFrameTurn;
                machine.Post(move);
            }
            if (step == 50) {
                machine.manager.EnqueueEvent(new SeedRandom(0, -1, -1, 99));
            }
            machine.Step();
        }
        // Twelve moves are posted, at steps 3, 20, 37 and so on up to 190. The last waits for a
        // boundary that 200 steps, covering turns 0 to 199, do not reach, so eleven are executed.
        EXPECT_EQ(machine.battle.orders.size(), 11u);
        return machine.hashes;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), 200u);
    EXPECT_EQ(first, second);
    // Guards the comparison above, which a digest that never changes would pass as well.
    EXPECT_NE(first[40].second, first[120].second);
}

TEST_F(NetManagerTest, AStepTakesTheDigestOnlyWhenItsListenerAsks) {
    // A share that counts how often the digest walks it.
    class CountedShare : public QN_Util::StateHashContributor {
    public:
        void AddToStateHash(QN_Util::StateHasher& /*hasher*/) const override { ++walks; }
        mutable int walks = 0;
    };
    CountedShare share;
    // Declared after the share, so it is destroyed first and the slot does not outlast the object
    // it refers to. The reference is stripped because decltype of an indexed element yields a
    // reference type.
    const QN_Util::ScopedInstall<std::remove_reference_t<decltype(QN_Util::stateHashContributors[0])>> installed(
        QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Ai)], share);
    Steps(20);
    EXPECT_EQ(share.walks, 20) << "the test machine takes the digest at every step";
    int heard = 0;
    // Replaces the machine's own listener, which was the one taking the digest.
    Manager().onStep = [&heard](std::int64_t) { ++heard; };
    Steps(20);
    EXPECT_EQ(heard, 20);
    EXPECT_EQ(share.walks, 20) << "a listener that does not take the digest: none taken";
    // Also drops the lambda, which refers to a local variable that ends before the machine does.
    Manager().onStep = nullptr;
    Steps(20);
    EXPECT_EQ(share.walks, 20) << "nobody listens: no digest";
}

TEST_F(NetManagerTest, AnOrderExecutedHandsItselfToTheBattleWithItsTargetHeldOnTheMap) {
    Manager().phase = Event::kBattlePhase;
    OrderAttackLocation* order = new OrderAttackLocation(0, nettest::Groups({1}), 0, 0, {-50.0f, 3.0f, 4000.0f});
    machine_.Post(order);
    Steps(21);
    ASSERT_EQ(machine_.battle.orders.size(), 1u);
    const auto& executed = static_cast<const OrderAttackLocation&>(*machine_.battle.orders[0]);
    // The target is clamped on the ground axes only: x rises from -50 to 0 and z falls from 4000
    // to the test map's edge at 1000, while the height y keeps its 3.
    EXPECT_EQ(executed.target.x, 0.0f);
    EXPECT_EQ(executed.target.y, 3.0f);
    EXPECT_EQ(executed.target.z, 1000.0f);
}

TEST_F(NetManagerTest, ABatchOfThreeLegsReachesTheDispatcherInOrderWithAppendZeroOneOne) {
    Manager().phase = Event::kBattlePhase;
    for (std::uint8_t leg = 0; leg < 3; ++leg) {
        OrderMove* move = new OrderMove(0, nettest::Groups({0}), 0, leg > 0 ? 1 : 0, {10.0f * leg, 0.0f, 0.0f});
        // All three legs are stamped for the same frame, so their order of execution depends on
        // the order of posting alone.
        move->turn = Manager().nextFrameTurn;
        machine_.Post(move);
    }
    Steps(21);
    ASSERT_EQ(machine_.battle.orders.size(), 3u);
    for (std::size_t leg = 0; leg < 3; ++leg) {
        EXPECT_EQ(machine_.battle.orders[leg]->append, leg > 0 ? 1 : 0);
        // Legs 1 and 2 both have append 1, so only the x values 0, 10 and 20 prove that they were
        // not swapped.
        EXPECT_EQ(static_cast<const OrderMove&>(*machine_.battle.orders[leg]).target.x, 10.0f * leg);
    }
}

} // namespace
