#pragma once

#include "tools/datakit/films/FilmPlan.h"
#include "tools/datakit/formats/WavWriter.h"

#include <cstdint>

namespace datakit {

// The sound of a film, as long as its frames, mono at the kit's sound rate: wind and the drone of engines over the
// fields, distant guns, bombers passing over, a fanfare of horns for a victory, a slow falling call over crackling
// fire for a defeat. It swells in at its start and dies away at its end.
PcmSound FilmSoundtrack(const FilmPlan& plan);

} // namespace datakit
