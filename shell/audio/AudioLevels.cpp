/*
 * Turns volumes and pans in hundredths of a decibel into the mixer's linear numbers, both through
 * one power-of-ten gain.
 */
#include "shell/audio/AudioLevels.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

// Hundredths of a decibel per decade of amplitude.
constexpr double kHundredthsPerDecade = 2000.0;

double Gain(std::int32_t hundredthsOfDecibel) {
    return std::pow(10.0, static_cast<double>(hundredthsOfDecibel) / kHundredthsPerDecade);
}

} // namespace

int MixerVolume(std::int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilentVolume) {
        return 0;
    }
    // -2000 is a gain of 0.1, and 12.8 rounds to 13.
    return static_cast<int>(std::lround(kMixerFullVolume * Gain(std::min(hundredthsOfDecibel, 0))));
}

StereoLevels PanLevels(std::int32_t pan) {
    const std::int32_t clamped = std::clamp(pan, kPanLeft, kPanRight);
    // Pan -600 gives a gain of about 0.501, so left stays 255 and right becomes 128.
    const int quieter = static_cast<int>(std::lround(kMixerFullLevel * Gain(-std::abs(clamped))));
    if (clamped < 0) {
        return {kMixerFullLevel, quieter};
    }
    return {quieter, kMixerFullLevel};
}

} // namespace shell
