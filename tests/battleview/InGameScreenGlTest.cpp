#include "battleview/InGameScreen.h"

#include "engine/core/camera/Camera.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/PictureOnScreen.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace battleviewtest {
namespace {

using enginetest::PixelAt;

constexpr std::int32_t kWaitForVerticalBlank = 1;

// Bright pixels of the text's box, where "PAUSED" is drawn centred on (512, 300).
std::int32_t InkAroundPaused(const std::vector<std::uint32_t>& pixels) {
    std::int32_t ink = 0;
    for (std::int32_t y = 280; y < 340; ++y) {
        for (std::int32_t x = 432; x < 592; ++x) {
            ink += (PixelAt(pixels, x, y) >> 8 & 0xFF) >= 0x80 ? 1 : 0;
        }
    }
    return ink;
}

// Countdown-red pixels (red well above green and blue) around the countdown's place, (491, 594).
std::int32_t CountdownInk(const std::vector<std::uint32_t>& pixels) {
    std::int32_t ink = 0;
    for (std::int32_t y = 580; y < 630; ++y) {
        for (std::int32_t x = 440; x < 560; ++x) {
            const std::uint32_t p = PixelAt(pixels, x, y);
            ink += (p >> 16 & 0xFF) >= 0x80 && (p >> 8 & 0xFF) < 0x60 ? 1 : 0;
        }
    }
    return ink;
}

// Whether the toolbar's cell shows its cell of the strip (switched on), or its off picture.
bool CellOn(const std::vector<std::uint32_t>& pixels, std::int32_t cell) {
    const std::int32_t left = cell * datakit::kToolbarCellSide;
    return testsupport::PictureShown(pixels, datakit::kToolbarStripFile, {},
                                     {left, 0, left + datakit::kToolbarCellSide, datakit::kToolbarCellSide});
}
bool CellOff(const std::vector<std::uint32_t>& pixels, std::int32_t cell) {
    return testsupport::PictureShown(pixels, datakit::kToolbarOffFiles[static_cast<std::size_t>(cell)],
                                     {cell * datakit::kToolbarCellSide, 0});
}

// The battle screen drawn in the engine's frame, as the game draws it, with the data kit's toolbar pictures and the
// large default font.
class InGameScreenGlTest : public testing::Test {
protected:
    InGameScreenGlTest() {
        for (const datakit::NamedPicture& file : datakit::BattleScreenPictureFiles()) {
            folder_.WriteFile(file.file, datakit::BmpWriter(file.picture).Bytes());
        }
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
    }
    ~InGameScreenGlTest() override {
        stack_.ShutDown();
        QN_Util::DefaultFontLarge.Reset();
    }

    std::vector<std::uint32_t> Shown() {
        enginetest::CameraRig& rig = worldtest::Rig();
        EXPECT_TRUE(rig.Begin());
        screen_.Render();
        EXPECT_TRUE(rig.End());
        EXPECT_NE(engine::CameraShowRaster(rig.Camera(), nullptr, kWaitForVerticalBlank), nullptr);
        return rig.Pixels();
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    QN_Net::NetManager manager_;
    QN_Net::ActiveManager active_{manager_};
    shell::InterfaceControllerClass stack_;
    QN_Util::ScopedInstall<decltype(shell::interfaceController)> useStack_{shell::interfaceController, stack_};
    InGameScreen screen_;
};

// The switches that are on show their cells of the strip, the jump map's (off by the options) its own picture; the
// banner shows only while the game is paused, the countdown only while it runs.
TEST_F(InGameScreenGlTest, TheToolbarAndThePausedBannerDraw) {
    ASSERT_TRUE(QN_Util::DefaultFontLarge);
    options_->showJumpMap = false;
    stack_.Open(&screen_, 0);
    screen_.fadeAlpha = 0.0f;
    const std::vector<std::uint32_t> running = Shown();
    for (std::int32_t cell = 0; cell < datakit::kToolbarCells; ++cell) {
        const bool on = cell != 1;
        EXPECT_EQ(CellOn(running, cell), on) << cell;
        EXPECT_EQ(CellOff(running, cell), !on) << cell;
    }
    EXPECT_EQ(InkAroundPaused(running), 0);
    EXPECT_EQ(CountdownInk(running), 0);

    manager_.paused = true;
    const std::vector<std::uint32_t> paused = Shown();
    EXPECT_GT(InkAroundPaused(paused), 100);
    EXPECT_TRUE(CellOn(paused, 0));

    // A side holds every location: "2:00" in red under the middle of the screen.
    options_->announceEndCountdown = true;
    screen_.countdownRunning = true;
    screen_.captureAllDeadline = manager_.gameClock + InGameScreen::kCaptureAllMs;
    EXPECT_GT(CountdownInk(Shown()), 50);
}

} // namespace
} // namespace battleviewtest
