#pragma once

#include "tools/datakit/films/FilmPlan.h"

#include <string>
#include <vector>

namespace datakit {

// A film of the default data set: its file below the install folder and what it shows.
struct DataSetFilm {
    std::string file;
    FilmPlan plan;
};

// The intro's two films before the splash pictures: a flight over the fields under the title, then bombers crossing
// the sky under the place and year.
std::vector<DataSetFilm> IntroFilms();

// The ten result films the game plays after a battle: for each side (Allied "AM", German "GE") one per result level,
// major defeat to major victory, each titled with its side and result.
std::vector<DataSetFilm> ResultFilms();

} // namespace datakit
