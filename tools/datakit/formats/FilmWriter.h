#pragma once

#include "tools/datakit/films/FilmPlan.h"

#include <string>

namespace datakit {

// The bytes of the plan's film in the form the game's films come in: an AVI of Motion JPEG pictures with 16-bit PCM
// sound, mono; empty when FFmpeg cannot make it. The pictures are FilmPainter's, the sound FilmSoundtrack's.
std::string FilmFile(const FilmPlan& plan);

} // namespace datakit
