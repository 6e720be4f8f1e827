#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/KitPictures.h"
#include "tools/datakit/screens/TrainingPictures.h"

#include <string>

namespace e2e {
namespace {

// The frame's pictures are half its size, stretched over it from its top-left corner.
constexpr int kFrameLeft = 510;
constexpr int kFrameTop = 112;
constexpr int kFrameScale = 2;

// After the intro, the main menu's sixth button, then pointing at Armor School and clicking it; on the purchase both
// groups on offer bought (the second moves up to the first line) and Next; the battle opens on the school's
// briefing. Steps of 35 ms.
constexpr const char* kTrainingWalk = R"(at 400: capture menu.png
at 405: move 911 685
at 410: press left
at 412: release left
at 470: capture training.png
at 475: move 173 601
at 480: capture armor.png
at 485: press left
at 487: release left
at 550: move 400 242
at 552: press left
at 554: release left
at 556: press left
at 558: release left
at 565: move 710 686
at 567: press left
at 569: release left
at 700: capture briefing.png
at 705: close
)";

class TrainingTest : public GameProgramTest {};

// The main menu shows its sixth button, which opens basic training: the page with the screen's own picture in the
// frame, and Armor School's picture once the pointer is on its button. The school, bought, opens on its lesson's
// briefing.
TEST_F(TrainingTest, TheMenusSixthButtonOpensBasicTraining) {
    fixture_.WriteFile("training.txt", kTrainingWalk);
    StartScript("training.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    const auto captured = [this](const char* capture) {
        const Pixels pixels = Captured(capture);
        EXPECT_FALSE(pixels.empty()) << capture << Tail(Log());
        return pixels;
    };
    const auto framed = [](const Pixels& pixels, const char* picture) {
        return testsupport::PictureShown(pixels, std::string("menus/basictraining/") + picture + ".bmp",
                                         {kFrameLeft, kFrameTop, kFrameScale});
    };
    EXPECT_TRUE(AtRestOn(captured("menu.png"), kMainMenuPage, 0, 0, "menus/gizmos/brown_button.bmp", 867, 666));
    const Pixels training = captured("training.png");
    EXPECT_TRUE(PictureAt(training, datakit::kTrainingPageFile, 0, 0, {0, 0, kFrameLeft, kHeight}))
        << "the page beside the frame";
    EXPECT_TRUE(framed(training, "basic_train_pic"));
    EXPECT_TRUE(framed(captured("armor.png"), "armor_school_pic"));
    const Pixels briefing = captured("briefing.png");
    EXPECT_TRUE(ShowsTheBriefingWindow(briefing));
    EXPECT_GE(BriefingLines(briefing), kLessonLines) << "the school's lesson";
}

} // namespace
} // namespace e2e
