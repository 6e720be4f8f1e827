#pragma once

#include "engine/world/toolkits/Charset.h"
#include "shell/CommandLine.h"
#include "shell/MainLoop.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The process from entry to exit: start-up, the main loop and shut-down.

inline bool FullScreen = false;
// The performance counter's milliseconds at start-up, which seed both random generators.
inline std::uint32_t StartupSeed = 0;
inline AfterIntro ScreenAfterIntro = AfterIntro::MainMenu;
// The loaded battle world's path without its extension; empty until the first LoadWorld.
inline std::string WorldPath;

// The character set of the frame-rate line: black on white.
inline engine::Charset* FrameRateCharset = nullptr;

inline constexpr const char* kInitializationFailed = "Error in initialization!";
inline constexpr const char* kCharsetFailed = "Cannot create raster chraset.";
inline constexpr std::int32_t kEngineEnvironmentText = 59; // "Could not Initialize the 3D Environment."
inline constexpr std::int32_t kResourceArenaBytes = 10'240'000;
inline constexpr float kFarClipPlane = 1200.0f;
inline constexpr float kNearClipPlane = 0.5f;
inline constexpr float kViewWindowWidth = 0.7f;
inline constexpr float kViewAspect = 1.3333334f;

// Start-up, the loop on `messages` and shut-down; the loop's result is the exit code. A failed start-up shows
// "Error in initialization!" and returns 0 after freeing what it had made.
std::int32_t WinMain(const std::vector<std::string>& arguments, MessageSource& messages);
// 1 when every step succeeded; 0 at the first that failed.
std::int32_t InitApplication(const std::vector<std::string>& arguments);
// Takes down whatever start-up made, in the reverse order; safe after a start-up that failed part way.
void ShutdownApplication();
// The engine on the main window, with its plugins, video mode, image formats, arena, camera and default world.
std::int32_t InitEngine();
// The first exclusive 1024 x 768 mode of the current sub-system; 0 when there is none.
std::int32_t SelectVideoMode();
void CreateDefaultWorld();

// A battle world: the environment from the world file and the battle view's overlays; and their undoing.
void LoadWorld(const std::string& path);
void UnloadWorld();

} // namespace shell
