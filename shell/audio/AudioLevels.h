#pragma once

#include <cstdint>

namespace shell {

// The audio layer speaks DirectSound's units: volumes in hundredths of a decibel (0 is full, negative quieter) and
// pans from -10000 (left only) to 10000 (right only), each unit a hundredth of a decibel taken off the other side.
// The mixer wants a gain of 0 to 128 and a level of 0 to 255 per side.

inline constexpr std::int32_t kSilentVolume = -9600;
inline constexpr std::int32_t kPanLeft = -10000;
inline constexpr std::int32_t kPanRight = 10000;
inline constexpr int kMixerFullVolume = 128;
inline constexpr int kMixerFullLevel = 255;

struct StereoLevels {
    int left;
    int right;
};

// Volumes below kSilentVolume are silent; above 0 full.
int MixerVolume(std::int32_t hundredthsOfDecibel);
// The louder side at full level, the other attenuated by the pan's size; pans beyond the range are clamped.
StereoLevels PanLevels(std::int32_t pan);

} // namespace shell
