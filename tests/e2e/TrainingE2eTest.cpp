#include "tests/e2e/GameProgram.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/TrainingPictures.h"

#include <string>

namespace e2e {
namespace {

// The frame's pictures are half its size, stretched over it from its top-left corner.
constexpr int kFrameLeft = 510;
constexpr int kFrameTop = 112;
constexpr int kFrameScale = 2;

// After the intro, the main menu's sixth button, then pointing at Armor School; steps of 35 ms.
constexpr const char* kTrainingWalk = R"(at 400: capture menu.png
at 405: move 911 685
at 410: press left
at 412: release left
at 470: capture training.png
at 475: move 173 601
at 480: capture armor.png
at 485: close
)";

class TrainingTest : public GameProgramTest {};

// The main menu shows its sixth button, which opens basic training: the page with the screen's own picture in the
// frame, and Armor School's picture once the pointer is on its button.
TEST_F(TrainingTest, TheMenusSixthButtonOpensBasicTraining) {
    fixture_.WriteFile("training.txt", kTrainingWalk);
    StartScript("training.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    const auto probe = [this](const char* capture, int x, int y, std::uint32_t key) {
        const Pixels pixels = Captured(capture);
        ASSERT_FALSE(pixels.empty()) << capture << Tail(Log());
        EXPECT_TRUE(Near(At(pixels, x, y), key, kTolerance)) << capture << ": " << Hex(At(pixels, x, y));
    };
    const datakit::PicturePoint button = datakit::KeyPointOf(89, 38);
    probe("menu.png", 867 + button.x, 666 + button.y, datakit::kMenuButtonAtRest);
    const datakit::PicturePoint page = datakit::KeyPointOf(1024, 768);
    probe("training.png", page.x, page.y, datakit::kTrainingPageKey);
    const datakit::PicturePoint frame =
        datakit::KeyPointOf(datakit::kSchoolPictureWidth, datakit::kSchoolPictureHeight);
    const int frameX = kFrameLeft + frame.x * kFrameScale;
    const int frameY = kFrameTop + frame.y * kFrameScale;
    probe("training.png", frameX, frameY, datakit::kSchoolPictureKeys[0]);
    probe("armor.png", frameX, frameY, datakit::kSchoolPictureKeys[5]);
}

} // namespace
} // namespace e2e
