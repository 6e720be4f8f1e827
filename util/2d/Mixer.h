#pragma once

namespace QN_Util {

// The one sample format the mixer is opened with, whether a film opens it (the game's audio is not open) or the
// game's audio does: SDL_mixer counts the opens of one format, so a film plays through the audio's mixer and each
// user closes only its own open.
inline constexpr int kMixerRate = 44100;
inline constexpr int kMixerChannels = 2;

// True when the mixer was opened (or its open count raised); each true needs one CloseMixer.
bool OpenMixer();
void CloseMixer();

} // namespace QN_Util
