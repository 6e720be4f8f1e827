#include "tests/support/FilmArt.h"
#include "tools/datakit/films/DataSetFilms.h"
#include "tools/datakit/films/FilmSoundtracks.h"
#include "tools/datakit/sounds/SoundParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace datakit {
namespace {

std::vector<DataSetFilm> AllFilms() {
    std::vector<DataSetFilm> films = IntroFilms();
    for (DataSetFilm& film : ResultFilms()) {
        films.push_back(std::move(film));
    }
    return films;
}

testsupport::ShownPixel PixelsOf(const Picture& picture) {
    return [&picture](std::int32_t x, std::int32_t y) { return picture.At(x, y); };
}

// Every film of the data set moves: each frame differs from the one before, and the last shows the scene well on
// from the first.
TEST(KitFilmsTest, EveryFilmOfTheDataSetMoves) {
    for (const DataSetFilm& film : AllFilms()) {
        SCOPED_TRACE(film.file);
        const std::vector<Picture> frames = testsupport::PaintedFrames(film.plan);
        ASSERT_EQ(frames.size(), 30u);
        for (std::size_t frame = 1; frame < frames.size(); ++frame) {
            EXPECT_GE(testsupport::MeanDistance(PixelsOf(frames[frame]), frames[frame - 1]), 1) << "frame " << frame;
        }
        EXPECT_GE(testsupport::MeanDistance(PixelsOf(frames.back()), frames.front()), 12);
    }
}

// Each film's sound is heard from its start to its end without clipping, and dies away at its end, so that the
// film's end does not click.
TEST(KitFilmsTest, EachFilmsSoundIsHeardThroughoutAndDiesAway) {
    constexpr std::size_t kParts = 4;
    for (const DataSetFilm& film : AllFilms()) {
        SCOPED_TRACE(film.file);
        const std::vector<std::int16_t> samples = FilmSoundtrack(film.plan).samples;
        ASSERT_EQ(samples.size(),
                  static_cast<std::size_t>(film.plan.frameCount * kGameSoundRate / film.plan.framesPerSecond));
        const std::size_t part = samples.size() / kParts;
        for (std::size_t k = 0; k < kParts; ++k) {
            double power = 0.0;
            for (std::size_t i = k * part; i < (k + 1) * part; ++i) {
                power += static_cast<double>(samples[i]) * samples[i];
            }
            EXPECT_GT(std::sqrt(power / static_cast<double>(part)), 400.0) << "part " << k;
        }
        EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) >= 32767; }), 0)
            << "clipped";
        EXPECT_LT(std::abs(samples.back()), 50);
    }
}

} // namespace
} // namespace datakit
