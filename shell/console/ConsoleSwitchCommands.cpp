/*
 * Shows or changes display and debugging settings from the console. A null argument prints the
 * current value, and a given one is parsed, checked where it is a number, and stored in shared
 * state, the options object or the world services. On/off commands take the exact word "on" as on
 * and any other argument as off. Numeric commands start from a preset value, which decides what
 * happens when the scan stores nothing.
 */
#include "gamedata/AIOptionsC.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "shell/console/ConsoleArguments.h"
#include "shell/console/ConsoleCommands.h"
#include "shell/console/ConsoleServices.h"

#include <cmath>

namespace shell {
namespace {

constexpr float kSmallestGlobe = 0.01f;
constexpr float kLargestGlobe = 50.0f;
// This preset lies inside the accepted range, so if the scan stores nothing the globe is set to
// 0.5. The grass distance and path mode presets lie outside theirs and lead to the range message.
constexpr float kUnreadGlobeScale = 0.5f;
constexpr std::int32_t kUnreadNumber = 0;
constexpr std::int32_t kFrameNumberMax = 100;
constexpr std::int32_t kFrameNumberFallback = 11;
constexpr std::int32_t kFrameDivideMax = 12;
constexpr std::int32_t kFrameDivideFallback = 1;
constexpr float kNearestGrass = 20.0f;
constexpr float kFarthestGrass = 150.0f;
constexpr float kUnreadGrassDistance = 1.0f;
constexpr std::int32_t kUnreadPathMode = -1;

// Indexed by PathDisplayMode, so the order has to follow the PathDisplay constants, and a new mode
// needs an entry here.
const char* const kPathModeMessages[] = {"Selected unit path will be showen \n",
                                         "Selected group paths will be showen \n", "Every path will be showen \n"};

// A water animation number: shown by its name without an argument; set from 1 to `largest`, else set to `fallback` with
// the range message.
void SetWaterNumber(const char* argument, std::int32_t& value, const char* name, std::int32_t largest,
                    std::int32_t fallback, const char* rangeMessage) {
    if (argument == nullptr) {
        ConsolePrint("%s = %d \n", name, value);
        return;
    }
    // Zero is below the smallest accepted number, so if the scan stores nothing the fallback is
    // used.
    std::int32_t number = kUnreadNumber;
    ScanArgumentInt(argument, number);
    if (number >= 1 && number <= largest) {
        value = number;
    } else {
        // A number out of range still changes the value: 101 for FRAME_NUMBER stores 11, and 13
        // for FRAME_DIVIDE stores 1.
        value = fallback;
        ConsolePrint("%s", rangeMessage);
    }
}

} // namespace

void ConsoleFps(const char* argument) {
    if (argument == nullptr) {
        ConsolePrint("fps: %s\n", OnOffText(ShowFrameRate != 0));
        return;
    }
    ShowFrameRate = ParseOnOff(argument) ? 1 : 0;
}

void ConsoleGroupRing(const char* argument) {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (argument == nullptr) {
        // Without an options object the ring is shown as off, and a new setting is dropped without
        // a message.
        ConsolePrint("GroupRing: %s\n", options != nullptr && options->showGroupRing ? "On" : "OFF");
        return;
    }
    if (options != nullptr) {
        options->showGroupRing = ParseOnOff(argument);
    }
}

void ConsoleSkirt(const char* argument) {
    ConsoleWorldServices& world = ConsoleWorld();
    if (argument == nullptr) {
        ConsolePrint("fps: %s\n", OnOffText(world.SkirtIsEnabled()));
        return;
    }
    // The present state is asked first, so the skirt is enabled or disabled only on a real change;
    // repeating "on" does nothing.
    if (ParseOnOff(argument)) {
        if (!world.SkirtIsEnabled()) {
            world.EnableSkirt();
        }
    } else if (world.SkirtIsEnabled()) {
        world.DisableSkirt();
    }
}

void ConsoleLineOfSightTest(const char* argument) {
    if (argument == nullptr) {
        ConsolePrint("Line of sight testing is fps: %s\n", OnOffText(SpottingEveryStep != 0));
        return;
    }
    SpottingEveryStep = ParseOnOff(argument) ? 1 : 0;
}

void ConsoleGlobeActive(const char* argument) {
    if (argument == nullptr) {
        ConsolePrint("WeatherGlobe: %s\n", OnOffText(ConsoleWorld().GlobeDrawn()));
        return;
    }
    // The service is asked for by its reference on the spot; with no world installed the base
    // class ignores the setting.
    ConsoleWorld().SetGlobeDrawn(ParseOnOff(argument));
}

void ConsoleGlobeSize(const char* argument) {
    ConsoleWorldServices& world = ConsoleWorld();
    if (argument == nullptr) {
        ConsolePrint("Globe Scale = %f \n", static_cast<double>(world.GlobeScale()));
        return;
    }
    float scale = kUnreadGlobeScale;
    ScanArgumentFloat(argument, scale);
    // Both limits are accepted. Outside them the globe keeps its scale, unlike the water numbers,
    // which fall back to a default.
    if (scale >= kSmallestGlobe && scale <= kLargestGlobe) {
        world.SetGlobeScale(scale);
        // The value printed is the one just requested and is not read back from the world, so it
        // appears even when no globe is there to take it.
        ConsolePrint("Globe Scale = %f \n", static_cast<double>(scale));
    } else {
        ConsolePrint("Value entered not in 0.01 to 50.00 range\n");
    }
}

void ConsoleFrameNumber(const char* argument) {
    SetWaterNumber(argument, FRAME_NUMBER, "FRAME_NUMBER", kFrameNumberMax, kFrameNumberFallback,
                   "Number has to be between 1 and 100 \n");
}

void ConsoleFrameDivide(const char* argument) {
    SetWaterNumber(argument, FRAME_DIVIDE, "FRAME_DIVIDE", kFrameDivideMax, kFrameDivideFallback,
                   "Number has to be between 1 and 12 \n");
}

void ConsoleShowPaths(const char* argument) {
    if (argument == nullptr) {
        ConsolePrint("ShowPaht  %s\n", OnOffText(ShowPaths));
        return;
    }
    ShowPaths = ParseOnOff(argument);
}

void ConsoleGrassClip(const char* argument) {
    if (argument == nullptr) {
        // The shared value is a squared distance, so the root is taken to show metres: 400 prints
        // as 20.
        ConsolePrint("Grass being cliped at %f  meters\n", std::sqrt(static_cast<double>(GrassClipDistanceSquared)));
        return;
    }
    float distance = kUnreadGrassDistance;
    ScanArgumentFloat(argument, distance);
    if (distance >= kNearestGrass && distance <= kFarthestGrass) {
        // Anything that reads or writes this variable has to work in squares; the accepted 20 to
        // 150 are stored as 400 to 22500.
        GrassClipDistanceSquared = distance * distance;
    } else {
        ConsolePrint("Value entered not in 20.00 to 150.00 range\n");
    }
}

void ConsolePathMode(const char* argument) {
    if (argument != nullptr) {
        // Starting from -1 keeps 0 usable as a real mode while an argument without a number is
        // refused.
        std::int32_t mode = kUnreadPathMode;
        ScanArgumentInt(argument, mode);
        if (mode >= PathDisplaySoldier && mode <= PathDisplayAll) {
            PathDisplayMode = mode;
        } else {
            ConsolePrint("Value entered has to be a 0 , 1 , 2\n");
        }
    }
    // This runs with or without an argument, so a refused value is followed by the message of the
    // mode still in force. The test guards the array index, since the shared variable could hold a
    // value outside the table.
    if (PathDisplayMode >= PathDisplaySoldier && PathDisplayMode <= PathDisplayAll) {
        ConsolePrint("%s", kPathModeMessages[PathDisplayMode]);
    }
}

} // namespace shell
