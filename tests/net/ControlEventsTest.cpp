/*
 * Checks what the control events do to the manager, the battle, the screens and the chat when they
 * execute. Run executes an event at once, without queue or transport, and the tests then read the
 * flags and the recorded calls. In a network game the start, loaded, battle end and continue
 * events act only when both player slots have sent theirs, so the sender of each event matters. A
 * test that does not call Networked() runs its events in single play.
 */
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "shell/base/SharedState.h"
#include "tests/net/support/LoopbackTransport.h"
#include "tests/net/support/NetMachine.h"

#include <gtest/gtest.h>

namespace {

using namespace QN_Net;
using nettest::NetMachine;

// Control events executed directly on one machine, as a frame would execute them.
class ControlEventsTest : public testing::Test {
public:
    template <class T>
    void Run(std::int32_t player) {
        // The manager is active only for the length of this call, which leaves a test free to
        // activate another machine's manager before or after it.
        const ActiveManager active(machine_.manager);
        const QN_Util::RefPtr<Event> event(new T(machine_.manager.phase, 0, player));
        event->Execute();
    }
    // The host's side of a network game.
    void Networked() { machine_.roles.SetupHost(); }

protected:
    NetManager& Manager() { return machine_.manager; }
    std::vector<std::string>& Calls() { return machine_.screens.calls; }

    NetMachine machine_;
};

TEST_F(ControlEventsTest, InSinglePlayTheStartEventStartsTheBattleAtOnce) {
    Run<EventStartGame>(0);
    EXPECT_TRUE(Manager().started);
    EXPECT_EQ(machine_.battle.starts, 1);
    EXPECT_EQ(Manager().requestedPhase, Event::kBattlePhase);
    // In single play no second mark is needed, so the waiting notice is closed without having been
    // opened.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close wait"}));
}

TEST_F(ControlEventsTest, InANetworkGameTheFirstStartWaitsWithItsNoticeAndTheSecondStarts) {
    Networked();
    Run<EventStartGame>(0);
    EXPECT_FALSE(Manager().started);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"box 0 0 Waiting for other player to finish deployment..."}));
    Run<EventStartGame>(0);
    EXPECT_FALSE(Manager().started) << "one player twice is not both";
    Run<EventStartGame>(1);
    EXPECT_TRUE(Manager().started);
    // The start uses the marks up: the flag player 0 set is down again.
    EXPECT_FALSE(Manager().marks.flags[TwoPlayerMarks::Start][0]);
}

TEST_F(ControlEventsTest, AMarkOutsideTheTwoSlotsIsIgnored) {
    Networked();
    // -1 and 2 lie right beside the valid slots 0 and 1. The player number selects a mark, so one
    // that is not filtered out would reach past the two slots.
    for (const std::int32_t player : {-1, 2, 7, -3}) {
        Run<EventStartGame>(player);
        Run<EventContinueOp>(player);
    }
    EXPECT_FALSE(Manager().started);
    EXPECT_EQ(machine_.screens.Count("continue"), 0);
}

TEST_F(ControlEventsTest, EachPairOfMarksActsOnceBothPlayersSentTheirEvent) {
    struct Case {
        const char* what;
        // A pointer to one instance of the Run template, so that a single table can cover three
        // event classes.
        void (ControlEventsTest::*run)(std::int32_t);
        const char* effect;
    };
    const Case cases[] = {
        {"loaded", &ControlEventsTest::Run<EventDataLoaded>, "loaded"},
        {"battle end", &ControlEventsTest::Run<EventEndBattle>, "debriefing"},
        {"continue", &ControlEventsTest::Run<EventContinueOp>, "continue"},
    };
    Networked();
    // The recorded calls are not emptied between cases; each effect has its own name, so the
    // counts stay apart. Player 1 goes first here, which shows that the marks do not depend on the
    // order of the slots.
    for (const Case& c : cases) {
        (this->*c.run)(1);
        EXPECT_EQ(machine_.screens.Count(c.effect), 0) << c.what;
        (this->*c.run)(0);
        EXPECT_EQ(machine_.screens.Count(c.effect), 1) << c.what;
    }
}

// The battle ends for good and is settled where both players' ends executed (at once in single play); only the host
// or a single machine asks for the debriefing there, a client waiting for the host's data sync.
TEST_F(ControlEventsTest, TheBattleEndsWhereBothEndsExecuted) {
    enum Role { kAlone, kHost, kClient };
    for (const Role role : {kAlone, kHost, kClient}) {
        SCOPED_TRACE(role);
        // Each role gets a new machine instead of the fixture's, so neither marks nor counts carry
        // over from the role before.
        nettest::RoleMachine roles;
        if (role == kAlone) {
            roles.BeAlone();
        } else if (role == kHost) {
            roles.BeHost();
        } else {
            roles.BeClient();
        }
        NetMachine& machine = roles.machine;
        // Set by hand because no start events run here; the test then watches the battle's end
        // take it back.
        machine.manager.started = true;
        const bool client = role == kClient;
        const auto end = [&machine](std::int32_t player) {
            const ActiveManager active(machine.manager);
            const QN_Util::RefPtr<Event> event(new EventEndBattle(Event::kBattlePhase, 0, player));
            event->Execute();
        };
        // The machine's own player ends first: 1 on a client, 0 on a host or in single play. Alone
        // that settles the battle; in a network game it only leaves a mark, and the other player's
        // end below settles it.
        end(client ? 1 : 0);
        if (role != kAlone) {
            EXPECT_TRUE(machine.roles.battleEndTurns.empty()) << "one player's end settles nothing";
            EXPECT_TRUE(machine.manager.started);
            EXPECT_EQ(machine.battle.finishes, 0);
            end(client ? 0 : 1);
        }
        EXPECT_EQ(machine.roles.battleEndTurns.size(), 1u);
        EXPECT_FALSE(machine.manager.started);
        EXPECT_EQ(machine.battle.finishes, 1);
        EXPECT_EQ(machine.screens.Count("debriefing"), client ? 0 : 1);
    }
}

TEST_F(ControlEventsTest, MarksAndTheCounterAreClearedAtEveryDisconnect) {
    Networked();
    Run<EventStartGame>(0);
    Run<EventPlayerReadyAgain>(1);
    Manager().Disconnect();
    Networked();
    // This would complete the pair if player 0's mark from before the disconnect were still set.
    Run<EventStartGame>(1);
    EXPECT_FALSE(Manager().started) << "a mark of an earlier session completes nothing";
    EXPECT_EQ(Manager().marks.readyAgainCount, 0);
}

TEST_F(ControlEventsTest, TwoReadyAgainEventsLeaveOneJoinedLinePerMachine) {
    Networked();
    Run<EventPlayerReadyAgain>(0);
    Run<EventPlayerReadyAgain>(1);
    // The second event completes the pair and puts the counter back to 0, so the next round counts
    // from the start. Only then does the joined line follow the waiting line of the first event.
    EXPECT_EQ(Manager().marks.readyAgainCount, 0);
    EXPECT_EQ(machine_.screens.Count("peer ready"), 1);
    EXPECT_EQ(machine_.session.chat,
              (std::vector<std::string>{"-1>0 Waiting for other player", "-1>0 UNINITIALIZED has joined the game."}));
}

TEST_F(ControlEventsTest, UnpausingWhenNotPausedChangesNothing) {
    Run<EventUnpauseGame>(0);
    // The stray unpause must not reach the battle: further down, one stop is matched by exactly
    // one resume.
    EXPECT_EQ(machine_.battle.resumes, 0);
    Run<EventPauseGame>(0);
    EXPECT_TRUE(Manager().paused);
    EXPECT_EQ(machine_.battle.stops, 1);
    Run<EventUnpauseGame>(0);
    EXPECT_FALSE(Manager().paused);
    EXPECT_EQ(machine_.battle.resumes, 1);
}

TEST_F(ControlEventsTest, ASurrenderRecordsTheSideOfThePlayerWhoSentItAndPostsAnUnpause) {
    Run<EventSurrender>(1);
    EXPECT_EQ(machine_.battle.surrenderingSide, 1);
    EXPECT_EQ(machine_.screens.Count("surrender"), 1);
    // The unpause is posted, not executed on the spot, so it is found in the queue of the
    // manager's current phase.
    ASSERT_EQ(Manager().queues[static_cast<std::size_t>(Manager().phase)].Size(), 1);
    // Classes are told apart by the address of their classInfo.
    EXPECT_EQ(Manager().queues[static_cast<std::size_t>(Manager().phase)].Front()->GetClassInfo(),
              &EventUnpauseGame::classInfo);
}

TEST_F(ControlEventsTest, LeavingAndCancellingNoticesFollowWhoSentThemAndTheScreen) {
    Networked();
    Run<EventPlayerQuit>(0);
    EXPECT_TRUE(Calls().empty()) << "the local player's own quit";
    Run<EventPlayerQuit>(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close", "box 1 1 The client has left the game."}));
    Calls().clear();
    // ScreenState is global to the process. It stands at 14, the debriefing, for this one quit
    // only and goes back to 0 before the events and tests that follow.
    shell::ScreenState = 14;
    Networked();
    Run<EventPlayerQuit>(1);
    shell::ScreenState = 0;
    EXPECT_TRUE(Calls().empty()) << "no notice over the debriefing";
    Run<EventClientCanceled>(0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"dispatch"}));
}

TEST_F(ControlEventsTest, TheEndOfAGameDisconnectsOnlyAConnectedMachine) {
    nettest::LoopbackLine line;
    // This machine is given a loopback transport to host on; the fixture's own machine never
    // connects in this test and serves as the opposite case below.
    NetMachine host(&line.host);
    host.manager.HostSession();
    ASSERT_TRUE(line.host.dp_is_connected());
    {
        // The block ends the host's activation before Run activates the fixture's manager.
        const ActiveManager active(host.manager);
        EventEndGame(0, 0, -1).Execute();
    }
    EXPECT_FALSE(line.host.dp_is_connected());
    Run<EventEndGame>(-1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ControlEventsTest, AHandlerGivenAnotherClassDoesNothing) {
    const ActiveManager active(Manager());
    EventPauseGame pause(0, 0, 0);
    // The start handler gets an event of another class and then null. It has to check the class
    // before using the event, and neither call may start or pause anything.
    OnEventStartGame(&pause);
    OnEventStartGame(nullptr);
    EXPECT_FALSE(Manager().started);
    EXPECT_FALSE(Manager().paused);
}

} // namespace
