#include "util/2d/Video.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "tools/datakit/FilmWriter.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using QN_Util::RefPtr;
using QN_Util::Video;

constexpr std::uint32_t kTargetWidth = 400;
constexpr std::uint32_t kTargetHeight = 300;
constexpr std::int32_t kFilmFrames = 30;
// A 35 ms step as the playing screen gives it.
constexpr float kStepSeconds = 0.0359f;

// Films in a fixture's "Videos" folder, played onto a render target of their own.
class VideoTest : public testing::Test {
protected:
    VideoTest() : inside_(fixture_.Path()), target_(kTargetWidth, kTargetHeight) {
        QN_Util::SetVideoFolder("Videos\\");
        fixture_.WriteFile("videos/film.avi", datakit::FilmFile({.frameCount = kFilmFrames}));
    }

    ~VideoTest() override { QN_Util::SetVideoFolder(""); }

    // The frame whose colour the target shows below the film's label, or -1 for none.
    std::int32_t FrameShown(const Video& video) {
        const std::vector<std::uint32_t> pixels = target_.Pixels();
        const platform::ddraw::Rect& rect = video.GetDestination();
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(rect.bottom - 20) * kTargetWidth +
                                           static_cast<std::size_t>(rect.left + 20)];
        std::int32_t best = -1;
        int bestDistance = 3 * 24;
        for (std::int32_t frame = 0; frame < kFilmFrames; ++frame) {
            const std::uint32_t colour = datakit::FilmFrameColour(frame);
            int distance = 0;
            for (int shift : {0, 8, 16}) {
                distance +=
                    std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF));
            }
            if (distance < bestDistance) {
                best = frame;
                bestDistance = distance;
            }
        }
        return best;
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    OwnRenderTarget target_;
};

TEST(VideoPlacementTest, FilmsAreCentredOnTheTarget) {
    const platform::ddraw::Rect even = QN_Util::CentredFilmRect(1024, 768, 320, 240);
    EXPECT_EQ((std::array{even.left, even.top, even.right, even.bottom}), (std::array{352, 264, 672, 504}));
    const platform::ddraw::Rect odd = QN_Util::CentredFilmRect(1024, 768, 321, 241);
    EXPECT_EQ((std::array{odd.left, odd.top, odd.right, odd.bottom}), (std::array{352, 264, 673, 505}));
}

TEST_F(VideoTest, AFilmPlaysToItsEndAtItsOwnPace) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->GetFrameTime(), 666'666);
    EXPECT_EQ((std::array{video->GetDestination().left, video->GetDestination().top}), (std::array{40, 30}));
    EXPECT_NEAR(static_cast<double>(video->SoundSampleCount()), 2.0 * 44100, 44100 * 0.02) << "two seconds of tone";

    // The frame on show after each step of 35 ms: one every 66.7 ms, the time beyond a frame kept for the next, so
    // that 30 frames take two seconds as the sound does (dropping it would show only 28 by then).
    struct Step {
        int step;
        std::int32_t frame;
    };
    const Step expected[] = {{1, -1}, {2, 0}, {3, 0}, {4, 1}, {30, 14}, {57, 28}, {58, 29}};
    int step = 0;
    for (const Step& at : expected) {
        while (step < at.step) {
            EXPECT_TRUE(video->AdvanceClock(kStepSeconds));
            EXPECT_TRUE(video->Update()) << "step " << step;
            ++step;
        }
        EXPECT_EQ(FrameShown(*video), at.frame) << "after step " << step;
    }
    EXPECT_EQ(video->GetClock(), 58 * 350'000 - 30 * 666'666);
    int more = 0;
    while (video->AdvanceClock(kStepSeconds) && video->Update() && more < 10) {
        ++more;
    }
    EXPECT_LT(more, 2) << "the film ends after its last frame";
    EXPECT_FALSE(video->Update());
    EXPECT_EQ(FrameShown(*video), 29) << "the last frame stays";
}

TEST_F(VideoTest, NothingIsShownBeforeMoreThanAFrameTimeHasGathered) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    video->AdvanceClock(0.0359f);
    EXPECT_EQ(video->GetClock(), 350'000);
    video->AdvanceClock(0.0316666f);
    EXPECT_EQ(video->GetClock(), 660'000);
    EXPECT_TRUE(video->Update());
    EXPECT_EQ(video->GetClock(), 660'000);
    EXPECT_EQ(FrameShown(*video), -1);
}

TEST_F(VideoTest, ReleasingAPlayingFilmSkipsItAndAnotherCanStart) {
    RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    for (int step = 0; step < 10; ++step) {
        video->AdvanceClock(kStepSeconds);
        video->Update();
    }
    EXPECT_EQ(FrameShown(*video), 4);
    video.Reset();
    const RefPtr<Video> again = Video::Open("FILM.AVI");
    ASSERT_TRUE(again);
    again->AdvanceClock(0.07f);
    EXPECT_TRUE(again->Update());
    EXPECT_EQ(FrameShown(*again), 0) << "a new film starts from its first frame";
}

TEST_F(VideoTest, MissingBrokenAndCutFilmsFailOrEndCleanly) {
    EXPECT_EQ(Video::Open("missing.avi"), nullptr);
    EXPECT_EQ(Video::Open("..\\..\\film.avi"), nullptr);
    fixture_.WriteFile("videos/noise.avi", std::string(4096, '\x5A'));
    EXPECT_EQ(Video::Open("noise.avi"), nullptr);
    fixture_.WriteFile("videos/empty.avi", "");
    EXPECT_EQ(Video::Open("empty.avi"), nullptr);

    const std::string whole = datakit::FilmFile({.frameCount = kFilmFrames});
    fixture_.WriteFile("videos/cut.avi", whole.substr(0, whole.size() / 3));
    const RefPtr<Video> cut = Video::Open("cut.avi");
    if (cut) {
        int steps = 0;
        while (cut->AdvanceClock(kStepSeconds) && cut->Update() && steps < 200) {
            ++steps;
        }
        EXPECT_LT(steps, 60) << "a cut film ends where its pictures end";
        EXPECT_FALSE(cut->Update());
    }
}

} // namespace
} // namespace util2dtest
