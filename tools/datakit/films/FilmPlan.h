#pragma once

#include <cstdint>
#include <string>

namespace datakit {

// What a film of the kit shows and how long it runs.
enum class FilmScene : std::uint8_t {
    // A slow flight in over the fields towards the front, smoke rising beyond the hedges and fighters passing.
    Flight,
    // The view sweeping along the fields under a formation of bombers crossing the sky.
    Bombers,
    // The side's men advancing across the fields while its flag goes up.
    Victory,
    // An overcast field held by both sides, smoke drifting between them.
    Draw,
    // At dusk, the burnt-out wreck of the side's tank, still burning.
    Defeat,
};

enum class FilmSide : std::uint8_t { Allied, German };

struct FilmPlan {
    // The size of a full-screen film of the era.
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t framesPerSecond = 15;
    std::int32_t frameCount = 30;
    FilmScene scene = FilmScene::Flight;
    // Whose men, flag and tank the scene shows.
    FilmSide side = FilmSide::Allied;
    // A major victory or defeat: more men, a flag right up, a second wreck, a fuller fanfare.
    bool major = false;
    // Faded in over the scene: the title large, the caption above it smaller; either may be empty.
    std::string title;
    std::string caption;
};

} // namespace datakit
