#include "shell/MainLoop.h"
#include "platform/timer/Clock.h"
#include "shell/Step.h"
#include "shell/base/GamePhases.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/base/Updateable.h"
#include "util/TimeDeltaClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace shell {
namespace {

using platform::window::Message;
using platform::window::WindowMessage;

// One pass of the loop per entry: the milliseconds the machine spends before the pass.
class ScriptedMessages : public MessageSource {
public:
    bool Peek(WindowMessage& message) override {
        if (messages.empty()) {
            return false;
        }
        message = messages.front();
        messages.pop_front();
        return true;
    }
    // Counts the wait and then lets time pass as Idle does, so a loop that waits still reaches the
    // end of the script.
    void Wait() override {
        ++waits;
        NextPass();
    }
    void Idle() override { NextPass(); }

    void NextPass() {
        if (passes.empty()) {
            // Ends the run without moving the clock, so the closing pass adds no time to the
            // totals the tests check.
            AppRecord.quitRequested = 1;
            return;
        }
        // Copied before pop_front, which destroys the queued function; a reference to it would
        // dangle by the time it is called.
        const std::function<void()> pass = passes.front();
        passes.pop_front();
        pass();
    }

    std::deque<WindowMessage> messages;
    std::deque<std::function<void()>> passes;
    int waits = 0;
};

// Being an Updateable, it joins the update list by its construction alone, so one entry in steps
// stands for one step run by the loop.
class StepCounter : public Updateable {
public:
    StepCounter() : Updateable(0, "StepCounter") {}
    void Update(float stepSeconds) override { steps.push_back(stepSeconds); }
    std::vector<float> steps;
};

class ScriptedNet : public NetServices {
public:
    std::int32_t Phase() const override { return phase; }
    std::int32_t TurnLengthMs() const override { return turn; }
    bool Paused() const override { return paused; }
    bool NetworkGame() const override { return networkGame; }
    std::int32_t phase = kNoPhase;
    std::int32_t turn = kTurnMs;
    bool paused = false;
    bool networkGame = false;
};

// Each frame drawn places the models first.
class DrawCounter : public EnvironmentServices {
public:
    void PlaceModels() override { ++frames; }
    int frames = 0;
};

class MainLoopTest : public testing::Test {
protected:
    // The clock and the net services are installed before the body runs, because the body already
    // reads the time.
    MainLoopTest() : clock_(kStart), useClock_(clock_), useNet_(netServices, net_) {
        AppRecord.quitRequested = 0;
        WindowActive = true;
        WindowMinimised = false;
        LoopRunning = true;
        ScreenState = 0;
        BattleClockMs = 0;
        // The loop's delta starts from now.
        TickPlatformClock();
        // The result is thrown away: the call only uses up the time since the last reading, which
        // would otherwise count towards the first pass.
        QN_Util::GetLoopTimeDelta();
        LoopAccumulatorMs = 0;
    }

    // Each pass first spends `ms` of machine time.
    void Passes(std::initializer_list<std::uint32_t> ms) {
        for (const std::uint32_t each : ms) {
            // The milliseconds are captured by value, since the lambda runs long after this loop
            // variable is gone.
            source_.passes.push_back([this, each] { clock_.Advance(each); });
        }
    }
    std::size_t Steps() { return counter_.steps.size(); }

    static constexpr std::uint32_t kStart = 5000;
    platform::timer::ManualClock clock_;
    platform::timer::ScopedClock useClock_;
    ScriptedNet net_;
    QN_Util::ScopedInstall<decltype(netServices)> useNet_;
    DrawCounter drawn_;
    QN_Util::ScopedInstall<decltype(environmentServices)> useEnvironment_{environmentServices, drawn_};
    ScriptedMessages source_;
    StepCounter counter_;
};

TEST_F(MainLoopTest, TwoPassesWithinOneMillisecondRunNoStep) {
    // 34 ms is one short of a step. If a pass without elapsed time were counted as even 1 ms, the
    // second pass would reach 35 and run one.
    Passes({34, 0, 0});
    RunMainLoop(source_);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(LoopAccumulatorMs, 34);
    EXPECT_EQ(TickElapsedMs, 0);
}

TEST_F(MainLoopTest, AStallOf100MsRunsOneStepAndDropsTheRest) {
    // The first pass runs a step and drops the other 65 ms; 1 + 33 then leaves 34 in the
    // accumulator. Had the 65 been kept, the next pass would have run a second step.
    Passes({100, 1, 33});
    RunMainLoop(source_);
    ASSERT_EQ(Steps(), 1u);
    EXPECT_FLOAT_EQ(counter_.steps[0], 0.035f);
    EXPECT_EQ(LoopAccumulatorMs, 34);
    EXPECT_EQ(StepMs, 35);
}

TEST_F(MainLoopTest, StepLengthsFollowTheNetworkPhases) {
    struct Case {
        std::int32_t phase, turn, expected;
    };
    // In phases 0 and 2 the turn length is ignored and the step stays at 35 ms; in phases 3 and 4
    // the step is as long as the turn.
    for (const Case c : {Case{0, 100, 35}, Case{2, 67, 35}, Case{3, 100, 100}, Case{4, 67, 67}, Case{4, 35, 35}}) {
        net_.phase = c.phase;
        net_.turn = c.turn;
        EXPECT_EQ(CurrentStepLength(), c.expected) << "phase " << c.phase;
    }
    net_.phase = kBattlePhase;
    net_.turn = 100;
    // In a 100 ms turn, 99 ms runs no step and the one after it completes the turn.
    Passes({99, 1});
    RunMainLoop(source_);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(StepMs, 100);
}

TEST_F(MainLoopTest, TheBattleClockRunsOnlyInBattleAndNotWhilePaused) {
    Passes({20});
    RunMainLoop(source_);
    EXPECT_EQ(BattleClockMs, 0);

    ScreenState = kBattleScreen;
    // The end of the previous script left this at 1, which would end the next run before its
    // passes were used.
    AppRecord.quitRequested = 0;
    // The 20 ms spent before the battle stay out of the clock: 20 + 15 gives 35, not 55.
    Passes({20, 15});
    RunMainLoop(source_);
    EXPECT_EQ(BattleClockMs, 35);

    net_.paused = true;
    AppRecord.quitRequested = 0;
    Passes({50});
    RunMainLoop(source_);
    EXPECT_EQ(BattleClockMs, 35);
}

TEST_F(MainLoopTest, AnInactiveWindowStepsNotAndAMinimisedOneWaits) {
    source_.messages.push_back({Message::Activate, 0, 0});
    Passes({100, 100});
    RunMainLoop(source_);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(WindowActive);

    // An activation message carries the active state in the low word and the minimised flag in the
    // high word, so this value means inactive and minimised.
    constexpr std::uintptr_t kMinimised = 1u << 16;
    AppRecord.quitRequested = 0;
    source_.messages.push_back({Message::Activate, kMinimised, 0});
    Passes({100});
    RunMainLoop(source_);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_EQ(source_.waits, 2); // the second wait ends the script
    EXPECT_FALSE(LoopRunning);

    // Back in front: the time spent away runs one step, not several.
    AppRecord.quitRequested = 0;
    source_.messages.push_back({Message::Activate, 1, 0});
    // No pass is queued, so the clock stands still in this run and its one step comes from time
    // that passed earlier.
    RunMainLoop(source_);
    EXPECT_EQ(Steps(), 1u);
}

// A network game's machine behind another window, or minimised, goes on stepping, so that it keeps its turns with
// the other machine and answers it; it draws nothing until it is in front again.
TEST_F(MainLoopTest, ANetworkGameStepsOnBehindOtherWindowsWithoutDrawing) {
    net_.networkGame = true;
    constexpr std::uintptr_t kMinimised = 1u << 16;
    for (const std::uintptr_t hidden : {std::uintptr_t{0}, kMinimised}) {
        SCOPED_TRACE(hidden == 0 ? "inactive" : "minimised");
        AppRecord.quitRequested = 0;
        const std::size_t before = Steps();
        source_.messages.push_back({Message::Activate, hidden, 0});
        Passes({35, 35, 35});
        RunMainLoop(source_);
        // Steps add up over both rounds, so the count is compared with the one taken before this
        // round.
        EXPECT_EQ(Steps(), before + 3);
        EXPECT_EQ(drawn_.frames, 0);
        EXPECT_EQ(source_.waits, 0) << "never waiting for a message";
    }
    AppRecord.quitRequested = 0;
    source_.messages.push_back({Message::Activate, 1, 0});
    Passes({35});
    RunMainLoop(source_);
    EXPECT_EQ(drawn_.frames, 1) << "in front again";
}

TEST_F(MainLoopTest, TheCloseBoxEndsTheLoopWithCodeZero) {
    source_.messages.push_back({Message::SysCommand, platform::window::kSysCommandClose, 0});
    Passes({35, 35, 35});
    EXPECT_EQ(RunMainLoop(source_), 0);
    EXPECT_EQ(AppRecord.quitRequested, 0);
    // Closing ends the loop before it idles, so the three passes are still queued and cannot have
    // set the quit request.
    EXPECT_EQ(source_.passes.size(), 3u);

    // A quit message, unlike the close box, brings its own exit code, and the loop returns it.
    source_.messages.push_back({Message::Quit, 3, 0});
    EXPECT_EQ(RunMainLoop(source_), 3);
}

TEST_F(MainLoopTest, TheApplicationsOwnQuitEndsTheLoopWithCodeZero) {
    // As the main menu's quit button does, the pass after the message asks to quit; the wheel message's parameter is
    // no exit code.
    source_.messages.push_back({Message::MouseWheel, 0x00780000, 0});
    EXPECT_EQ(RunMainLoop(source_), 0);
    EXPECT_EQ(AppRecord.quitRequested, 1);
}

TEST_F(MainLoopTest, TheWindowProcedureKeepsWheelMiddleButtonAndCharacters) {
    TypedCharacters.clear();
    MainWindowProc({Message::Char, 'a', 0});
    MainWindowProc({Message::Char, '\b', 0});
    // A backspace is stored as a character of its own; it does not remove the 'a' here.
    EXPECT_EQ(TypedCharacters, u"a\b");
    MainWindowProc({Message::MiddleButtonDown, 0, 0});
    MainWindowProc({Message::MiddleButtonUp, 0, 0});
    EXPECT_TRUE(MiddleButtonClicked);
    EXPECT_FALSE(MiddleButtonDown);
    // 0xFF88 is 65416, which read as a signed 16-bit number is 65416 - 65536 = -120.
    constexpr std::uintptr_t kDownNotch = std::uintptr_t{0xFF88} << 16; // -120
    MainWindowProc({Message::MouseWheel, kDownNotch | platform::window::kMiddleButtonFlag, 0});
    EXPECT_EQ(MouseWheelDelta, -120);
    EXPECT_EQ(MouseWheelDeltaMiddle, -120);
    // The button was released above, so this comes from the flag in the wheel message alone.
    EXPECT_TRUE(MiddleButtonDown);
}

TEST(FrameRateTest, NoTimePassedKeepsTheLastRate) {
    platform::timer::ManualClock clock(100);
    platform::timer::ScopedClock use(clock);
    // Sets the starting time of 100. The next call sees 40 ms and gives 1000 / 40 = 25; the third
    // sees none and must not divide by it.
    MeasureFrameRate(35);
    clock.Advance(40);
    MeasureFrameRate(35);
    EXPECT_FLOAT_EQ(MeasuredFrameRate, 25.0f);
    MeasureFrameRate(35);
    EXPECT_FLOAT_EQ(MeasuredFrameRate, 25.0f);
}

class ProbingView : public BattleViewServices {
public:
    bool OrderPlacementExists() const override { return true; }
    // The text is longer than the line can hold, which forces the cut checked below.
    PointerProbe ProbeUnderPointer() const override { return {12.5f, 3, 7, std::string(300, 'h')}; }
};

TEST(FrameRateLineTest, ComposedOnlyWhileSwitchedOnInABattleAndCutToItsBuffer) {
    ProbingView view;
    QN_Util::ScopedInstall<decltype(battleViewServices)> useView(battleViewServices, view);
    ShowFrameRate = 0;
    BattleClockMs = 5000;
    EXPECT_EQ(ShowFPS(), "");
    ShowFrameRate = 1;
    BattleSeconds = 0;
    // This call returns nothing but sets BattleSeconds to 5000 / 1000 = 5, and that lets the
    // second call compose the line.
    EXPECT_EQ(ShowFPS(), ""); // the battle clock is seen from the next frame on
    EXPECT_EQ(BattleSeconds, 5);
    const std::string line = ShowFPS();
    EXPECT_EQ(line.rfind("FPS: ", 0), 0u) << line;
    EXPECT_NE(line.find(" 12.500000  3 7 hhh"), std::string::npos) << line;
    EXPECT_EQ(line.size(), 127u);
    // These are globals that outlive the test, so they are put back for the tests that follow.
    ShowFrameRate = 0;
    BattleClockMs = 0;
    BattleSeconds = 0;
}

TEST(FrameCaptureTest, NamesHaveAtLeastFourDigits) {
    // The number is padded to four digits, not cut to them: 12345 keeps its fifth.
    EXPECT_EQ(FrameCaptureName(7), "Frames\\Frame0007.bmp");
    EXPECT_EQ(FrameCaptureName(12345), "Frames\\Frame12345.bmp");
}

} // namespace
} // namespace shell
