#pragma once

#include <cstdint>
#include <string>

namespace shell {

// One step of the game, as the game's loop and the headless runner both take it: the shell's update (UpdateStep),
// then the lock-step manager's, which executes the frame of orders due and advances the turn. Nothing is drawn.
void RunStep(std::int32_t stepMs);
// Advances the game by one step of `stepMs`: the simulation of a loaded battle unless the game is paused or stalled,
// the two update passes and, between them, the camera. Returns 1.
std::int32_t UpdateStep(std::int32_t stepMs);
// Draws and shows one frame.
void Render();
// Frames per second since the previous call; the previous rate stays when no time has passed.
void MeasureFrameRate(std::int32_t stepMs);
// Composes the frame-rate line while the switch is on (empty otherwise) and refreshes BattleSeconds.
std::string ShowFPS();
// "Frames\FrameNNNN.bmp" with at least four digits.
std::string FrameCaptureName(std::int32_t index);

inline bool FrameCaptureEnabled = false;
inline std::int32_t FrameCaptureIndex = 0;
inline float MeasuredFrameRate = 0.0f;
// The spotting and region passes' periods after their first run.
inline constexpr std::uint32_t kSpottingPeriodMs = 500;
inline constexpr std::uint32_t kRegionPeriodMs = 9300;
// Whether the camera moves while the game is paused: the options record's rule, read through here.
bool OrdersWhilePaused();

} // namespace shell
