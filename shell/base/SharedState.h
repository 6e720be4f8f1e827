#pragma once

#include "gamedata/MiniData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
struct EngineWorld;
}

namespace shell {

// The names every subsystem shares for one value each: the step, the clocks, the battle's existence, the application
// record and the developer switches.

// The current step, stored at the start of each step.
inline std::int32_t StepMs = 0;
inline float StepSeconds = 0.0f;
// Advanced by the loop's ticks only on the battle screen while the game is not paused.
inline std::int32_t BattleClockMs = 0;
// Set and cleared by the battle's creation and free.
inline bool BattleCreated = false;
// Set when the debriefing has taken the results of the battle created last, cleared by the next battle's creation:
// the debriefing opens again after the roster, the result video and the save pop-up, and must not count twice.
inline bool BattleDebriefed = false;
// Set by LoadWorld, cleared by UnloadWorld.
inline bool BattleWorldLoaded = false;
// The id of the current screen.
inline std::int32_t ScreenState = 0;
inline constexpr std::int32_t kBattleScreen = 13;
inline constexpr std::int32_t kMapScreen = 10;
// The extra hot keys, the console key and the unit debug clicks.
using RV_GameSystem::DeveloperMode;
// Whether the developer console is shown (the cover-map builder shows its progress there).
inline bool ConsoleShown = false;
// The screen's brightness as last set, 0 to 0.999.
inline float GammaLevel = 0.5f;
// Models nearer the camera than its square root are drawn in full detail; the L key switches it.
inline constexpr float kDetailNear = 100.0f;
inline constexpr float kDetailFar = 5625.0f;
inline float DetailDistanceSquared = 225.0f;
// Every marker shows while Space is held on the battle screen.
inline bool ShowAllMarkersHeld = false;
// Developer switches: every enemy shown and selectable, the computer's soldiers thinking, the debug overlay and the
// entry it highlights.
inline bool RevealAll = false;
inline bool AiEnabled = true;
inline bool DebugOverlayShown = false;
inline std::int32_t DebugOverlayHighlight = 0;

struct ApplicationRecord {
    const char* name = "TAVO";
    std::int32_t width = 1024;
    std::int32_t height = 768;
    // Anything that ends the program sets it; the main loop ends once it is not 0.
    std::int32_t quitRequested = 0;
};
inline ApplicationRecord AppRecord;

// The engine world the camera renders; null while there is none.
inline engine::EngineWorld* MainWorld = nullptr;
// The characters the window procedure took since the keyboard state last read them.
inline std::u16string TypedCharacters;

// The developer console's switches for the subsystems above the shell, with their values at start.
// The water animation: most frame textures loaded per water kind, and drawn frames per animation frame.
inline std::int32_t FRAME_NUMBER = 100;
inline std::int32_t FRAME_DIVIDE = 2;
// The grid path search shows the paths it finds, in this mode.
inline bool ShowPaths = false;
enum PathDisplay : std::int32_t { PathDisplaySoldier = 0, PathDisplayGroup = 1, PathDisplayAll = 2 };
inline std::int32_t PathDisplayMode = PathDisplaySoldier;
// Grass is drawn within this squared distance of the camera (60 units).
inline float GrassClipDistanceSquared = 3600.0f;
// The frame-rate line, and the spotting pass run every step instead of at its period.
inline std::int32_t ShowFrameRate = 0;
inline std::int32_t SpottingEveryStep = 0;

// The console lines a custom battle file carries, run after its battle is created: one table for every reader and
// runner, each line cut to its size; a line beyond the table is refused.
class ConsoleLineTable {
public:
    static constexpr std::size_t kLines = 22;
    static constexpr std::size_t kLineSize = 80;

    // False when the table is full; the line is cut to kLineSize - 1 characters.
    bool Add(std::string_view line);
    std::size_t Count() const { return count_; }
    const std::string& Line(std::size_t index) const { return lines_.at(index); }
    // Each battle starts with an empty table.
    void Clear() {
        count_ = 0;
        fromPeer_ = false;
    }
    // The reader marks lines of a file that the other player sent: they are never run.
    void MarkFromPeer() { fromPeer_ = true; }
    bool FromPeer() const { return fromPeer_; }

private:
    std::array<std::string, kLines> lines_{};
    std::size_t count_ = 0;
    bool fromPeer_ = false;
};
inline ConsoleLineTable CustomBattleConsoleLines;

} // namespace shell
