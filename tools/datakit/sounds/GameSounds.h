#pragma once

#include "tools/datakit/sounds/SoundParts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The default data set's sounds, made from tones and noise: the menu music and the two ambience loops, effects,
// a few voice lines per nation, the widgets' hover and click sounds and the sound test's tones.

// A steady sine tone with short fades at both ends, so that it starts and stops without a click.
PcmSound ToneSound(std::int32_t hertz, std::int32_t milliseconds, std::int16_t amplitude);

struct SoundFileSample {
    std::string name;
    std::string bytes;
};

// Every sound file of the default data set, named as on disk (lower case) below the install folder.
std::vector<SoundFileSample> SampleSoundFiles();

} // namespace datakit
