#include "screens/StaticScreens.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tests/util/2d/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace screens {
namespace {

using MissingPictureGlTest = test::FrontEndGlFixture;

// The main menu over the default data set, whole, then lacking a button's picture, then its page picture too: each
// missing picture is named in the debug log, and the page, without which the screen is blank, also in the error box
// a damaged data set's other files give.
TEST_F(MissingPictureGlTest, AMissingPictureIsNamedAndAMissingPageIsBoxed) {
    const struct {
        const char* removed; // none for the whole data set
        const char* picture;
        bool boxed;
    } cases[] = {{nullptr, "MainMenu/Main_Screen_TAVO.bmp", false},
                 {"menus/gizmos/red_button.bmp", "Gizmos\\Red_Button.bmp", false},
                 {"menus/mainmenu/main_screen_tavo.bmp", "MainMenu/Main_Screen_TAVO.bmp", true}};
    record_->musicOn = false;
    for (const auto& c : cases) {
        if (c.removed != nullptr) {
            ASSERT_TRUE(std::filesystem::remove(folder_.PathOf(c.removed))) << c.removed;
        }
        const util2dtest::DebugLogRecorder log;
        testing::internal::CaptureStderr();
        rig_.stack.Open(&mainMenuScreen, 0);
        rig_.Passes(14);
        const std::string boxes = testing::internal::GetCapturedStderr();
        const std::string box = std::string("[TAVO Application Error] Unable to open ") + c.picture + "\n";
        EXPECT_EQ(boxes.find(box) != std::string::npos, c.boxed) << c.picture << ": " << boxes;
        EXPECT_EQ(boxes.find("[TAVO Application Error]") != std::string::npos, c.boxed) << c.picture << ": " << boxes;
        EXPECT_EQ(log.Has(std::string("Texture Error: Failed to locate file ") + c.picture + "."), c.removed != nullptr)
            << c.picture;
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
