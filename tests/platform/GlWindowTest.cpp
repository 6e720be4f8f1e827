/*
 * Opens a real window, clears it and reads one pixel back, then checks that creation fails with a
 * message once the display and driver variables are unset. The window needs a working display, so
 * the first test takes its mode from the environment.
 */
#include "platform/window/GlWindow.h"
#include "platform/window/Gl.h"
#include "tests/support/ScopedUnsetVariable.h"

#include <gtest/gtest.h>

#include <array>

namespace platform::window {
namespace {

TEST(GlWindowTest, ClearsTheWindowAndReadsTheColourBack) {
    std::string error;
    const auto window = GlWindow::Create("TAVO", 1024, 768, WindowModeFromEnvironment(), error);
    ASSERT_NE(window, nullptr) << error;
    const PixelSize size = window->Drawable();
    EXPECT_EQ(size.width, 1024);
    EXPECT_EQ(size.height, 768);

    int major = 0;
    int minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number so that 3.3 gives 33 and 4.1 gives 41, and a later major
    // version passes whatever its minor.
    EXPECT_GE(major * 10 + minor, 33);

    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<unsigned char, 4> pixel{};
    glReadBuffer(GL_BACK);
    glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each channel is the clear value times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153.
    EXPECT_EQ(pixel, (std::array<unsigned char, 4>{51, 102, 153, 255}));
    window->Swap();
}

TEST(GlWindowTest, WithoutADisplayNoInvisibleWindowIsMade) {
    const testsupport::ScopedUnsetVariable display("DISPLAY");
    const testsupport::ScopedUnsetVariable wayland("WAYLAND_DISPLAY");
    const testsupport::ScopedUnsetVariable driver("SDL_VIDEODRIVER");
    std::string error;
    const auto window = GlWindow::Create("TAVO", 1024, 768, WindowMode::Windowed, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace platform::window
