#pragma once

#include <cstdint>
#include <string>

namespace datakit {

// A film in the form the game's films come in: an AVI of Motion JPEG pictures with 16-bit PCM sound. Every frame
// is one colour (FilmFrameColour of its index and the film's red) labelled with its text and number, and the sound is a
// steady tone.
constexpr std::uint32_t kFilmRed = 0x20;

struct FilmPlan {
    std::int32_t width = 320;
    std::int32_t height = 240;
    std::int32_t framesPerSecond = 15;
    std::int32_t frameCount = 30;
    std::string label = "FILM";
    std::int32_t toneHertz = 440;
    // The red of every frame: films of one set tell themselves apart by it.
    std::uint32_t red = kFilmRed;
};

constexpr std::int32_t kFilmSampleRate = 22050;

// The colour of frame `index` (0x00RRGGBB), different for each of the first 32 frames.
std::uint32_t FilmFrameColour(std::int32_t index, std::uint32_t red = kFilmRed);

// The bytes of the AVI file; empty when FFmpeg cannot make it.
std::string FilmFile(const FilmPlan& plan);

} // namespace datakit
