#include "tests/e2e/GameProgram.h"
#include "tests/support/PictureOnScreen.h"
#include "tools/datakit/screens/TrainingPictures.h"

#include <string>

namespace e2e {
namespace {

// The closing picture, stretched over the screen from a quarter of its size.
constexpr int kClosingScale = 4;

// A click in the first 15 s (the picture shows from the first step), then the right button at 16 s; steps of 35 ms.
constexpr const char* kClosingWalk = R"(at 20: capture closing.png
at 100: press left
at 102: release left
at 200: capture still.png
at 460: press right
at 462: release right
)";

class ClosingTest : public GameProgramTest {};

// The closing picture ignores a click in its first 15 s; after that the right button ends the program, with exit
// status 0.
TEST_F(ClosingTest, TheClosingPictureEndsTheProgramOnlyAfterFifteenSeconds) {
    fixture_.WriteFile("closing.txt", kClosingWalk);
    StartScript("closing.txt", {{"TAVO_TEST_CLOSING", "1"}});
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    for (const char* capture : {"closing.png", "still.png"}) {
        const Pixels pixels = Captured(capture);
        ASSERT_FALSE(pixels.empty()) << capture << Tail(Log());
        EXPECT_TRUE(testsupport::PictureShown(pixels, datakit::kClosingPictureFile, {0, 0, kClosingScale})) << capture;
    }
}

} // namespace
} // namespace e2e
