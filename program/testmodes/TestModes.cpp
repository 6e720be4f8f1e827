/*
 * Collects the set-up for a test run from environment variables. EnterTestModes walks a table that
 * pairs each variable with a function, and passes one shared ProgramSetup through the functions
 * whose variable is set.
 */
#include "program/testmodes/TestModes.h"

#include "program/testmodes/BattleTestMode.h"
#include "program/testmodes/ClosingTestMode.h"
#include "program/testmodes/ConsoleTestMode.h"
#include "program/testmodes/FrameLogMode.h"
#include "program/testmodes/InputTestScreens.h"
#include "program/testmodes/ScriptedRun.h"
#include "program/testmodes/WorldTestMode.h"

#include <cstdlib>

namespace testmodes {
namespace {

struct TestMode {
    const char* variable;
    // Changes the set-up (or the game's shared state) for the mode; `value` is the variable's.
    void (*enter)(ProgramSetup& setup, const char* value);
};

// The order matters when several modes are on: the world mode, being last, replaces any
// environment and first screen set before it.
constexpr TestMode kTestModes[] = {
    {"TAVO_TEST_BATTLE", EnterBattleTestMode},
    {"TAVO_TEST_CLOSING", EnterClosingTestMode},
    {"TAVO_TEST_CONSOLE", EnterConsoleTestMode},
    {"TAVO_TEST_FRAME_LOG", EnterFrameLogMode},
    {"TAVO_TEST_SCREEN", inputtest::EnterInputTestScreens},
    {"TAVO_TEST_SCRIPT", EnterScriptedRun},
    {"TAVO_TEST_WORLD", EnterWorldTestMode},
};

} // namespace

ProgramSetup EnterTestModes() {
    ProgramSetup setup;
    for (const TestMode& mode : kTestModes) {
        const char* value = std::getenv(mode.variable);
        // An unset variable gives null and one set to nothing gives "", so both leave the mode
        // off.
        if (value != nullptr && value[0] != '\0') {
            mode.enter(setup, value);
        }
    }
    return setup;
}

} // namespace testmodes
