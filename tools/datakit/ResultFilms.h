#pragma once

#include "tools/datakit/FilmWriter.h"

#include <string>
#include <vector>

namespace datakit {

// The ten result films the game plays after a battle: for each side (Allied "AM", German "GE") one per result level,
// major defeat to major victory. Each has its own red in every frame and its own tone, and is labelled with its side
// and result.
struct ResultFilm {
    std::string file;
    FilmPlan plan;
};

std::vector<ResultFilm> ResultFilms();

} // namespace datakit
