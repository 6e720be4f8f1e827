/*
 * Presents surfaces through real OpenGL windows on a virtual X screen of 1280x1024 and compares
 * captured screen pixels with what was drawn. The full-screen tests paint the back buffer, flip it
 * and look at the scaled picture, the gamma ramp or the mouse mapping, which must agree on the
 * same scale and bars. The windowed test blits to the primary surface in desktop coordinates
 * instead. The screen has to be running before a window is opened, and the window must have
 * settled before its pixels or position are read.
 */
#include "DdrawTestSupport.h"
#include "XvfbScreen.h"

#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlWindow.h"
#include "tests/support/ScopedUnsetVariable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::ddraw {
namespace {

using testing::Fill;
using testing::XvfbScreen;

// Written as 0xRRGGBB with a zero top byte, the form in which captured pixels are compared, so one
// constant serves for both filling and checking.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

// Lets the window system settle: the window mapped and placed, pending events read.
void Settle() {
    // Ten rounds of 10 ms give the window system about 100 ms, with events pumped in between so
    // that SDL takes in the mapping and placement.
    for (int i = 0; i < 10; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

// The game's start on a desktop of 1280x1024: a 1024x768 exclusive mode, full screen, and its flip chain.
class FullScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        // An ASSERT inside a helper returns from the helper alone. This wrapper stops SetUp too,
        // before the null window or object is used.
        ASSERT_NO_FATAL_FAILURE(testing::OpenWindow(testing::kFullScreenLevel, window_, directDraw_));
        ASSERT_EQ(directDraw_->SetDisplayMode(1024, 768, 32, 0, 0), Results::Ok);
        ASSERT_NO_FATAL_FAILURE(testing::MakeFlipChain(*directDraw_, primary_, back_));
        Settle();
    }

    // Four quadrants, and a yellow square in the top-left corner.
    void PaintPattern() {
        // Later parts cover earlier ones, so the yellow square has to come after the red quadrant
        // it lies in.
        const std::pair<Rect, uint32_t> parts[] = {{{0, 0, 512, 384}, kRed},
                                                   {{512, 0, 1024, 384}, kGreen},
                                                   {{0, 384, 512, 768}, kBlue},
                                                   {{512, 384, 1024, 768}, kWhite},
                                                   {{0, 0, 64, 64}, kYellow}};
        for (const auto& [rect, colour] : parts) {
            ASSERT_EQ(Fill(*back_, &rect, colour), Results::Ok);
        }
    }

    // Members are destroyed in reverse order, so the surfaces go before the DirectDraw object,
    // then the window, and the screen they were shown on goes last.
    XvfbScreen screen_{1280, 1024};
    // Without TAVO_WINDOWED, setting the display mode takes the window to full screen.
    testsupport::ScopedUnsetVariable fullScreen_{"TAVO_WINDOWED"};
    std::unique_ptr<window::GlWindow> window_;
    Ref<DirectDraw> directDraw_;
    Ref<Surface> primary_;
    Ref<Surface> back_;
};

TEST_F(FullScreenTest, ThePictureIsScaledWithItsAspectKeptBetweenBlackBars) {
    const window::PixelSize drawable = window_->Drawable();
    EXPECT_EQ(drawable.width, 1280);
    EXPECT_EQ(drawable.height, 1024);
    PaintPattern();
    ASSERT_EQ(primary_->Flip(nullptr, FlipFlag::Wait | FlipFlag::NoVSync), Results::Ok);
    // Whatever the 3D device leaves bound, the next present still finds its own textures.
    window::GlContextState& gl = window::GlContextState::Current();
    GLuint stray = 0;
    glGenTextures(1, &stray);
    for (const GLuint unit : {0u, 1u}) {
        gl.BindTexture(unit, stray);
    }
    // Nothing is repainted between the flips, yet the full pattern is expected again, so the back
    // buffer must still hold it after the first one.
    ASSERT_EQ(primary_->Flip(nullptr, FlipFlag::Wait | FlipFlag::NoVSync), Results::Ok);
    gl.DeleteTexture(stray);
    const std::vector<uint32_t> shot = screen_.Capture();
    ASSERT_EQ(shot.size(), 1280u * 1024u);
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * 1280 + x]; };

    // 1024x768 scaled by 1.25 is 1280x960: bars of 32 rows above and below.
    for (const int x : {0, 320, 640, 1279}) {
        EXPECT_EQ(at(x, 0), 0u) << x;
        EXPECT_EQ(at(x, 31), 0u) << x;
        EXPECT_EQ(at(x, 992), 0u) << x;
        EXPECT_EQ(at(x, 1023), 0u) << x;
    }
    EXPECT_EQ(at(320, 32), kRed) << "the picture's first row";
    EXPECT_EQ(at(960, 991), kWhite) << "the picture's last row";
    EXPECT_EQ(at(40, 40), kYellow);
    // Screen (160, 152) is picture (128, 96), since 160 / 1.25 = 128 and (152 - 32) / 1.25 = 96.
    // That is past the 64-pixel yellow square, which ends at screen column 80 and row 112.
    EXPECT_EQ(at(160, 152), kRed);
    EXPECT_EQ(at(960, 152), kGreen);
    EXPECT_EQ(at(320, 752), kBlue);
    EXPECT_EQ(at(960, 752), kWhite);
}

TEST_F(FullScreenTest, TheGammaRampAppliesWhenThePictureIsPresented) {
    PaintPattern();
    Ref<GammaControl> gamma;
    ASSERT_EQ(primary_->GetGammaControl(gamma), Results::Ok);
    const GammaRamp identity = GammaRamp::Identity();
    GammaRamp inverted;
    for (uint32_t level = 0; level < GammaRamp::kLevels; ++level) {
        // Reversing red maps 0 to full and 255 to 0. A green pixel thus gains full red and turns
        // yellow, while a red one loses its sole channel and turns black.
        inverted.red[level] = identity.red[GammaRamp::kLevels - 1 - level];
        inverted.green[level] = identity.green[level];
        inverted.blue[level] = 0;
    }
    ASSERT_EQ(gamma->SetGammaRamp(0, inverted), Results::Ok);
    ASSERT_EQ(primary_->Flip(nullptr, FlipFlag::Wait), Results::Ok);
    const std::vector<uint32_t> shot = screen_.Capture();
    ASSERT_EQ(shot.size(), 1280u * 1024u);
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(y) * 1280 + x]; };
    EXPECT_EQ(at(160, 152), 0x000000u) << "red: red inverted, no green, blue dropped";
    EXPECT_EQ(at(960, 152), 0xFFFF00u) << "green: no red inverted to full, green kept";
    EXPECT_EQ(at(320, 752), 0xFF0000u) << "blue";
    EXPECT_EQ(at(960, 752), 0x00FF00u) << "white";
}

TEST_F(FullScreenTest, MousePositionsMapBackOntoThe1024x768Picture) {
    struct Case {
        window::PixelPoint screen;
        window::PixelPoint logical;
    };
    // A position maps to x / 1.25 and (y - 32) / 1.25, with fractions dropped: (100, 500) gives 80
    // and 374.4, so 374. Rows in the bars clamp to the picture's edge: row 0 gives 0 and row 1023,
    // which would be 792, gives 767.
    for (const Case& c : {Case{{640, 512}, {512, 384}}, Case{{0, 0}, {0, 0}}, Case{{1279, 1023}, {1023, 767}},
                          Case{{100, 500}, {80, 374}}, Case{{1000, 40}, {800, 6}}}) {
        screen_.MovePointer(c.screen.x, c.screen.y);
        window::PixelPoint mouse;
        // The pointer's move reaches SDL later, as an event, so the position is polled for up to
        // about half a second. The ASSERT after the loop reports a move that never arrived.
        for (int tries = 0; tries < 100; ++tries) {
            SDL_PumpEvents();
            SDL_GetMouseState(&mouse.x, &mouse.y);
            if (mouse == c.screen) {
                break;
            }
            SDL_Delay(5);
        }
        ASSERT_EQ(mouse, c.screen);
        EXPECT_EQ(window_->WindowToLogical(mouse), c.logical) << c.screen.x << "," << c.screen.y;
    }
}

TEST(WindowedPresentTest, ABlitOntoThePrimarySurfaceShowsInTheWindow) {
    const XvfbScreen screen(1280, 1024);
    ASSERT_TRUE(screen.IsRunning()) << screen.Error();
    std::unique_ptr<window::GlWindow> window;
    Ref<DirectDraw> directDraw;
    ASSERT_NO_FATAL_FAILURE(testing::OpenWindow(testing::kWindowedLevel, window, directDraw));
    Settle();
    const Ref<Surface> primary = testing::MakePrimary(*directDraw);
    Ref<Clipper> clipper;
    ASSERT_EQ(directDraw->CreateClipper(0, clipper), Results::Ok);
    ASSERT_EQ(clipper->SetHWnd(0, window.get()), Results::Ok);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), Results::Ok);

    const Ref<Surface> camera = testing::MakeSurface(*directDraw, 1024, 768, PixelLayout::X8R8G8B8,
                                                     SurfaceCap::OffScreenPlain | SurfaceCap::Device3D);
    ASSERT_EQ(Fill(*camera, nullptr, kBlue), Results::Ok);
    const Rect left{0, 0, 512, 768};
    ASSERT_EQ(Fill(*camera, &left, kRed), Results::Ok);

    const window::PixelPoint origin = window->ClientOrigin();
    // The primary surface is addressed in desktop coordinates, so the target is the client area
    // moved to its place on the screen. It has the camera surface's size, which keeps the blit
    // unscaled and the colour edge exactly between columns 511 and 512.
    const Rect client{origin.x, origin.y, origin.x + 1024, origin.y + 768};
    ASSERT_EQ(primary->Blt(&client, camera.Get(), nullptr, BltFlag::Wait, nullptr), Results::Ok);
    const std::vector<uint32_t> shot = screen.Capture();
    ASSERT_EQ(shot.size(), 1280u * 1024u);
    const auto at = [&](int x, int y) { return shot[static_cast<size_t>(origin.y + y) * 1280 + origin.x + x]; };
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(511, 767), kRed);
    EXPECT_EQ(at(512, 0), kBlue);
    EXPECT_EQ(at(1023, 767), kBlue);
}

} // namespace
} // namespace platform::ddraw
