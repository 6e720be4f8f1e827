#pragma once

#include "platform/timer/Clock.h"
#include "program/GameProgram.h"
#include "program/testmodes/BattleRecording.h"
#include "program/testmodes/InputScript.h"
#include "program/testmodes/StateLine.h"
#include "shell/MainLoop.h"
#include "shell/base/Updateable.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The deterministic run of the end-to-end tests (TAVO_TEST_SCRIPT, whose value names a script, InputScript.h): the
// clock stands still but for exactly one nominal step per pass of the main loop, so both random generators get the same
// seeds every run and every step has the same length whatever the machine's load; the script's input goes into the
// window system's event queue before its step, and the frames it names are written as PNG files beside it. With
// TAVO_TEST_PORT a network game is hosted on and joined at that port instead of the game's own, so that two runs on
// one machine meet on a free one. With TAVO_TEST_DRAW=captures only the frames the script captures (or places soldiers
// in) are drawn: the others leave the rasteriser out, which is most of a scripted battle's time on a software renderer;
// with a number (TAVO_TEST_DRAW=4) one step in that many is drawn besides, for a test that watches the screen. With
// TAVO_TEST_PACE=real the steps keep to their length in real time, as the game keeps them, for runs that a test drives
// in real time and that would otherwise spin through their idle screens.
class ScriptedRun : public shell::MessageSource {
public:
    // The milliseconds the clock starts at: the random generators' seeds.
    static constexpr std::uint32_t kStartMs = 1000;

    // Null, with the reason in `error`, for a script that cannot be read or parsed.
    static std::unique_ptr<ScriptedRun> FromFile(const std::string& path, std::string& error);

    struct Settings {
        // The port to host on or join at instead of the game's own, given to the lock-step manager before the first
        // step, once it exists.
        std::optional<std::uint16_t> port;
        // A frame is drawn every that many steps, besides the frames the script captures: 1 draws them all, 0 only
        // the captures.
        std::int32_t drawnEvery = 1;
        // A step starts no sooner than its length in real time after the last, as the game runs them.
        bool realTime = false;
    };

    ScriptedRun(std::vector<ScriptAction> actions, std::string folder, const Settings& settings);
    ~ScriptedRun() override;
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    bool Peek(platform::window::WindowMessage& message) override;
    void Wait() override;
    void Idle() override {}

private:
    // Counts the steps: first of every object in the update's full pass.
    class StepCounter : public shell::Updateable {
    public:
        StepCounter();
        void Update(float stepSeconds) override;
        std::int32_t steps = 0;
    };

    // Whether the script captures the step's frame or tells where its soldiers are drawn in it.
    bool DrawsAt(std::int32_t step) const;
    // Writes the back buffer to the file; false when it cannot.
    bool Capture(const std::string& name) const;
    // The actions of the step, in their order; true when any went into the event queue.
    bool PushActionsOf(std::int32_t step);

    std::vector<ScriptAction> actions_;
    ScreenTriggers triggers_;
    std::string folder_;
    platform::timer::ManualClock clock_{kStartMs};
    platform::timer::ScopedClock useClock_{clock_};
    StepCounter counter_;
    // The battle played in the run, recorded for the headless runner when TAVO_TEST_RECORD asks for it.
    std::unique_ptr<BattleRecording> recording_ = BattleRecording::FromEnvironment();
    std::unique_ptr<StateLineLog> stateLines_ = StateLineLog::FromEnvironment();
    Settings settings_;
    std::chrono::steady_clock::time_point nextStepDue_;
    std::int32_t capturedAfter_ = 0;
    std::int32_t pushedFor_ = 0;
};

// The scripted run as the program's message source; a script that cannot be used ends the program with status 2.
void EnterScriptedRun(ProgramSetup& setup, const char* path);
