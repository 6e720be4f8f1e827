/*
 * Tests film decoding and film sound on AVI files built from small plans and written to a fixture
 * folder. A plan gives both the file and its painted frames, so a picture is judged by which
 * painting it comes nearest to, not byte by byte. Refused sizes, rates and lengths are checked by
 * a null decoder together with the line kept by the log recorder. For the sound, a test mixer
 * takes samples, the test then feeds the sound, and the counts of decoded and played samples are
 * compared as it goes. The sample queue is tested by itself, without files.
 */
#include "platform/ddraw/PixelCodec.h"
#include "platform/ddraw/PixelLayout.h"
#include "tests/support/FilmArt.h"
#include "tests/support/FixtureFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/TestFilmMixer.h"
#include "tools/datakit/films/DataSetFilms.h"
#include "tools/datakit/formats/FilmWriter.h"
#include "util/2d/FilmDecoder.h"
#include "util/2d/FilmSound.h"
#include "util/2d/SampleQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using platform::ddraw::PixelLayout;
using QN_Util::FilmDecoder;
using QN_Util::FilmSound;

constexpr std::int64_t kSecond = TestFilmMixer::kRate;
// What the mixer takes in one 35 ms step of the film's screen.
constexpr int kStepSamples = TestFilmMixer::kRate * 35 / 1000;

// The recorder joins the log when the fixture is built, so a line logged by a test's first call is
// already kept. As the later member it is destroyed first and leaves the log before the folder
// goes.
class FilmFilesTest : public testing::Test {
protected:
    // A second film under the same name takes the place of the first, which is why the loops below
    // keep each decoder inside its own pass.
    std::string Film(const std::string& name, const datakit::FilmPlan& plan) {
        fixture_.WriteFile(name, datakit::FilmFile(plan));
        return fixture_.PathOf(name);
    }

    testsupport::FixtureFolder fixture_;
    DebugLogRecorder log_;
};

// With room for 5, writing three and reading two leaves just the sample 3. Of the six offered
// next, 4 to 7 fill the four free places, while 8 and 9 are turned away rather than written over
// unread samples. The read of seven then gets five and leaves the end of the caller's buffer at
// -1.
TEST(SampleQueueTest, SamplesComeOutInTheOrderTheyWentInAcrossTheEndOfItsStorage) {
    QN_Util::SampleQueue queue(5);
    EXPECT_EQ(queue.Write(std::vector<std::int16_t>{1, 2, 3}), 3u);
    std::vector<std::int16_t> two(2);
    EXPECT_EQ(queue.Read(two), 2u);
    EXPECT_EQ(two, (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(queue.Write(std::vector<std::int16_t>{4, 5, 6, 7, 8, 9}), 4u) << "only as many as there is room for";
    EXPECT_EQ(queue.Room(), 0u);
    std::vector<std::int16_t> all(7, -1);
    EXPECT_EQ(queue.Read(all), 5u);
    EXPECT_EQ(all, (std::vector<std::int16_t>{3, 4, 5, 6, 7, -1, -1}));
    EXPECT_EQ(queue.Read(all), 0u);
    EXPECT_EQ(queue.Room(), 5u);
}

// What a decoded picture in the layout shows at a point.
testsupport::ShownPixel ShownIn(const std::vector<std::uint8_t>& pixels, std::int32_t pitch, PixelLayout layout) {
    // The function keeps a reference to the pixels, not a copy, so the vector has to outlive it. A
    // row is found in bytes, by pitch times y, since a pitch can be wider than the row's pixels; x
    // is counted in pixels of the layout.
    return [&pixels, pitch, layout](std::int32_t x, std::int32_t y) {
        return platform::ddraw::ToArgb(
            platform::ddraw::ReadPixel(pixels.data() + static_cast<std::size_t>(pitch) * static_cast<std::size_t>(y), x,
                                       layout),
            layout);
    };
}

TEST_F(FilmFilesTest, PicturesAreDecodedStraightIntoEveryLayoutARenderTargetCanHave) {
    const datakit::FilmPlan plan;
    const std::unique_ptr<FilmDecoder> film = FilmDecoder::Open(Film("film.avi", plan));
    ASSERT_TRUE(film);
    const std::vector<datakit::Picture> painted = testsupport::PaintedFrames(plan);
    std::int32_t frame = 0;
    for (const PixelLayout layout : platform::ddraw::AllLayouts()) {
        SCOPED_TRACE(static_cast<int>(layout));
        const auto pitch = static_cast<std::int32_t>(platform::ddraw::PitchFor(layout, plan.width));
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(plan.height));
        const bool renderable = platform::ddraw::IsRenderable(layout);
        EXPECT_EQ(FilmDecoder::CanWrite(layout), renderable);
        if (!renderable) {
            // A refused layout must not use up a frame: the count below advances for renderable
            // layouts alone, so a frame lost here would make the next picture match a painting one
            // too far on.
            EXPECT_FALSE(film->NextFrame(pixels.data(), pitch, layout));
            continue;
        }
        // Each layout takes the next frame, which shows that frame's painting.
        ASSERT_TRUE(film->NextFrame(pixels.data(), pitch, layout));
        const testsupport::ShownPixel shown = ShownIn(pixels, pitch, layout);
        EXPECT_EQ(shown(plan.width / 2, plan.height / 2) >> 24, 0xFFu) << "opaque";
        EXPECT_EQ(testsupport::FrameShown(shown, painted), frame++);
    }
}

// Each of the kit's ten result films shows its own scene and titles: its last picture is nearer its own painting than
// any other film's.
TEST_F(FilmFilesTest, EachResultFilmShowsItsOwnPicture) {
    const std::vector<datakit::DataSetFilm> films = datakit::ResultFilms();
    ASSERT_EQ(films.size(), 10u);
    constexpr PixelLayout kLayout = PixelLayout::X8R8G8B8;
    // Two frames each: the first and the last of the scene.
    std::vector<datakit::Picture> lastFrames;
    // The paintings are kept in the order of the films, since the index of the nearest one is
    // compared with the film's own index. The plan is cut to two frames here and again below, so
    // that painting and file show the same point of the scene.
    for (const datakit::DataSetFilm& entry : films) {
        datakit::FilmPlan plan = entry.plan;
        plan.frameCount = 2;
        lastFrames.push_back(datakit::FilmPainter(plan).Frame(1));
    }
    for (std::size_t index = 0; index < films.size(); ++index) {
        SCOPED_TRACE(films[index].file);
        datakit::FilmPlan plan = films[index].plan;
        plan.frameCount = 2;
        const std::unique_ptr<FilmDecoder> film = FilmDecoder::Open(Film("result.avi", plan));
        ASSERT_TRUE(film);
        const auto pitch = static_cast<std::int32_t>(platform::ddraw::PitchFor(kLayout, plan.width));
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(plan.height));
        // The first picture is decoded just to reach the second, which overwrites it in the same
        // buffer.
        ASSERT_TRUE(film->NextFrame(pixels.data(), pitch, kLayout));
        ASSERT_TRUE(film->NextFrame(pixels.data(), pitch, kLayout));
        EXPECT_EQ(testsupport::FrameShown(ShownIn(pixels, pitch, kLayout), lastFrames),
                  static_cast<std::int32_t>(index));
    }
}

// The film with its first stream header (the pictures') claiming `frames` frames, whatever the file holds: where a
// film's length is read from.
std::string ClaimingFrames(std::string film, std::uint32_t frames) {
    // After the header's tag and size: type, handler, flags, priority and language, initial frames, scale, rate,
    // start, then the length.
    constexpr std::size_t kLengthField = 8 + 32;
    // A file without the tag comes back unchanged, since the loop below then never writes.
    const std::size_t header = film.find("strh");
    for (std::size_t byte = 0; byte < 4 && header != std::string::npos; ++byte) {
        // The length is stored lowest byte first: 3600 * 15 = 54000 is 0xD2F0, so the four bytes
        // become F0, D2, 0 and 0.
        film[header + kLengthField + byte] = static_cast<char>(frames >> (8 * byte) & 0xFF);
    }
    return film;
}

TEST_F(FilmFilesTest, AbsurdSizesLengthsAndFrameRatesAreRefusedAndNamed) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t framesPerSecond;
        std::int32_t frameCount;
        std::uint32_t claimedFrames; // 0: as many as written
        std::string error;           // empty: the film opens
    };
    // Each limit is itself still allowed: a width of 2048 opens and 2049 does not, 240 frames a
    // second open and 241 do not. For the length, 54000 frames at 15 a second last 3600 seconds
    // and open, while 54015 last 3601 and are refused. Those two cases only claim their length in
    // the header, so two written frames are enough.
    const Case cases[] = {
        {2048, 16, 15, 1, 0, ""},
        {2049, 16, 15, 1, 0, "is 2049 x 16 pixels, more than 2048 x 2048."},
        {16, 2050, 15, 1, 0, "is 16 x 2050 pixels, more than 2048 x 2048."},
        {16, 16, 240, 2, 0, ""},
        {16, 16, 241, 2, 0, "has 241/1 frames a second, outside 1 to 240."},
        {16, 16, 15, 2, 3600 * 15, ""},
        {16, 16, 15, 2, 3601 * 15, "lasts 3601 seconds, more than 3600."},
    };
    for (const Case& c : cases) {
        datakit::FilmPlan plan;
        plan.width = c.width;
        plan.height = c.height;
        plan.framesPerSecond = c.framesPerSecond;
        plan.frameCount = c.frameCount;
        const std::string film = datakit::FilmFile(plan);
        fixture_.WriteFile("film.avi", c.claimedFrames == 0 ? film : ClaimingFrames(film, c.claimedFrames));
        const std::string path = fixture_.PathOf("film.avi");
        // Emptied for each case, so that the line looked for can come from this opening alone.
        log_.lines.clear();
        const std::unique_ptr<FilmDecoder> decoder = FilmDecoder::Open(path);
        EXPECT_EQ(decoder == nullptr, !c.error.empty()) << c.error;
        if (!c.error.empty()) {
            EXPECT_TRUE(log_.Has("Video Error: Film " + path + " " + c.error)) << testing::PrintToString(log_.lines);
        }
    }
}

TEST_F(FilmFilesTest, TheSoundIsDecodedAsItPlaysNeverWholeBeforeTheFirstFrame) {
    TestFilmMixer mixer;
    const std::unique_ptr<FilmSound> sound = FilmSound::Play(Film("film.avi", {.frameCount = 30}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(mixer.playing, sound.get());
    const std::int64_t readAhead = kSecond * FilmSound::kReadAheadMilliseconds / 1000;
    EXPECT_GE(sound->DecodedSamples(), readAhead);
    EXPECT_LT(sound->DecodedSamples(), readAhead + kSecond / 10) << "one second of the two, and a piece";

    // The screen feeds the sound after each step in which the mixer took its share.
    int loudest = 0;
    // 80 steps of 35 ms are 2.8 seconds, longer than the two seconds of sound, so the loop also
    // runs past the end. That is why the played and decoded counts can be equal afterwards and the
    // mixer's next share is silent.
    for (int step = 0; step < 80; ++step) {
        for (const std::int16_t sample : mixer.Take(kStepSamples)) {
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        // Feeding follows the take because playing makes the room that feeding fills.
        sound->Feed();
        EXPECT_LE(sound->DecodedSamples() - sound->PlayedSamples(), readAhead + kSecond / 10) << step;
    }
    EXPECT_GT(loudest, 4000) << "the film's sound";
    EXPECT_NEAR(static_cast<double>(sound->PlayedSamples()), 2.0 * kSecond, kSecond * 0.02) << "two seconds of sound";
    EXPECT_EQ(sound->PlayedSamples(), sound->DecodedSamples());
    const std::vector<std::int16_t> after = mixer.Take(kStepSamples);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t s) { return s == 0; })) << "silence after";
}

// The first call runs before a mixer exists, so its null result comes from the missing mixer and
// not from the file, which plays further down.
TEST_F(FilmFilesTest, AFilmIsSilentWithoutAMixerThatPlaysItAndStopsWhenItGoes) {
    const std::string path = Film("film.avi", {});
    EXPECT_EQ(FilmSound::Play(path), nullptr) << "no mixer lent";
    TestFilmMixer mixer;
    // One byte repeated 4096 times holds no film header, so here the file is at fault while a
    // willing mixer is at hand.
    fixture_.WriteFile("noise.avi", std::string(4096, '\x5A'));
    EXPECT_EQ(FilmSound::Play(fixture_.PathOf("noise.avi")), nullptr);
    mixer.refuse = true;
    EXPECT_EQ(FilmSound::Play(path), nullptr);
    mixer.refuse = false;
    std::unique_ptr<FilmSound> sound = FilmSound::Play(path);
    ASSERT_TRUE(sound);
    // Destroying the sound has to take it off the mixer, or the mixer would be left with a pointer
    // to a freed object.
    sound.reset();
    EXPECT_EQ(mixer.playing, nullptr);
}

} // namespace
} // namespace util2dtest
