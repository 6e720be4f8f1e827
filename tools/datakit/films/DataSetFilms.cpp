/*
 * Turns two constant tables into the list of films to make, without painting anything. ResultFilms
 * pairs each side with each result level, and the tables' order is the order of the returned list.
 * A plan names only what differs from FilmPlan's defaults, so size, frame rate and length come
 * from there.
 */
#include "tools/datakit/films/DataSetFilms.h"

#include <array>

namespace datakit {
namespace {

struct SideFilms {
    FilmSide side;
    const char* prefix;
    const char* caption;
};
constexpr std::array<SideFilms, 2> kSideFilms{{{FilmSide::Allied, "am", "ALLIED"}, {FilmSide::German, "ge", "GERMAN"}}};

// By result level, major defeat first: the file's ending, the title, the scene and whether it is a major result.
struct ResultLevel {
    const char* ending;
    const char* title;
    FilmScene scene;
    bool major;
};
// Neighbouring levels can share a scene; `major` and the title then tell them apart.
constexpr std::array<ResultLevel, 5> kLevels{{
    {"mdefeat", "MAJOR DEFEAT", FilmScene::Defeat, true},
    {"defeat", "DEFEAT", FilmScene::Defeat, false},
    {"draw", "DRAW", FilmScene::Draw, false},
    {"victory", "VICTORY", FilmScene::Victory, false},
    {"mvictory", "MAJOR VICTORY", FilmScene::Victory, true},
}};

} // namespace

std::vector<DataSetFilm> IntroFilms() {
    return {{"videos/video0.avi", {.scene = FilmScene::Flight, .title = "TAVO", .caption = {}}},
            {"videos/video1.avi", {.scene = FilmScene::Bombers, .title = "NORMANDY 1944", .caption = {}}}};
}

std::vector<DataSetFilm> ResultFilms() {
    std::vector<DataSetFilm> films;
    for (const SideFilms& side : kSideFilms) {
        for (const ResultLevel& level : kLevels) {
            // The first film is "videos/ammdefeat.avi": prefix "am", then ending "mdefeat". The
            // plan's fields must stay in FilmPlan's declaration order, as designated initializers
            // require.
            films.push_back({std::string("videos/") + side.prefix + level.ending + ".avi",
                             {.scene = level.scene,
                              .side = side.side,
                              .major = level.major,
                              .title = level.title,
                              .caption = side.caption}});
        }
    }
    return films;
}

} // namespace datakit
