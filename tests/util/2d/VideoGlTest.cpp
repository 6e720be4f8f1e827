/*
 * Plays generated films through Video and tells which picture is on show by comparing the render
 * target's pixels with the painted frames. A test calls AdvanceClock to add a step to the film's
 * clock, then Update, which takes the due pictures off that clock and draws the latest, then
 * FrameShown to read it back. The clock counts units of 100 ns, and a step counts in whole
 * milliseconds. The expected frame numbers follow from that arithmetic, so a changed step or frame
 * rate changes them too.
 */
#include "util/2d/Video.h"

#include "tests/support/FilmArt.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/OwnRenderTarget.h"
#include "tests/util/2d/TestFilmMixer.h"
#include "tests/util/2d/TextureTestDevice.h"
#include "tools/datakit/formats/FilmWriter.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using QN_Util::RefPtr;
using QN_Util::Video;

// A kit film's size, and a target larger by 80 x 60.
const datakit::FilmPlan kFilmSize;
// The margins of 80 and 60 put the centred film at (40, 30), so a film drawn at the corner would
// not match its painting.
const auto kTargetWidth = static_cast<std::uint32_t>(kFilmSize.width + 80);
const auto kTargetHeight = static_cast<std::uint32_t>(kFilmSize.height + 60);
constexpr std::int32_t kFilmFrames = 30;
// A 35 ms step as the playing screen gives it.
constexpr float kStepSeconds = 0.0359f;

// Films in a fixture's "Videos" folder, played onto a render target of their own.
class VideoTest : public testing::Test {
protected:
    // The file is written under "videos" but looked up under "Videos\", relative to the current
    // folder, so opening it must not depend on letter case.
    VideoTest() : inside_(fixture_.Path()), target_(kTargetWidth, kTargetHeight) {
        QN_Util::SetVideoFolder("Videos\\");
        fixture_.WriteFile("videos/film.avi", datakit::FilmFile({.frameCount = kFilmFrames}));
    }

    // The video folder is a setting outside the fixture and would otherwise carry over into the
    // next test.
    ~VideoTest() override { QN_Util::SetVideoFolder(""); }

    // The frame of the film the target shows, told by its painting, or -1 for none.
    std::int32_t FrameShown(const Video& video) { return FrameShown(video, painted_); }
    // Takes the paintings as a parameter for films of another plan than painted_. The film's pixel
    // (0, 0) is read from the target at column 40, row 30, which is index 30 * kTargetWidth + 40.
    std::int32_t FrameShown(const Video& video, const std::vector<datakit::Picture>& painted) {
        const std::vector<std::uint32_t> pixels = target_.Pixels();
        const platform::ddraw::Rect& rect = video.GetDestination();
        return testsupport::FrameShown(
            [&pixels, &rect](std::int32_t x, std::int32_t y) {
                return pixels[static_cast<std::size_t>(rect.top + y) * kTargetWidth +
                              static_cast<std::size_t>(rect.left + x)];
            },
            painted);
    }

    // The plain surfaces of the film's size that exist now.
    static std::vector<const platform::ddraw::Surface*> FilmSurfaces() {
        std::vector<const platform::ddraw::Surface*> found;
        // The size alone picks out the film's surfaces; the render target is larger and does not
        // match. The pointers kept hold no reference, so they serve for counting and comparing and
        // must not be dereferenced.
        TestDirectDraw().EnumSurfaces(
            platform::ddraw::EnumSurfacesFlag::All | platform::ddraw::EnumSurfacesFlag::DoesExist, nullptr,
            [&found](platform::ddraw::Ref<platform::ddraw::Surface> surface, const platform::ddraw::SurfaceDesc& desc) {
                if (desc.width == static_cast<std::uint32_t>(kFilmSize.width) &&
                    desc.height == static_cast<std::uint32_t>(kFilmSize.height)) {
                    found.push_back(surface.Get());
                }
                return true;
            });
        return found;
    }

    // inside_ is built from fixture_'s path, so it must be declared after it; it is then also
    // destroyed first.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    OwnRenderTarget target_;
    const std::vector<datakit::Picture> painted_ = testsupport::PaintedFrames({.frameCount = kFilmFrames});
};

TEST(VideoPlacementTest, FilmsAreCentredOnTheTarget) {
    const platform::ddraw::Rect even = QN_Util::CentredFilmRect(1024, 768, 640, 480);
    EXPECT_EQ((std::array{even.left, even.top, even.right, even.bottom}), (std::array{192, 144, 832, 624}));
    // An odd remainder puts the extra pixel on the left and top: 1024 - 641 = 383 gives 192 on the
    // left and 191 on the right.
    const platform::ddraw::Rect odd = QN_Util::CentredFilmRect(1024, 768, 641, 481);
    EXPECT_EQ((std::array{odd.left, odd.top, odd.right, odd.bottom}), (std::array{192, 144, 833, 625}));
}

// The pictures due at a clock: more than a frame's time moves on by one, and the time beyond the last picture due
// stays for the next.
TEST(VideoClockTest, TheClockMovesOnByEveryPictureDueAndKeepsTheRest) {
    struct Case {
        std::int64_t clock;
        std::int64_t frameTime;
        std::int64_t frames;
        std::int64_t clockLeft;
    };
    // A picture is due only once the clock is past its frame time, not on reaching it: 1'333'332
    // is exactly two frame times and yields one picture with 666'666 left, while one unit more
    // yields two with 1 left. A frame time of zero or less yields none and leaves the clock as it
    // was.
    for (const Case c : {Case{0, 666'666, 0, 0}, Case{666'666, 666'666, 0, 666'666}, Case{666'667, 666'666, 1, 1},
                         Case{1'333'332, 666'666, 1, 666'666}, Case{1'333'333, 666'666, 2, 1},
                         Case{2'000'000, 666'666, 3, 2}, Case{350'000, 333'333, 1, 16'667},
                         Case{700'000, 333'333, 2, 33'334}, Case{500, 0, 0, 500}, Case{500, -40, 0, 500}}) {
        const QN_Util::FramesDue due = QN_Util::FramesDueAt(c.clock, c.frameTime);
        EXPECT_EQ(due.frames, c.frames) << c.clock << " / " << c.frameTime;
        EXPECT_EQ(due.clockLeft, c.clockLeft) << c.clock << " / " << c.frameTime;
    }
}

TEST_F(VideoTest, AFilmPlaysToItsEndAtItsOwnPace) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    // A fifteenth of a second in units of 100 ns, rounded down.
    EXPECT_EQ(video->GetFrameTime(), 666'666);
    EXPECT_EQ((std::array{video->GetDestination().left, video->GetDestination().top}), (std::array{40, 30}));

    // The frame on show after each step of 35 ms: one every 66.7 ms, the time beyond a frame kept for the next, so
    // that 30 frames take two seconds as the sound does (dropping it would show only 28 by then).
    struct Step {
        int step;
        std::int32_t frame;
    };
    // Each step adds 350'000. Two make 700'000, which shows frame 0 and keeps 33'334; the fourth
    // brings that to 733'334 and shows frame 1. After 58 steps the total is 20'300'000, enough for
    // 30 pictures.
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
    // The clock holds 300'020, so one more step gives 650'020 and no picture is due; the step
    // after that asks for a thirty-first. The limit of 10 stops the loop if the film fails to end.
    while (video->AdvanceClock(kStepSeconds) && video->Update() && more < 10) {
        ++more;
    }
    EXPECT_LT(more, 2) << "the film ends after its last frame";
    EXPECT_FALSE(video->Update());
    EXPECT_EQ(FrameShown(*video), 29) << "the last frame stays";
}

// Every rendered frame starts from a cleared page: each update draws the picture on show again, also when no new
// one is due.
TEST_F(VideoTest, EachUpdateDrawsThePictureOnShowOnACleanPage) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    target_.Render([&] {
        video->AdvanceClock(0.07f);
        EXPECT_TRUE(video->Update());
    });
    EXPECT_EQ(FrameShown(*video), 0);
    for (int step = 0; step < 3; ++step) {
        // The clock stands still at 33'334 here, so a blank page would mean that Update draws only
        // new pictures.
        target_.Render([&] { EXPECT_TRUE(video->Update()); });
        EXPECT_EQ(FrameShown(*video), 0) << "update " << step;
    }
    target_.Render([&] {
        video->AdvanceClock(kStepSeconds);
        EXPECT_TRUE(video->Update());
    });
    EXPECT_EQ(FrameShown(*video), 0) << "not yet the next";
}

// A step longer than a frame, or a film faster than the steps, shows the picture due at the clock, not the next one
// after the last shown: the pictures never fall behind the sound.
TEST_F(VideoTest, PicturesKeepUpWithTheClockWhenStepsAreLongerThanFrames) {
    const RefPtr<Video> slow = Video::Open("film.avi");
    ASSERT_TRUE(slow);
    // 2'000'000 units make three pictures due at once: frames 0 and 1 are passed over and 2 units
    // stay.
    slow->AdvanceClock(0.2f);
    EXPECT_TRUE(slow->Update());
    EXPECT_EQ(FrameShown(*slow), 2);
    EXPECT_EQ(slow->GetClock(), 2);

    const datakit::FilmPlan fastPlan{.framesPerSecond = 30, .frameCount = kFilmFrames};
    fixture_.WriteFile("videos/fast.avi", datakit::FilmFile(fastPlan));
    const RefPtr<Video> fast = Video::Open("fast.avi");
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->GetFrameTime(), 333'333);
    // 28 steps of 35 ms are 980 ms: 29 pictures of 33.3 ms have begun.
    for (int step = 0; step < 28; ++step) {
        fast->AdvanceClock(kStepSeconds);
        EXPECT_TRUE(fast->Update()) << "step " << step;
    }
    // The total of 9'800'000 holds 29 frame times of 333'333; one picture per update would have
    // reached only frame 27. The paintings must come from the same plan as the film.
    EXPECT_EQ(FrameShown(*fast, testsupport::PaintedFrames(fastPlan)), 28);
}

TEST_F(VideoTest, OneSurfaceHoldsThePicturesOfTheWholeFilmAndGoesWithTheDevice) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    EXPECT_TRUE(FilmSurfaces().empty()) << "none before the first picture";
    video->AdvanceClock(0.07f);
    ASSERT_TRUE(video->Update());
    const std::vector<const platform::ddraw::Surface*> first = FilmSurfaces();
    ASSERT_EQ(first.size(), 1u);
    for (int step = 0; step < 5; ++step) {
        video->AdvanceClock(0.07f);
        ASSERT_TRUE(video->Update());
        EXPECT_EQ(FilmSurfaces(), first) << "the same surface for every picture";
    }
    // Six steps of 700'000 make 4'200'000, which is six pictures with 200'004 left.
    EXPECT_EQ(FrameShown(*video), 5);

    { const DeviceTakenBack takenBack; }
    // The device has already been lent again by now, so the surface went when it was taken back
    // and is not remade until the next Update.
    EXPECT_TRUE(FilmSurfaces().empty()) << "gone with the device";
    video->AdvanceClock(0.07f);
    ASSERT_TRUE(video->Update());
    EXPECT_EQ(FilmSurfaces().size(), 1u) << "made again on the next device";
    EXPECT_EQ(FrameShown(*video), 6) << "the film goes on where it was";
}

TEST_F(VideoTest, TheSoundIsDecodedOnAsTheFilmPlaysAndStopsAtItsEnd) {
    // Made before the film, because opening the film already starts its sound on the mixer.
    TestFilmMixer mixer;
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    ASSERT_NE(mixer.playing, nullptr);
    const std::int64_t second = TestFilmMixer::kRate;
    EXPECT_LT(video->SoundSamplesDecoded(), second * 3 / 2) << "not the whole film's two seconds";
    std::int64_t decoded = 0;
    int steps = 0;
    // The mixer takes 35 ms of sound for each 35 ms the clock gains. The count is read inside the
    // loop so that its last value comes from a step at which the film still ran.
    while (video->AdvanceClock(kStepSeconds) && video->Update() && steps < 100) {
        decoded = video->SoundSamplesDecoded();
        mixer.Take(TestFilmMixer::kRate * 35 / 1000);
        ++steps;
    }
    EXPECT_NEAR(static_cast<double>(decoded), 2.0 * second, second * 0.05)
        << "each update decoded on as the mixer took its part";
    EXPECT_EQ(mixer.playing, nullptr) << "the film's end stopped its sound";
}

TEST_F(VideoTest, NothingIsShownBeforeMoreThanAFrameTimeHasGathered) {
    const RefPtr<Video> video = Video::Open("film.avi");
    ASSERT_TRUE(video);
    // The two steps count as 35 and 31 ms, 660'000 in all. With their fractions kept they would
    // make about 675'666, past the frame time of 666'666, and a picture would show.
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
    // Ten steps make 3'500'000, enough for five pictures.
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
    // Opening may refuse the cut film or accept it; if it is accepted, it must come to an end, and
    // the limit of 200 steps keeps a failure from hanging the test.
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
